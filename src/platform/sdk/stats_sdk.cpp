/*
 * Checks that both keys are present, then turns progression events into outbox records. Nothing is
 * delivered until initialize() succeeds; earlier events are dropped with a warning, not queued.
 */
#include "platform/sdk/stats_sdk.h"

#include "platform/base/log.h"
#include "platform/sdk/sdk_outbox.h"

namespace rv {

const char* progressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
        // Covers Undefined and any number cast to the enum that has no name.
        default:
            return "undefined";
    }
}

void StatsSdk::initialize() {
    if (initialized_) return;
    // Settings handed to configure() win over the file. After a failed read the pointer stays
    // null, so the next call reads again.
    if (!settings_) settings_ = readSdkSettings<StatsSdkSettings>(world_, StatsSdkSettings::kPath);
    if (!settings_) {
        Log::warning(std::string("Game-analytics SDK: no settings at \"") +
                     StatsSdkSettings::kPath + "\"; not initialised");
        return;
    }
    // The keys themselves are never written anywhere: only whether they are there.
    if (settings_->gameKey.empty() || settings_->secretKey.empty()) {
        Log::warning(
            "Game-analytics SDK: its settings lack the game key or the secret key; not "
            "initialised");
        return;
    }
    initialized_ = true;
    Log::info("Game-analytics SDK initialised");
}

void StatsSdk::addProgressionEvent(ProgressionStatus status, std::string_view progression) {
    if (!initialized_) {
        Log::warning("Game-analytics SDK: progression event \"" + std::string(progression) +
                     "\" dropped, the SDK is not initialised");
        return;
    }
    // Zero means "no status" in a record, and toJson() would leave the field out.
    if (status == ProgressionStatus::Undefined) {
        Log::warning("Game-analytics SDK: progression event \"" + std::string(progression) +
                     "\" dropped, it has no status");
        return;
    }
    SdkRecord r;
    r.service = kService;
    r.kind = "progression";
    r.status = static_cast<int>(status);
    r.level = std::string(progression);
    // Built before the record is moved away, since it reads r.level. Complete with "Level_3"
    // stores status 2 and logs: progression event complete "Level_3".
    const std::string summary = std::string("Game-analytics SDK: progression event ") +
                                progressionStatusName(status) + " \"" + r.level + "\"";
    SdkOutbox::of(world_).deliver(std::move(r), summary);
}

}  // namespace rv
