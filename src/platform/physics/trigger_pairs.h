#pragma once
// Which trigger overlaps are new: a pair is reported when it starts overlapping, not while it
// stays, and again after it has been apart for a step.
#include <set>
#include <utility>
#include <vector>

namespace rv {

class Collider;

class TriggerPairs {
  public:
    using Pair = std::pair<Collider*, Collider*>;

    /// Takes this step's overlapping pairs (either order) and returns those that were not
    /// overlapping the step before, in the order given.
    std::vector<Pair> update(const std::vector<Pair>& overlapping);
    /// Drops every pair with `c` (it left the physics world; coming back is a new entry).
    void forget(const Collider& c);

  private:
    static Pair key(Pair p);
    std::set<Pair> current_;
};

}  // namespace rv
