#pragma once
// The label a tween can carry so that a group of tweens can be stopped together.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace rv {

/// No id, a number or a name. Ids of different kinds never match ("1" is not 1).
class TweenId {
  public:
    TweenId() = default;
    TweenId(int64_t number) : value_(number) {}
    TweenId(int number) : value_(static_cast<int64_t>(number)) {}
    TweenId(std::string name) : value_(std::move(name)) {}
    TweenId(std::string_view name) : value_(std::string(name)) {}
    TweenId(const char* name) : value_(std::string(name)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(value_); }
    friend bool operator==(const TweenId&, const TweenId&) = default;

  private:
    std::variant<std::monostate, int64_t, std::string> value_;
};

}  // namespace rv
