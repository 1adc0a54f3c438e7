#pragma once
// A multicast callback: handlers subscribe, the owner raises it, every handler is called in
// subscription order.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace rv {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    /// Adds a handler; the returned id unsubscribes it.
    uint64_t subscribe(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void unsubscribe(uint64_t id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) {
                handlers_.erase(it);
                return;
            }
    }
    bool empty() const { return handlers_.empty(); }
    size_t size() const { return handlers_.size(); }
    void raise(Args... args) {
        // A handler may subscribe or unsubscribe while the event runs.
        auto copy = handlers_;
        for (auto& [id, h] : copy)
            h(args...);
    }

  private:
    std::vector<std::pair<uint64_t, Handler>> handlers_;
    uint64_t lastId_ = 0;
};

}  // namespace rv
