#pragma once
// What the analytics SDKs would send, kept as records: no service can be reached from here, so
// every delivered event leaves the game as one JSON line in a file beside the saved progress.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/world.h"

namespace rv {

/// One event as an SDK delivered it.
struct SdkRecord {
    /// "game-analytics" or "social-network".
    std::string service;
    /// "progression", "app-event" or "activate-app".
    std::string kind;
    /// Progression status (1 start, 2 complete, 3 fail); 0 for kinds without one.
    int status = 0;
    /// App event name ("" for kinds without one).
    std::string name;
    /// App event value to sum; absent when the caller passed none.
    std::optional<float> value;
    /// Progression string, e.g. "Level_3" ("" for kinds without one).
    std::string level;
    /// App event parameters (an object; empty when there are none).
    nlohmann::json parameters = nlohmann::json::object();
    /// Game seconds since start, and the frame number, when it was delivered.
    double time = 0;
    long frame = 0;

    /// The record as written to the file; fields a kind does not use are left out.
    nlohmann::json toJson() const;
};

/// The records of one run, in delivery order. A world service: each world is a new run.
class SdkOutbox : public Service {
  public:
    /// The file's name inside the data directory (the folder of the store's file).
    static constexpr const char* kFileName = "sdk-outbox.jsonl";

    explicit SdkOutbox(World& world) : world_(world) {}
    static SdkOutbox& of(World& world) { return world.service<SdkOutbox>(); }

    /// Stamps the record with the time, keeps it, appends it to the file (if the store has one)
    /// and notes it in the info log as `summary`.
    void deliver(SdkRecord record, const std::string& summary);

    /// The most records kept in memory; the file has every one.
    static constexpr size_t kKeptRecords = 256;

    /// The latest records delivered in this run (at most kKeptRecords), oldest first.
    const std::deque<SdkRecord>& records() const { return records_; }
    /// The records of one service, oldest first.
    std::vector<SdkRecord> recordsOf(const std::string& service) const;
    /// Where records are appended; empty while the store lives in memory only.
    std::filesystem::path file() const;

  private:
    World& world_;
    std::deque<SdkRecord> records_;
    bool warnedAboutFile_ = false;
};

}  // namespace rv
