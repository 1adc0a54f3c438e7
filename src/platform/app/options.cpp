#include "platform/app/options.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/json_limits.h"

namespace rv {

namespace {
template <class T>
bool parseNumber(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            const double d = std::stod(s, &used);
            if (used != s.size() || !std::isfinite(d)) return false;
            // Beyond the type's range the conversion itself would be undefined.
            if (d > static_cast<double>(std::numeric_limits<T>::max()) ||
                d < static_cast<double>(std::numeric_limits<T>::lowest()))
                return false;
            out = static_cast<T>(d);
            return true;
        } catch (...) {
            return false;
        }
    } else {
        const char* end = s.data() + s.size();
        auto [p, ec] = std::from_chars(s.data(), end, out);
        return ec == std::errc() && p == end;
    }
}
}  // namespace

std::string usageText() {
    return "Usage: rivulet [options]\n"
           "\n"
           "Plays Rivulet from the loading scene.\n"
           "\n"
           "Options:\n"
           "  --help               Show this text and exit.\n"
           "  --headless           Run without a window, with a fixed frame time.\n"
           "  --frames N           Run N frames, then exit (headless default: 600).\n"
           "  --frame-time S       Seconds of game per headless frame (default 1/60).\n"
           "  --start INDEX        Start at this build index instead of 0.\n"
           "  --seed N             Seed of the random generator (default 24301).\n"
           "  --data-dir DIR       Keep saved progress in DIR instead of the user's data folder\n"
           "                       ($XDG_DATA_HOME/rivulet or ~/.local/share/rivulet).\n"
           "  --input FILE         Replay pointer and key events from FILE (headless; the format\n"
           "                       is described in docs/input-format.md).\n"
           "  --record FILE        Write the run's pointer and key events to FILE in the --input\n"
           "                       format when it ends (the window then steps --frame-time\n"
           "                       per frame, so the recording replays headless the same).\n"
           "  --edit               Start the window in the edit mode (E switches between it and\n"
           "                       play; see README.md, \"Making a level\").\n"
           "  --assets DIR         Read the game's content from DIR instead of the bundled one.\n"
           "  --show-fps           Show the frame rate in a corner of the screen (the same as\n"
           "                       --override Settings/GameSettings:showFps=true).\n"
           "  --check-assets       Check every scene, template and settings asset, print each\n"
           "                       problem on a line of its own, exit non-zero if there is one.\n"
           "  --describe-types     Print every component and asset type with its fields, their\n"
           "                       types and defaults, as Markdown (docs/components.md), and "
           "exit;\n"
           "                       --describe-types=schema prints a JSON Schema of level files.\n"
           "  --scene PATH         Start in the scene at this asset path (such as\n"
           "                       Scenes/Showroom) instead of the build list's start scene.\n"
           "  --screenshot FILE    Headless: draw frame --screenshot-frame of the run with the\n"
           "                       software renderer (no display needed) into the PNG FILE.\n"
           "  --screenshot-frame N The frame to draw (default 1); the run ends after it unless\n"
           "                       --frames asks for more.\n"
           "  --size WxH           Size of the window or screenshot (default 1280x720).\n"
           "  --threads N          Threads the water is simulated on, the game's own included\n"
           "                       (default 0: one a core; the results are the same on any\n"
           "                       number).\n"
           "  --override ASSET:FIELD=VALUE\n"
           "                       Replace a field of a settings asset when it loads, VALUE in\n"
           "                       JSON (e.g. Settings/GameSettings:mobileBuild=true for the\n"
           "                       phone set-up). May be given more than once.\n"
           "\n"
           "Without --headless the game opens a window (F11: full screen). With no display it\n"
           "says so and exits; --headless runs without one.\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--check-assets") {
            o.checkAssets = true;
        } else if (a == "--edit") {
            o.edit = true;
        } else if (a == "--show-fps") {
            o.overrides.push_back({"Settings/GameSettings", "showFps", "true"});
        } else if (a == "--describe-types" || a.rfind("--describe-types=", 0) == 0) {
            o.describeTypes = a == "--describe-types" ? "markdown" : a.substr(17);
            if (o.describeTypes != "markdown" && o.describeTypes != "schema") {
                error =
                    "--describe-types prints markdown or schema, not \"" + o.describeTypes + "\"";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number of frames (0 or more), not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--frame-time") {
            const std::string* v = value("a number of seconds");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, o.frameTime) || o.frameTime <= 0 || o.frameTime > 1) {
                error = "--frame-time needs seconds above 0 and at most 1, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--start") {
            const std::string* v = value("a build index");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, o.start) || o.start < 0) {
                error = "--start needs a build index (0 or more), not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, o.seed)) {
                error = "--seed needs a whole number, not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--input") {
            const std::string* v = value("a file");
            if (!v) return std::nullopt;
            o.inputFile = *v;
        } else if (a == "--record") {
            const std::string* v = value("a file");
            if (!v) return std::nullopt;
            o.recordFile = *v;
        } else if (a == "--assets") {
            const std::string* v = value("a folder");
            if (!v) return std::nullopt;
            o.assetDir = *v;
        } else if (a == "--scene") {
            const std::string* v = value("an asset path");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--screenshot") {
            const std::string* v = value("a file");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--screenshot-frame") {
            const std::string* v = value("a frame number");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, o.screenshotFrame) || o.screenshotFrame < 1) {
                error = "--screenshot-frame needs a frame number (1 or more), not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--size") {
            const std::string* v = value("a size such as 1280x720");
            if (!v) return std::nullopt;
            const size_t x = v->find('x');
            if (x == std::string::npos || !parseNumber(v->substr(0, x), o.width) ||
                !parseNumber(v->substr(x + 1), o.height) || o.width < 1 || o.height < 1 ||
                o.width > 8192 || o.height > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels (1 to 8192 each), not \"" + *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--threads") {
            const std::string* v = value("a number of threads");
            if (!v) return std::nullopt;
            if (!parseNumber(*v, o.threads) || o.threads < 0 || o.threads > 256) {
                error = "--threads needs a number of threads from 0 (one a core) to 256, not \"" +
                        *v + "\"";
                return std::nullopt;
            }
        } else if (a == "--override") {
            const std::string* v = value("ASSET:FIELD=VALUE");
            if (!v) return std::nullopt;
            // Asset paths never hold ':', so the first one ends the path.
            const size_t colon = v->find(':');
            const size_t equals = v->find('=', colon == std::string::npos ? 0 : colon);
            AssetFieldOverride entry;
            if (colon != std::string::npos && equals != std::string::npos) {
                entry.asset = v->substr(0, colon);
                entry.field = v->substr(colon + 1, equals - colon - 1);
                entry.value = v->substr(equals + 1);
            }
            if (entry.asset.empty() || entry.field.empty() || entry.value.empty()) {
                error =
                    "--override needs ASSET:FIELD=VALUE (such as "
                    "Settings/GameSettings:mobileBuild=true), not \"" +
                    *v + "\"";
                return std::nullopt;
            }
            if (std::string why; !parseJsonSafely(entry.value, why)) {
                error = "--override " + entry.asset + ":" + entry.field + ": the value \"" +
                        entry.value.substr(0, 40) + "\" is not JSON (true, 2.5, \"text\"): " + why;
                return std::nullopt;
            }
            o.overrides.push_back(std::move(entry));
        } else {
            error = "unknown option \"" + a + "\" (see rivulet --help)";
            return std::nullopt;
        }
    }
    if (!o.screenshot.empty() && !o.headless) {
        error = "--screenshot needs --headless";
        return std::nullopt;
    }
    return o;
}

}  // namespace rv
