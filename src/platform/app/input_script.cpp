/*
 * Converts between event text and a frame-sorted list, and feeds that list to the input one frame
 * at a time. load() reads a file and passes its text to parse(), which checks every line and sorts
 * the result. eventsOf() relies on that sorting for its binary search, and apply() plays back what
 * it returns. formatEvent() is the way back from an event to a line.
 */
#include "platform/app/input_script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/number_text.h"

namespace rv {

// Stops at the first bad line and returns no partial script. An empty text, or one with only
// comments, is valid and gives a script without events.
std::optional<InputScript> InputScript::parse(const std::string& text, std::string& error) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        // The comment is cut off before the words are split, so "120 key Right # turn" reads as
        // three words.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string frameText, kind;
        if (!(words >> frameText)) continue;  // blank
        // Returns nullopt so that a caller can set the message and leave in one statement; the
        // line number counts blank and comment lines too.
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return std::nullopt;
        };
        InputEvent e;
        try {
            size_t used = 0;
            e.frame = std::stol(frameText, &used);
            // std::stol stops at the first character that is not a digit: "12x" yields 12 with
            // `used` at 2 of 3 characters, and is refused here.
            if (used != frameText.size() || e.frame < 1)
                return fail("a frame number (1 or more) comes first, not \"" + frameText + "\"");
        } catch (...) {
            // std::stol throws when there is no number at all or when it does not fit a long; both
            // get the same message as a bad number.
            return fail("a frame number (1 or more) comes first, not \"" + frameText + "\"");
        }
        if (!(words >> kind))
            return fail("an event (down, move, up, key, keyup) follows the frame");
        if (kind == "down" || kind == "move" || kind == "up") {
            e.kind = kind == "down"   ? InputEvent::Kind::Down
                     : kind == "move" ? InputEvent::Kind::Move
                                      : InputEvent::Kind::Up;
            // Fails if either coordinate is missing or is not a number, so "120 down 640" is an
            // error.
            if (!(words >> e.position.x >> e.position.y))
                return fail(kind + " needs a screen position: X Y");
        } else if (kind == "key" || kind == "keyup") {
            e.kind = kind == "key" ? InputEvent::Kind::Key : InputEvent::Kind::KeyUp;
            std::string name;
            if (!(words >> name)) return fail(kind + " needs a key name");
            e.key = keyFromName(name);
            if (e.key == Key::Unknown) return fail("unknown key \"" + name + "\"");
        } else {
            return fail("unknown event \"" + kind + "\" (down, move, up, key, keyup)");
        }
        std::string extra;
        // Leftover words are refused rather than ignored, so a line such as "120 up 700 380 5"
        // does not pass unnoticed.
        if (words >> extra) return fail("unexpected \"" + extra + "\" at the end of the line");
        script.events_.push_back(e);
    }
    // Lines may come in any frame order. The sort must be stable, because a press and a release on
    // the same frame have to keep their file order.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& file, std::string& error) {
    std::error_code ec;
    // Checked first because on some platforms a folder opens as a stream without an error and
    // would then read as an empty script.
    if (std::filesystem::is_directory(file, ec)) {
        error = file + ": is a folder, not an input file";
        return std::nullopt;
    }
    // Binary mode leaves line ends untouched; the '\r' of a Windows line end is white space to the
    // word reader in parse().
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be opened";
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto s = parse(ss.str(), error);
    if (!s) error = file + ": " + error;
    return s;
}

// Writes a single line without a line end, using the same words parse() accepts; the caller adds
// the '\n'.
std::string InputScript::formatEvent(const InputEvent& e) {
    std::string line = std::to_string(e.frame);
    switch (e.kind) {
        case InputEvent::Kind::Down:
        case InputEvent::Kind::Move:
        case InputEvent::Kind::Up:
            line += e.kind == InputEvent::Kind::Down   ? " down "
                    : e.kind == InputEvent::Kind::Move ? " move "
                                                       : " up ";
            line += shortestText(e.position.x) + " " + shortestText(e.position.y);
            break;
        case InputEvent::Kind::Key:
        case InputEvent::Kind::KeyUp:
            line += e.kind == InputEvent::Kind::Key ? " key " : " keyup ";
            line += keyName(e.key);
            break;
    }
    return line;
}

// Finds the first event of the frame by binary search, then walks to the end of its run. With
// events on frames 5, 7, 7 and 9, frame 7 gives the two in the middle and frame 8 an empty span.
// The span points into the script's own list, so it must not outlive the script.
std::span<const InputEvent> InputScript::eventsOf(long frame) const {
    const auto byFrame = [](const InputEvent& e, long f) { return e.frame < f; };
    const auto first = std::lower_bound(events_.begin(), events_.end(), frame, byFrame);
    auto last = first;
    while (last != events_.end() && last->frame == frame)
        ++last;
    return {events_.data() + (first - events_.begin()), static_cast<size_t>(last - first)};
}

// Calls the input in file order, so several events on one frame arrive as they were written; a
// frame without events does nothing.
void InputScript::apply(long frame, Input& input) const {
    for (const InputEvent& e : eventsOf(frame)) {
        switch (e.kind) {
            case InputEvent::Kind::Down:
                input.pointerPress(e.position);
                break;
            case InputEvent::Kind::Move:
                input.pointerMove(e.position);
                break;
            case InputEvent::Kind::Up:
                input.pointerRelease(e.position);
                break;
            case InputEvent::Kind::Key:
                // A tap: down this frame, not held afterwards.
                input.keyPress(e.key);
                input.keyRelease(e.key);
                break;
            case InputEvent::Kind::KeyUp:
                input.keyRelease(e.key);
                break;
        }
    }
}

}  // namespace rv
