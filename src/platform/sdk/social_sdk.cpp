/*
 * Runs a simulated initialisation across frames and turns app events into outbox records. init()
 * fixes the outcome and the completion frame, lateFrame() applies them and runs the waiting
 * callbacks, and until one attempt has succeeded events are dropped with a warning.
 */
#include "platform/sdk/social_sdk.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/log.h"
#include "platform/sdk/sdk_outbox.h"

namespace rv {

void SocialSdk::init(InitCallback onInitComplete, HideCallback onHide) {
    // An empty callback keeps the earlier one, and a call that joins a running attempt can still
    // replace it.
    if (onHide) onHide_ = std::move(onHide);
    if (onInitComplete) pending_.push_back(std::move(onInitComplete));
    if (initializing_) return;
    if (!settings_)
        settings_ = readSdkSettings<SocialSdkSettings>(world_, SocialSdkSettings::kPath);
    initializing_ = true;
    ++attempts_;
    // Failures for lack of settings also wait a frame, so callbacks never run inside init().
    int frames = 1;
    if (!settings_) {
        Log::warning(std::string("Social-network SDK: no settings at \"") +
                     SocialSdkSettings::kPath + "\"; its initialisation will fail");
        succeeds_ = false;
    } else if (settings_->appId.empty()) {
        Log::warning(
            "Social-network SDK: its settings have no application id; its "
            "initialisation will fail");
        succeeds_ = false;
    } else {
        // With failFirstInitializations at 1, attempt 1 fails (1 > 1 is false) and attempt 2
        // succeeds.
        succeeds_ =
            !settings_->failInitialization && attempts_ > settings_->failFirstInitializations;
        frames = std::max(1, settings_->initializationFrames);
    }
    // Started at frame 10 with 3 frames, the attempt completes once frameCount reaches 13.
    completesAtFrame_ = world_.time().frameCount + frames;
}

void SocialSdk::lateFrame(float) {
    if (!initializing_ || world_.time().frameCount < completesAtFrame_) return;
    // Cleared before the callbacks run, so one that calls init() again starts a new attempt
    // instead of joining this one.
    initializing_ = false;
    // A later failed attempt does not undo an earlier success.
    initialized_ = initialized_ || succeeds_;
    std::vector<InitCallback> callbacks;
    // Callbacks may add to pending_ through init(); swapping it out first keeps this loop's vector
    // unchanged.
    callbacks.swap(pending_);
    for (InitCallback& c : callbacks)
        c();
}

void SocialSdk::activateApp() {
    if (!initialized_) {
        Log::warning("Social-network SDK: app activation dropped, the SDK is not initialised");
        return;
    }
    SdkRecord r;
    r.service = kService;
    r.kind = "activate-app";
    SdkOutbox::of(world_).deliver(std::move(r), "Social-network SDK: app activated");
}

void SocialSdk::logAppEvent(std::string_view name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters) {
    if (!initialized_) {
        Log::warning("Social-network SDK: app event \"" + std::string(name) +
                     "\" dropped, the SDK is not initialised");
        return;
    }
    SdkRecord r;
    r.service = kService;
    r.kind = "app-event";
    r.name = std::string(name);
    r.value = valueToSum;
    for (const auto& [k, v] : parameters)
        r.parameters[k] = v;
    std::string summary = "Social-network SDK: app event \"" + r.name + "\"";
    // Tests presence, not size: a value of 0 is still shown.
    if (valueToSum) {
        char value[48];
        std::snprintf(value, sizeof value, " (value %g)", static_cast<double>(*valueToSum));
        summary += value;
    }
    SdkOutbox::of(world_).deliver(std::move(r), summary);
}

void SocialSdk::windowShown(bool shown) {
    if (onHide_) onHide_(shown);
}

void socialSdkWindowShown(bool shown) {
    World* world = World::currentOrNull();
    if (!world) return;
    // Looks the SDK up without creating it, so a window event alone never makes one.
    if (SocialSdk* sdk = world->findService<SocialSdk>()) sdk->windowShown(shown);
}

}  // namespace rv
