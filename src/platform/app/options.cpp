/*
 * Turns the command line into an Options value, driven by one table. parseOptions looks up each
 * argument with findOption, takes the next argument when the row names a value, and lets the row's
 * apply function check and store it. The first failure ends parsing with a message in `error` and
 * no options. usageText prints the same rows, so a new row is both accepted and documented. Limits
 * that depend on the game's content, such as the upper end of --start, are left to the session's
 * start.
 */
#include "platform/app/options.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/base/json_limits.h"

namespace rv {

namespace {
// Reads the whole of `s` as a T; empty text, trailing characters or a value out of range give
// false. `out` can change even on failure ("12x" into an integer stores 12 first), so callers must
// test the result before they use the number.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        try {
            size_t used = 0;
            const double d = std::stod(s, &used);
            // stod stops at the first character it cannot use: "0.5s" gives 0.5 with 3 of 4
            // characters used, which is refused here. It also accepts "inf" and "nan", which the
            // finite test turns away.
            if (used != s.size() || !std::isfinite(d)) return false;
            // Beyond the type's range the conversion itself would be undefined.
            if (d > static_cast<double>(std::numeric_limits<T>::max()) ||
                d < static_cast<double>(std::numeric_limits<T>::lowest()))
                return false;
            out = static_cast<T>(d);
            return true;
        } catch (...) {
            // stod throws for text without a number and for a number too large for a double; both
            // count as plain bad input.
            return false;
        }
    } else {
        const char* end = s.data() + s.size();
        // from_chars takes no leading space or '+', and a '-' for signed types only, so "-1" is
        // refused for the unsigned seed.
        auto [p, ec] = std::from_chars(s.data(), end, out);
        return ec == std::errc() && p == end;
    }
}
// One option of the command line: how it is written, what `--help` says of it, and what it does
// to the options. `value` names the value it takes in the help ("" for a flag); `needs` says
// what is missing when the value is ("a file"). `apply` sets the option from its value (""
// for a flag), or returns false with `error` set.
struct OptionSpec {
    const char* name;
    const char* value;
    const char* needs;
    const char* help;  // lines separated by '\n'
    // A plain function pointer, so the lambdas in the table must capture nothing. In a flag's
    // lambda, `return o.help = true` sets the field and reports success in one step.
    bool (*apply)(Options& o, const std::string& v, std::string& error);
};

// The result is false in every case, so an apply function can fill `error` and fail in a single
// expression.
bool badValue(std::string& error, const std::string& text, const std::string& v) {
    error = text + ", not \"" + v + "\"";
    return false;
}

bool applySize(Options& o, const std::string& v, std::string& error) {
    // In "1280x720" the 'x' is at 4, which gives "1280" and "720"; in "1280x720x2" the second part
    // is "720x2" and fails to parse. The npos test stays first because the substr calls need a
    // real position. A width stored before the height fails is discarded, since parseOptions then
    // returns no options.
    const size_t x = v.find('x');
    if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) ||
        !parseNumber(v.substr(x + 1), o.height) || o.width < 1 || o.height < 1 || o.width > 8192 ||
        o.height > 8192)
        return badValue(error, "--size needs WIDTHxHEIGHT in pixels (1 to 8192 each)", v);
    return true;
}

bool applyOverride(Options& o, const std::string& v, std::string& error) {
    // Asset paths never hold ':', so the first one ends the path.
    const size_t colon = v.find(':');
    // The search starts at the colon, so the first '=' after it ends the field and the value may
    // hold more of them. In "Settings/GameSettings:mobileBuild=true" the colon is at 21 and the
    // '=' at 33, so the field is the 33 - 21 - 1 = 11 characters from 22.
    const size_t equals = v.find('=', colon == std::string::npos ? 0 : colon);
    AssetFieldOverride entry;
    if (colon != std::string::npos && equals != std::string::npos) {
        entry.asset = v.substr(0, colon);
        entry.field = v.substr(colon + 1, equals - colon - 1);
        entry.value = v.substr(equals + 1);
    }
    // A missing separator leaves all three parts empty, so this one test covers it as well as an
    // empty part, such as the field in "A:=1".
    if (entry.asset.empty() || entry.field.empty() || entry.value.empty())
        return badValue(error,
                        "--override needs ASSET:FIELD=VALUE (such as "
                        "Settings/GameSettings:mobileBuild=true)",
                        v);
    // Only the text is kept; Session::startScene parses it again when it registers the override.
    // Parsing it here as well reports bad JSON before a session is set up.
    if (std::string why; !parseJsonSafely(entry.value, why)) {
        error = "--override " + entry.asset + ":" + entry.field + ": the value \"" +
                entry.value.substr(0, 40) + "\" is not JSON (true, 2.5, \"text\"): " + why;
        return false;
    }
    o.overrides.push_back(std::move(entry));
    return true;
}

// --describe-types takes its value after '=' (the option alone is "markdown", findOption says).
constexpr const char* kDescribeTypes = "--describe-types";

// Every option, in the order `--help` lists them.
const OptionSpec kOptions[] = {
    {"--help", "", "", "Show this text and exit.",
     [](Options& o, const std::string&, std::string&) { return o.help = true; }},
    {"--headless", "", "", "Run without a window, with a fixed frame time.",
     [](Options& o, const std::string&, std::string&) { return o.headless = true; }},
    {"--frames", "N", "a number of frames", "Run N frames, then exit (headless default: 600).",
     [](Options& o, const std::string& v, std::string& error) {
         // A good number makes the left side true; otherwise the chain falls through to badValue
         // and its false. Refusing negatives leaves the default -1 to mean that --frames was not
         // given.
         return (parseNumber(v, o.frames) && o.frames >= 0) ||
                badValue(error, "--frames needs a whole number of frames (0 or more)", v);
     }},
    {"--frame-time", "S", "a number of seconds",
     "Seconds of game per headless frame (default 1/60).",
     [](Options& o, const std::string& v, std::string& error) {
         // parseNumber has already refused infinity and nan, so these two comparisons are enough
         // to bound the step.
         return (parseNumber(v, o.frameTime) && o.frameTime > 0 && o.frameTime <= 1) ||
                badValue(error, "--frame-time needs seconds above 0 and at most 1", v);
     }},
    {"--start", "INDEX", "a build index", "Start at this build index instead of 0.",
     [](Options& o, const std::string& v, std::string& error) {
         // The upper end is checked in startScene, where the number of scenes is known.
         return (parseNumber(v, o.start) && o.start >= 0) ||
                badValue(error, "--start needs a build index (0 or more)", v);
     }},
    {"--seed", "N", "a number", "Seed of the random generator (default 24301).",
     [](Options& o, const std::string& v, std::string& error) {
         return parseNumber(v, o.seed) || badValue(error, "--seed needs a whole number", v);
     }},
    {"--data-dir", "DIR", "a folder",
     "Keep saved progress in DIR instead of the user's data folder\n"
     "($XDG_DATA_HOME/rivulet or ~/.local/share/rivulet).",
     [](Options& o, const std::string& v, std::string&) { return o.dataDir = v, true; }},
    {"--input", "FILE", "a file",
     "Replay pointer and key events from FILE (headless; the format\n"
     "is described in docs/input-format.md).",
     [](Options& o, const std::string& v, std::string&) { return o.inputFile = v, true; }},
    {"--record", "FILE", "a file",
     "Write the run's pointer and key events to FILE in the --input\n"
     "format when it ends (the window then steps --frame-time\n"
     "per frame, so the recording replays headless the same).",
     [](Options& o, const std::string& v, std::string&) { return o.recordFile = v, true; }},
    {"--edit", "", "",
     "Start the window in the edit mode (E switches between it and\n"
     "play; see README.md, \"Making a level\").",
     [](Options& o, const std::string&, std::string&) { return o.edit = true; }},
    {"--assets", "DIR", "a folder", "Read the game's content from DIR instead of the bundled one.",
     [](Options& o, const std::string& v, std::string&) { return o.assetDir = v, true; }},
    {"--show-fps", "", "",
     "Show the frame rate in a corner of the screen (the same as\n"
     "--override Settings/GameSettings:showFps=true).",
     [](Options& o, const std::string&, std::string&) {
         // Joins the same list as --override but skips applyOverride's checks: the parts are
         // fixed, and true is valid JSON.
         o.overrides.push_back({"Settings/GameSettings", "showFps", "true"});
         return true;
     }},
    {"--check-assets", "", "",
     "Check every scene, template and settings asset, print each\n"
     "problem on a line of its own, exit non-zero if there is one.",
     [](Options& o, const std::string&, std::string&) { return o.checkAssets = true; }},
    {kDescribeTypes, "", "",
     "Print every component and asset type with its fields, their\n"
     "types and defaults, as Markdown (docs/components.md), and exit;\n"
     "--describe-types=schema prints a JSON Schema of level files.",
     [](Options& o, const std::string& v, std::string& error) {
         // findOption supplies "markdown" for the bare option, so `v` is empty just for
         // "--describe-types=", which is refused below.
         o.describeTypes = v;
         if (o.describeTypes == "markdown" || o.describeTypes == "schema") return true;
         error = "--describe-types prints markdown or schema, not \"" + o.describeTypes + "\"";
         return false;
     }},
    {"--scene", "PATH", "an asset path",
     "Start in the scene at this asset path (such as\n"
     "Scenes/Showroom) instead of the build list's start scene.",
     [](Options& o, const std::string& v, std::string&) { return o.scene = v, true; }},
    {"--screenshot", "FILE", "a file",
     "Headless: draw frame --screenshot-frame of the run with the\n"
     "software renderer (no display needed) into the PNG FILE.",
     [](Options& o, const std::string& v, std::string&) { return o.screenshot = v, true; }},
    {"--screenshot-frame", "N", "a frame number",
     "The frame to draw (default 1); the run ends after it unless\n"
     "--frames asks for more.",
     [](Options& o, const std::string& v, std::string& error) {
         // Frames count from 1, as in runScreenshot's loop, so 0 would name a frame that the loop
         // never reaches.
         return (parseNumber(v, o.screenshotFrame) && o.screenshotFrame >= 1) ||
                badValue(error, "--screenshot-frame needs a frame number (1 or more)", v);
     }},
    {"--size", "WxH", "a size such as 1280x720",
     "Size of the window or screenshot (default 1280x720).", applySize},
    {"--threads", "N", "a number of threads",
     "Threads the water is simulated on, the game's own included\n"
     "(default 0: one a core; the results are the same on any\n"
     "number).",
     [](Options& o, const std::string& v, std::string& error) {
         // 0 is stored as it is; the session turns it into a real count through
         // WorkerPool::resolveThreads.
         return (parseNumber(v, o.threads) && o.threads >= 0 && o.threads <= 256) ||
                badValue(error, "--threads needs a number of threads from 0 (one a core) to 256",
                         v);
     }},
    {"--override", "ASSET:FIELD=VALUE", "ASSET:FIELD=VALUE",
     "Replace a field of a settings asset when it loads, VALUE in\n"
     "JSON (e.g. Settings/GameSettings:mobileBuild=true for the\n"
     "phone set-up). May be given more than once.",
     applyOverride},
};

// The option `arg` names ("-h" is --help; "--describe-types=X" is --describe-types), with the
// value that comes with it after '='; nullptr for an unknown option.
const OptionSpec* findOption(const std::string& arg, std::string& inlineValue) {
    const std::string name = arg == "-h" ? "--help" : arg;
    const std::string describePrefix = std::string(kDescribeTypes) + "=";
    for (const OptionSpec& option : kOptions) {
        // option.name is a char pointer, and the string_view makes this a comparison of text
        // rather than of addresses.
        const bool describes = option.name == std::string_view(kDescribeTypes);
        if (name == option.name) {
            // This row has an empty `value`, so parseOptions does not read the next argument, and
            // the string set here is what reaches apply.
            if (describes) inlineValue = "markdown";
            return &option;
        }
        // rfind from position 0 can match at the very start only, which makes it a prefix test. No
        // other option takes the '=' form: "--frames=5" is reported as unknown.
        if (describes && name.rfind(describePrefix, 0) == 0) {
            inlineValue = name.substr(describePrefix.size());
            return &option;
        }
    }
    return nullptr;
}

// The help lines of one option: its name and value, then its text in a column of its own.
std::string optionHelp(const OptionSpec& option) {
    constexpr size_t kColumn = 21;
    const std::string indent(2 + kColumn, ' ');
    std::string label = option.name;
    if (*option.value) label += std::string(" ") + option.value;
    std::string out = "  " + label;
    // A shorter label is padded: "--frames N" has 10 characters and gets 11 spaces. From 21
    // characters on, as with the 28 of "--override ASSET:FIELD=VALUE", the text starts on the next
    // line, so label and text cannot run together.
    out += label.size() < kColumn ? std::string(kColumn - label.size(), ' ') : "\n" + indent;
    for (const char* c = option.help; *c; ++c)
        out += *c == '\n' ? "\n" + indent : std::string(1, *c);
    return out + "\n";
}

}  // namespace

std::string usageText() {
    std::string text =
        "Usage: rivulet [options]\n"
        "\n"
        "Plays Rivulet from the loading scene.\n"
        "\n"
        "Options:\n";
    for (const OptionSpec& option : kOptions)
        text += optionHelp(option);
    return text +
           "\n"
           "Without --headless the game opens a window (F11: full screen). With no display it\n"
           "says so and exits; --headless runs without one.\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // Options apply from left to right: a repeated one replaces the earlier value, while overrides
    // add up. --help does not end the loop, so a mistake after it is still an error.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        const OptionSpec* option = findOption(a, value);
        if (!option) {
            error = "unknown option \"" + a + "\" (see rivulet --help)";
            return std::nullopt;
        }
        // The next argument is taken whatever it looks like, so in "--start -1" the -1 reaches the
        // range check instead of being looked up as an option.
        if (*option->value) {
            if (i + 1 >= args.size()) {
                error = a + " needs " + option->needs;
                return std::nullopt;
            }
            value = args[++i];
        }
        if (!option->apply(o, value, error)) return std::nullopt;
    }
    // Tested after the loop so that the two options may come in either order. runProgram relies on
    // this when it picks runScreenshot without looking at `headless`.
    if (!o.screenshot.empty() && !o.headless) {
        error = "--screenshot needs --headless";
        return std::nullopt;
    }
    return o;
}

}  // namespace rv
