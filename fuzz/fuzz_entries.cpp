/*
 * Feeds raw bytes to four readers of the engine: a scene file, a save file, an input script and a
 * command line. entryNamed maps a name to one of these functions, each of which takes bytes and a
 * length and returns 0, as a libFuzzer target does. Each calls setup() first, so the types and the
 * scratch folder exist before any parsing. The content and save entries write the bytes to a fixed
 * path there for the engine to open; the other two parse from memory.
 */
#include "fuzz_entries.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "game/game_types.h"
#include "platform/app/input_script.h"
#include "platform/app/options.h"
#include "platform/app/session.h"
#include "platform/assets/build_list.h"
#include "platform/base/json_limits.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/reflection.h"
#include "platform/store/key_value_store.h"

namespace rvfuzz {
namespace fs = std::filesystem;
namespace {

// Set up once per process: the game's types, a quiet log and a scratch folder.
struct Setup {
    fs::path scratch;
    fs::path content;  // a copy of the shipped content whose build list is the fuzzed scene
    Setup() {
        rv::TypeRegistry& r = rv::TypeRegistry::global();
        Game::RegisterTypes(r);
        rv::Log::setEcho(false);
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string ending
        // in them; afterwards it holds the real path.
        std::string pattern = (fs::temp_directory_path() / "rivulet-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        scratch = pattern;
        content = scratch / "assets";
        fs::copy(RIVULET_SOURCE_ASSETS, content, fs::copy_options::recursive);
        // The other assets stay, so references from the fuzzed scene can still resolve.
        fs::remove_all(content / "Scenes");
        fs::create_directories(content / "Scenes");
        std::ofstream(content / "build.json") << R"({"scenes": ["Scenes/Fuzz"]})";
    }
    ~Setup() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(scratch, ec);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void writeFile(const fs::path& file, const uint8_t* data, size_t size) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a reader opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

int contentFile(const uint8_t* data, size_t size) {
    Setup& s = setup();
    writeFile(s.content / "Scenes" / "Fuzz.json", data, size);
    {
        // As --check-assets reads it: built, never run.
        rv::World world;
        rv::Assets::of(world).setRoot(s.content);
        world.beginBatch();
        std::vector<rv::ContentProblem> problems;
        rv::Scene& scene = world.addScene("Fuzz", "Scenes/Fuzz", 0);
        rv::BuildListSource::buildInto(world, scene, "Scenes/Fuzz", problems);
        for (const rv::ContentProblem& p : problems)
            (void)p.text();
    }
    {
        // As the game loads it with --scene, then three frames of play.
        rv::Options options;
        options.headless = true;
        options.assetDir = s.content.string();
        options.dataDir = (s.scratch / "data").string();
        options.scene = "Scenes/Fuzz";
        rv::Session session;
        std::string error;
        if (session.start(options, error))
            for (int f = 0; f < 3; ++f)
                session.step(1.0f / 60.0f);
    }
    rv::Log::clear();
    return 0;
}

int saveFile(const uint8_t* data, size_t size) {
    const fs::path folder = setup().scratch / "save";
    std::error_code ec;
    // Start from an empty folder, so nothing an earlier input left there affects this one.
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    const fs::path file = folder / "progress.json";
    writeFile(file, data, size);
    {
        rv::KeyValueStore store(file);
        const int count = store.getInt("LevelCount");
        // Counts below 1000 go up by one and the rest restart at 0 (999 gives 1000, 1000 gives 0),
        // so the addition cannot overflow even for the largest int.
        store.setInt("LevelCount", count < 1000 ? count + 1 : 0);
        (void)store.takeNotice();
    }
    // Opened after the first store is destroyed, to read the file as that store left it.
    rv::KeyValueStore again(file);
    (void)again.getInt("LevelCount");
    rv::Log::clear();
    return 0;
}

int inputFile(const uint8_t* data, size_t size) {
    setup();
    std::string error;
    const auto script =
        rv::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!script) return 0;
    rv::Input input;
    input.setScreenSize({1280, 720});
    // The frames a replay would reach first; a script's frame numbers can be far apart.
    for (long frame = 1; frame <= 600; ++frame) {
        script->apply(frame, input);
        input.endFrame();
    }
    return 0;
}

int commandLine(const uint8_t* data, size_t size) {
    setup();
    std::vector<std::string> args;
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty() && args.size() < 64) {
        // NUL bytes separate the arguments: two in a row give an empty argument between them,
        // while one at the very end adds nothing. With no NUL left, substr(0, npos) takes the
        // whole rest.
        const size_t nul = rest.find('\0');
        args.emplace_back(rest.substr(0, nul));
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }
    std::string error;
    const auto options = rv::parseOptions(args, error);
    if (options && !options->overrides.empty()) {
        // The values of --override go on to the asset loader; parsing them must hold too.
        rv::World world;
        for (const rv::AssetFieldOverride& o : options->overrides) {
            std::string why;
            if (auto value = rv::parseJsonSafely(o.value, why))
                rv::Assets::of(world).overrideField(o.asset, o.field, std::move(*value));
        }
    }
    return 0;
}

// Names match exactly; an unknown one gives nullptr, which the caller must test before calling.
Entry entryNamed(const std::string& name) {
    if (name == "content") return contentFile;
    if (name == "save") return saveFile;
    if (name == "input") return inputFile;
    if (name == "options") return commandLine;
    return nullptr;
}

}  // namespace rvfuzz
