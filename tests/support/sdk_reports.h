#pragma once
// What the analytics SDKs were given in a run, as lines a test can compare.
#include <string>
#include <vector>

#include "platform/scene/world.h"
#include "platform/sdk/sdk_outbox.h"

namespace rv::test {

/// The progression events and app events of the run (activations left out), oldest first, as
/// "stats STATUS LEVEL" and "social NAME VALUE" ("none" for no value).
inline std::vector<std::string> sdkReports(World& world) {
    std::vector<std::string> out;
    for (const SdkRecord& r : SdkOutbox::of(world).records()) {
        if (r.kind == "progression")
            out.push_back("stats " + std::to_string(r.status) + " " + r.level);
        else if (r.kind == "app-event")
            out.push_back("social " + r.name + " " +
                          (r.value ? std::to_string(static_cast<int>(*r.value)) : "none"));
    }
    return out;
}

}  // namespace rv::test
