/*
 * Decides whether files that changed on disk may replace the ones in use. refresh asks Assets what
 * changed, check builds the given scenes from disk in a scratch world, and only if that finds no
 * problem are the changed files forgotten, so that the next load reads them. Otherwise the
 * problems are kept together with a text describing the files' state, which lets a repeated call
 * refuse without building again. version_ moves when the kept problems are replaced or cleared.
 */
#include "platform/assets/content_refresh.h"

#include <set>

#include "platform/assets/build_list.h"
#include "platform/assets/scene_builder.h"
#include "platform/base/log.h"

namespace rv {

std::vector<ContentProblem> ContentRefresh::check(const Assets& assets,
                                                  const std::vector<std::string>& scenePaths) {
    std::vector<ContentProblem> problems;
    // As in checkContent: the batch never closes, so components are made and filled but none
    // is created and no game code runs.
    World scratch;
    Assets& fresh = Assets::of(scratch);
    fresh.setRoot(assets.root());
    // Field values overridden in the given assets are carried over, so that the check builds with
    // them as well.
    for (const auto& [path, fields] : assets.overrides())
        for (const auto& [field, value] : fields.items())
            fresh.overrideField(path, field, value);
    scratch.beginBatch();
    for (const std::string& path : scenePaths) {
        Scene& scene = scratch.addScene(path, path, -1);
        BuildListSource::buildInto(scratch, scene, path, problems);
    }
    // The templates that the scenes' components copy later and the settings they read, each
    // once: building a template copy may name more of them.
    std::set<std::string> done(scenePaths.begin(), scenePaths.end());
    // If building a copy of one template reads another file for the first time, that file is taken
    // in this pass or the next; a last pass that meets no new path ends the loop.
    for (bool more = true; more;) {
        more = false;
        for (const std::string& path : fresh.filesRead()) {
            if (!done.insert(path).second) continue;
            more = true;
            std::string problem;
            const Json* j = fresh.loadJson(path, problem);
            if (!j) {
                problems.push_back({path + ".json", "", "", "", problem});
            } else if (j->is_object() && j->contains("type")) {
                const TypeInfo* info =
                    (*j)["type"].is_string()
                        ? TypeRegistry::global().find((*j)["type"].get<std::string>())
                        : nullptr;
                if (!info || info->kind != TypeInfo::Kind::Asset) {
                    problems.push_back({path + ".json", "", "", "type", "unknown asset type"});
                    continue;
                }
                auto asset = info->makeAsset();
                SceneBuilder reader(scratch, fresh, path + ".json", problems);
                // A copy, so the JSON held by the scratch assets stays as read. update() replaces
                // whole top-level keys: {"speed": 2} over {"type": "T", "speed": 1} fills the
                // asset with speed 2.
                Json filled = *j;
                if (auto o = assets.overrides().find(path); o != assets.overrides().end())
                    filled.update(o->second);
                reader.fillAsset(*info, *asset, filled);
            } else if (j->is_object() && !j->contains("objects") && path != "build") {
                // A further scene file (one with "objects") and the build list are passed over;
                // what remains is checked by making one copy of it.
                SceneBuilder builder(scratch, fresh, path + ".json", problems);
                Json copySpec = Json::object();
                copySpec["template"] = path;
                builder.buildObject(copySpec, nullptr, &scratch.activeScene());
                builder.resolve();
            }
        }
    }
    // A template's problem shows in each copy of it: once is enough.
    std::vector<ContentProblem> once;
    std::set<std::string> seen;
    // Problems stay in the order found; two count as the same when their whole text is.
    for (ContentProblem& p : problems)
        if (seen.insert(p.text()).second) once.push_back(std::move(p));
    return once;
}

std::string ContentRefresh::diskState(const std::vector<std::string>& changed) const {
    const Assets& assets = Assets::of(world_);
    std::string state;
    for (const std::string& path : changed) {
        state += path;
        std::string problem;
        // A path that does not resolve adds only its name, so a file that disappears or comes back
        // changes the state just as an edit does.
        if (auto file = assets.resolve(path, problem)) {
            std::error_code ec;
            state += ' ';
            state += std::to_string(static_cast<long long>(
                std::filesystem::last_write_time(*file, ec).time_since_epoch().count()));
            state += ' ';
            state += std::to_string(
                static_cast<unsigned long long>(std::filesystem::file_size(*file, ec)));
        }
        state += "\n";
    }
    return state;
}

ContentRefresh::Outcome ContentRefresh::refresh(const std::vector<std::string>& scenePaths) {
    Assets& assets = Assets::of(world_);
    const std::vector<std::string> changed = assets.changedOnDisk();
    if (changed.empty()) return Outcome::Unchanged;
    // Taken before the check: if a file is written while the check runs, the next call sees a
    // different state and checks again.
    const std::string state = diskState(changed);
    if (!problems_.empty() && state == refusedState_) return Outcome::Refused;
    std::vector<ContentProblem> found = check(assets, scenePaths);
    if (found.empty()) {
        // Forgetting the files any earlier would lose the content that a refusal falls back on.
        assets.forget(changed);
        // Moves only if there were problems to clear, so a plain refresh makes no display redraw.
        if (!problems_.empty()) ++version_;
        problems_.clear();
        refusedState_.clear();
        std::string list;
        for (const std::string& path : changed)
            list += (list.empty() ? "" : ", ") + path;
        Log::info("Read again from disk: " + list);
        return Outcome::Refreshed;
    }
    problems_ = std::move(found);
    refusedState_ = state;
    ++version_;
    Log::warning("A changed file does not load; the scene keeps what it had (" +
                 std::to_string(problems_.size()) + " problem" +
                 (problems_.size() == 1 ? "" : "s") + "):");
    for (const ContentProblem& p : problems_)
        Log::warning(p.text());
    return Outcome::Refused;
}

}  // namespace rv
