// Multicast events: order, unsubscribing from inside a handler, handlers added while raising.
#include <gtest/gtest.h>

#include "platform/base/event.h"

namespace {

TEST(EventTest, HandlersRunInOrderAndChangesDuringARaiseAreSafe) {
    rv::Event<int> event;
    std::vector<std::string> calls;
    uint64_t second = 0;
    event.subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.unsubscribe(second);  // the next one is gone before its turn
        event.subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = event.subscribe([&](int) { calls.push_back("second"); });
    uint64_t third = 0;
    third = event.subscribe([&](int v) {
        calls.push_back("third " + std::to_string(v));
        event.unsubscribe(third);  // unsubscribing itself while it runs
    });
    event.raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));
    calls.clear();
    event.raise(2);
    // "first" runs again (adding another late one, first called next time), then the late one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
}

}  // namespace
