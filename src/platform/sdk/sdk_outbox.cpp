#include "platform/sdk/sdk_outbox.h"

#include <fstream>

#include "platform/base/log.h"
#include "platform/store/browser_storage.h"
#include "platform/store/key_value_store.h"

namespace rv {

nlohmann::json SdkRecord::toJson() const {
    nlohmann::json j;
    j["service"] = service;
    j["kind"] = kind;
    if (status != 0) j["status"] = status;
    if (!name.empty()) j["name"] = name;
    if (kind == "app-event") j["value"] = value ? nlohmann::json(*value) : nlohmann::json();
    if (!level.empty()) j["level"] = level;
    if (!parameters.empty()) j["parameters"] = parameters;
    j["time"] = time;
    j["frame"] = frame;
    return j;
}

std::vector<SdkRecord> SdkOutbox::recordsOf(const std::string& service) const {
    std::vector<SdkRecord> out;
    for (const SdkRecord& r : records_)
        if (r.service == service) out.push_back(r);
    return out;
}

std::filesystem::path SdkOutbox::file() const {
    const std::filesystem::path& store = world_.store().file();
    if (store.empty()) return {};
    return store.parent_path() / kFileName;
}

void SdkOutbox::deliver(SdkRecord record, const std::string& summary) {
    record.time = world_.time().time;
    record.frame = world_.time().frameCount;
    records_.push_back(record);
    if (records_.size() > kKeptRecords) records_.pop_front();
    Log::info(summary);

    const std::filesystem::path path = file();
#ifdef __EMSCRIPTEN__
    // The page's console shows each record as it is sent; the page's storage keeps the latest
    // ones under the file's path (it is small and shared with the saved progress).
    constexpr int kKeptInBrowser = 500;
    const std::string line = record.toJson().dump();
    browserConsoleLog(std::string(kFileName) + ": " + line);
    if (path.empty()) return;
    if (!browserStorageAppendLine(path.string(), line, kKeptInBrowser) && !warnedAboutFile_) {
        warnedAboutFile_ = true;
        Log::warning("Cannot keep analytics records in the browser's storage at " + path.string());
    }
#else
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::app);
    out << record.toJson().dump() << '\n';
    out.flush();
    // A record that cannot be written stays in memory; say so once, not at every event.
    if (!out && !warnedAboutFile_) {
        warnedAboutFile_ = true;
        Log::warning("Cannot append analytics records to " + path.string());
    }
#endif
}

}  // namespace rv
