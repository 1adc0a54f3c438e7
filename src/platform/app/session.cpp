/*
 * Sets up a game world from the options and drives it without a window. Session::start finds the
 * asset folder, builds the worker pool, world and store, registers the overrides, loads either the
 * --scene path or a scene from the build list, and then calls the start hook. The order matters,
 * as assets need their root and overrides must be in place before a scene loads. runHeadless steps
 * such a session for a fixed number of frames, feeding it scripted input and recording that input
 * when asked.
 */
#include "platform/app/session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/app/input_recorder.h"
#include "platform/app/input_script.h"
#include "platform/app/save_notice.h"
#include "platform/assets/assets.h"
#include "platform/base/json_limits.h"
#include "platform/base/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/key_value_store.h"

#ifndef RIVULET_SOURCE_ASSETS
#define RIVULET_SOURCE_ASSETS ""
#endif

namespace rv {

namespace fs = std::filesystem;

std::string Session::findAssetFolder(const std::string& requested) {
    auto usable = [](const fs::path& p) {
        std::error_code ec;
        // The error_code form gives false for a missing or unreadable path instead of throwing.
        return !p.empty() && fs::is_regular_file(p / "build.json", ec);
    };
    // A folder that was asked for is returned unchecked, here and from the environment below. A
    // wrong one then makes startScene fail and name it, instead of another folder being used
    // quietly.
    if (!requested.empty()) return requested;
    if (const char* env = std::getenv("RIVULET_ASSETS"); env && *env) return env;
    std::error_code ec;
    // On Linux this link leads to the running program. For /opt/game/bin/rivulet the loop tries
    // /opt/game/bin/assets, then /opt/game/assets.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const fs::path& p :
             {exe.parent_path() / "assets", exe.parent_path().parent_path() / "assets"})
            if (usable(p)) return p.string();
    }
    return RIVULET_SOURCE_ASSETS;
}

namespace {
// A static inside a function is made on first use, so the hook can be set before main without
// depending on the order in which static objects are built.
std::function<void(Session&, const Options&)>& startHook() {
    static std::function<void(Session&, const Options&)> hook;
    return hook;
}
}  // namespace

// One hook serves the whole process: a second call replaces the first, and it affects sessions
// started afterwards.
void Session::setStartHook(std::function<void(Session&, const Options&)> hook) {
    startHook() = std::move(hook);
}

bool Session::start(const Options& options, std::string& error) {
    if (!startScene(options, error)) return false;
    // Reached only once the scene has loaded, so the hook gets a complete session. Calling an
    // empty std::function would throw, hence the test.
    if (startHook()) startHook()(*this, options);
    return true;
}

bool Session::startScene(const Options& options, std::string& error) {
    const std::string assetDir = findAssetFolder(options.assetDir);
    std::error_code ec;
    if (assetDir.empty() || !fs::is_regular_file(fs::path(assetDir) / "build.json", ec)) {
        error = "no game content found" + (assetDir.empty() ? std::string() : " in " + assetDir) +
                " (a folder with build.json; see --assets)";
        return false;
    }
    WorldConfig config;
    config.seed = options.seed;
    // The old world goes before its pool is replaced on the next line, because it was given a
    // plain pointer to that pool.
    world_.reset();
    workers_ = std::make_unique<WorkerPool>(WorkerPool::resolveThreads(options.threads));
    config.workers = workers_.get();
    world_ = std::make_unique<World>(config);
    liveReload_ = std::make_unique<LiveReload>(*world_);
    // Taps and drags are read against the screen the run is drawn on, with or without a window.
    world_->input().setScreenSize(
        Vec2(static_cast<float>(options.width), static_cast<float>(options.height)));

    const fs::path dataDir =
        options.dataDir.empty() ? KeyValueStore::defaultDataDirectory() : fs::path(options.dataDir);
    world_->setStore(std::make_unique<KeyValueStore>(dataDir / "progress.json"));
    // A save that cannot be kept is said on screen too, not only in the log.
    notice_ = &SaveNotice::addTo(*world_);

    Assets::of(*world_).setRoot(assetDir);
    // Registered after the root is set and before any scene is built, since an override takes
    // effect when its asset loads. An asset that does not resolve ends the start with an error.
    for (const AssetFieldOverride& o : options.overrides) {
        std::string why;
        if (!Assets::of(*world_).resolve(o.asset, why)) {
            error = "--override " + o.asset + ":" + o.field + ": " + why;
            return false;
        }
        // applyOverride has already parsed this text once, so options from the command line are
        // expected to pass here.
        if (auto value = parseJsonSafely(o.value, why))
            Assets::of(*world_).overrideField(o.asset, o.field, std::move(*value));
    }
    std::vector<ContentProblem> problems;
    auto source = std::make_shared<BuildListSource>(*world_, problems);
    for (const ContentProblem& p : problems)
        Log::warning(p.text());
    // With an empty list ruled out, count() - 1 in the --start message below is at least 0.
    if (source->count() == 0) {
        error = "the build list in " + assetDir + "/build.json has no scenes";
        return false;
    }
    world_->scenes().setSource(source);
    // parseOptions has refused negative values, so the upper end is what remains. The test also
    // runs when --scene is given, although the index is not used then.
    if (options.start >= source->count()) {
        error = "--start " + std::to_string(options.start) + " is outside the build list (0 to " +
                std::to_string(source->count() - 1) + ")";
        return false;
    }
    if (!options.scene.empty()) {
        // A scene outside the build list (the showroom, a scene being made): loaded as the
        // active scene, with the build list still there for whatever it loads next.
        std::string problem;
        if (!Assets::of(*world_).resolve(options.scene, problem)) {
            error = "--scene " + options.scene + ": " + problem;
            return false;
        }
        // The scene is named by the last part of its path: "Scenes/Showroom" gives "Showroom", and
        // a path without a slash is used whole.
        const size_t slash = options.scene.find_last_of('/');
        Scene& scene = world_->addScene(
            slash == std::string::npos ? options.scene : options.scene.substr(slash + 1),
            options.scene, -1);
        world_->setActiveScene(scene);
        std::vector<ContentProblem> sceneProblems;
        world_->beginBatch();
        BuildListSource::buildInto(*world_, scene, options.scene, sceneProblems);
        world_->endBatch();
        for (const ContentProblem& p : sceneProblems)
            Log::warning(p.text());
        Log::info("Scene \"" + scene.name + "\" loaded (" + options.scene + ")");
        return true;
    }
    world_->scenes().loadNow(options.start);
    return true;
}

int runHeadless(const Options& options) {
    std::optional<InputScript> script;
    if (!options.inputFile.empty()) {
        std::string error;
        script = InputScript::load(options.inputFile, error);
        if (!script) {
            std::fprintf(stderr, "rivulet: %s\n", error.c_str());
            return 2;
        }
    }
    Session session;
    std::string error;
    if (!session.start(options, error)) {
        std::fprintf(stderr, "rivulet: %s\n", error.c_str());
        return 2;
    }
    // Only a negative count means the default: 600 frames, or 10 seconds at 1/60 each. An explicit
    // 0 is kept and runs no frames.
    const long frames = options.frames < 0 ? 600 : options.frames;
    // A recording is written once before the run, so a file that cannot be written stops it
    // before it starts, and again when it ends.
    std::optional<InputRecorder> recorder;
    if (!options.recordFile.empty()) {
        recorder.emplace(replayCommand(options));
        if (!recorder->save(options.recordFile, error)) {
            std::fprintf(stderr, "rivulet: %s\n", error.c_str());
            return 2;
        }
    }
    Input& input = session.world().input();
    for (long f = 1; f <= frames; ++f) {
        if (script) {
            // Input goes in before the step so that the world sees it in the same frame. The
            // recorder takes the same events here, so without a script a recording holds none.
            script->apply(f, input);
            if (recorder)
                for (const InputEvent& e : script->eventsOf(f))
                    recorder->add(e);
        }
        session.step(options.frameTime);
    }
    if (recorder) {
        // The frame count has to be set before this last save for the file to include it.
        recorder->setFrames(frames);
        if (!recorder->save(options.recordFile, error)) {
            std::fprintf(stderr, "rivulet: %s\n", error.c_str());
            return 2;
        }
        Log::info("Recorded " + std::to_string(recorder->events().size()) + " input events to " +
                  options.recordFile);
    }
    char summary[160];
    // snprintf cuts the text at the buffer's size, so very large numbers shorten the line instead
    // of running past its end.
    std::snprintf(summary, sizeof summary, "Ran %ld frames headless (%.2f s of game time)", frames,
                  session.world().time().time);
    Log::info(summary);
    return 0;
}

}  // namespace rv
