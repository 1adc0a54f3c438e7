#pragma once
// The game-analytics SDK: initialised once with the keys of its settings, then progression
// events (a status and a progression string), each delivered as a record to the outbox.
#include <memory>
#include <string_view>

#include "platform/scene/world.h"
#include "platform/sdk/sdk_settings.h"

namespace rv {

/// The statuses of a progression event, numbered as the service expects them.
enum class ProgressionStatus : int { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

/// "start", "complete", "fail" ("undefined" otherwise).
const char* progressionStatusName(ProgressionStatus status);

/// One per world (each world is a new run).
class StatsSdk : public Service {
  public:
    static constexpr const char* kService = "game-analytics";

    explicit StatsSdk(World& world) : world_(world) {}
    static StatsSdk& of(World& world) { return world.service<StatsSdk>(); }

    /// Uses these settings instead of reading StatsSdkSettings::kPath at initialisation.
    void configure(std::shared_ptr<StatsSdkSettings> settings) { settings_ = std::move(settings); }

    /// Reads the settings (unless configured) and becomes ready when both keys are there; a
    /// warning otherwise. Calling it again once ready does nothing.
    void initialize();
    bool initialized() const { return initialized_; }

    /// Delivers a progression event; before a successful initialize() it is dropped with a
    /// warning.
    void addProgressionEvent(ProgressionStatus status, std::string_view progression);

  private:
    World& world_;
    std::shared_ptr<StatsSdkSettings> settings_;
    bool initialized_ = false;
};

}  // namespace rv
