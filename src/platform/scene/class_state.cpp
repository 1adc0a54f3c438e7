/*
 * Collects reset callbacks and runs them in the order they were registered.
 */
#include "platform/scene/class_state.h"

#include <vector>

namespace rv {
namespace {
// Built on first use, so static initialisers in other files can register safely in whatever order
// they run.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

bool ClassState::onNewRun(std::function<void()> reset) {
    resets().push_back(std::move(reset));
    return true;
}

void ClassState::resetAll() {
    for (auto& r : resets())
        r();
}

}  // namespace rv
