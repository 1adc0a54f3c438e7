#pragma once
// The social-network SDK: an initialisation that completes on a later frame, app activation,
// app events with an optional value to sum, and a callback for when the game is hidden or shown.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/world.h"
#include "platform/sdk/sdk_settings.h"

namespace rv {

/// One per world (each world is a new run).
class SocialSdk : public Service {
  public:
    static constexpr const char* kService = "social-network";
    using InitCallback = std::function<void()>;
    /// Told true when the game is shown again, false when it is hidden.
    using HideCallback = std::function<void(bool isGameShown)>;

    explicit SocialSdk(World& world) : world_(world) {}
    static SocialSdk& of(World& world) { return world.service<SocialSdk>(); }

    /// Uses these settings instead of reading SocialSdkSettings::kPath at initialisation.
    void configure(std::shared_ptr<SocialSdkSettings> settings) { settings_ = std::move(settings); }

    /// True once an initialisation has completed successfully.
    bool isInitialized() const { return initialized_; }
    /// True from init() until its completion.
    bool isInitializing() const { return initializing_; }

    /// Starts the initialisation. `onInitComplete` runs on a later frame (the settings'
    /// initializationFrames), on the main thread, whether it succeeded or not: ask
    /// isInitialized() there. A call while one is under way joins it. `onHide` replaces the
    /// hide callback.
    void init(InitCallback onInitComplete, HideCallback onHide);
    /// Reports that the app was opened (needs an initialised SDK; dropped with a warning before).
    void activateApp();
    /// Delivers an app event (needs an initialised SDK; dropped with a warning before).
    void logAppEvent(std::string_view name, std::optional<float> valueToSum = std::nullopt,
                     const std::map<std::string, std::string>& parameters = {});

    /// The window front end calls this when the game's window is hidden (false) or shown again
    /// (true); the hide callback hears of it.
    void windowShown(bool shown);

    void lateFrame(float dt) override;

  private:
    World& world_;
    std::shared_ptr<SocialSdkSettings> settings_;
    bool initialized_ = false;
    bool initializing_ = false;
    bool succeeds_ = false;
    int attempts_ = 0;  // initialisations started in this run
    long completesAtFrame_ = 0;
    std::vector<InitCallback> pending_;
    HideCallback onHide_;
};

/// For the window front end: tells the social-network SDK of the current world, if it has been
/// used, that the window was hidden (false) or shown (true).
void socialSdkWindowShown(bool shown);

}  // namespace rv
