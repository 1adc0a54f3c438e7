/*
 * Finds newly overlapping pairs by checking each given list against the set kept from the previous
 * update.
 */
#include "platform/physics/trigger_pairs.h"

#include <functional>

namespace rv {

TriggerPairs::Pair TriggerPairs::key(Pair p) {
    // std::less orders unrelated pointers reliably, so (a, b) and (b, a) share one key.
    return std::less<>()(p.second, p.first) ? Pair(p.second, p.first) : p;
}

std::vector<TriggerPairs::Pair> TriggerPairs::update(const std::vector<Pair>& overlapping) {
    std::set<Pair> now;
    std::vector<Pair> entered;
    for (const Pair& p : overlapping) {
        const Pair k = key(p);
        // A pair listed twice counts once.
        if (!now.insert(k).second) continue;
        if (!current_.count(k)) entered.push_back(p);
    }
    current_.swap(now);
    return entered;
}

void TriggerPairs::forget(const Collider& c) {
    for (auto it = current_.begin(); it != current_.end();)
        it = (it->first == &c || it->second == &c) ? current_.erase(it) : std::next(it);
}

}  // namespace rv
