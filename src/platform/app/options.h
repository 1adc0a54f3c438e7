#pragma once
// The command line of `rivulet`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rv {

/// One `--override ASSET:FIELD=VALUE`: an authored field of a settings asset, replaced when the
/// asset loads (VALUE is JSON text, already checked to parse).
struct AssetFieldOverride {
    std::string asset;  // e.g. "Settings/GameSettings"
    std::string field;  // e.g. "mobileBuild"
    std::string value;  // e.g. "true"
};

struct Options {
    bool help = false;
    bool headless = false;
    bool checkAssets = false;
    bool edit = false;          // the window starts in the edit mode
    std::string describeTypes;  // "" : no; "markdown" or "schema": print the type reference
    long frames = -1;           // -1: until the window closes; headless default below
    float frameTime = 1.0f / 60.0f;
    int start = 0;
    uint64_t seed = 0x5EED;
    std::string dataDir;     // "" : the user's data directory
    std::string inputFile;   // "" : none
    std::string recordFile;  // "" : none; else where the session's input events are written
    std::string assetDir;    // "" : the bundled assets
    std::string scene;       // "" : the build list's start scene; else an asset path to load
    std::string screenshot;  // "" : none; else the PNG file that frame screenshotFrame goes to
    long screenshotFrame = 1;
    std::vector<AssetFieldOverride> overrides;
    int threads = 0;   // worker threads of the fluid, the frame's own included; 0: every core
    int width = 1280;  // view size: the window's (in points) or the headless screenshot's
    int height = 720;
};

/// Parses argv; nullopt with `error` set when the command line is wrong.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
/// The text of `rivulet --help`.
std::string usageText();

}  // namespace rv
