#pragma once
// A multicast callback: handlers subscribe, the owner raises it, every handler is called in
// subscription order.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rv {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    /// Adds a handler; the returned id unsubscribes it. One added while the event is being
    /// raised is first called at the next raise.
    uint64_t subscribe(Handler h) {
        handlers_.push_back({++lastId_, std::make_shared<Handler>(std::move(h))});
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
    /// Calls every handler that is subscribed when the raise begins and still is when its turn
    /// comes. Allocates nothing: handlers are shared, so one that unsubscribes (or subscribes
    /// others) while it runs stays alive until it returns.
    void raise(Args... args) {
        const size_t n = handlers_.size();
        const uint64_t newest = lastId_;
        uint64_t next = 0;  // ids are increasing: walk by id, so erasures do not skip anyone
        for (size_t done = 0; done < n; ++done) {
            auto it = std::find_if(handlers_.begin(), handlers_.end(),
                                   [next](const auto& h) { return h.first > next; });
            if (it == handlers_.end() || it->first > newest) break;
            next = it->first;
            std::shared_ptr<Handler> h = it->second;
            (*h)(args...);
        }
    }

  private:
    std::vector<std::pair<uint64_t, std::shared_ptr<Handler>>> handlers_;
    uint64_t lastId_ = 0;
};

}  // namespace rv
