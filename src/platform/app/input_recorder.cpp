/*
 * Collects events in the order they arrive and turns them into replayable text on request. Each
 * line comes from InputScript::formatEvent(), so the writer and the parser share one format. The
 * header lines start with '#', which the parser skips.
 */
#include "platform/app/input_recorder.h"

#include <cstdio>

#include "platform/app/options.h"
#include "platform/store/atomic_write.h"

namespace rv {

// Only the fields that matter to a pointer event are filled in; the key stays Unknown.
void InputRecorder::pointer(InputEvent::Kind kind, long frame, Vec2 position) {
    InputEvent e;
    e.kind = kind;
    e.frame = frame;
    e.position = position;
    events_.push_back(e);
}

void InputRecorder::key(InputEvent::Kind kind, long frame, Key key) {
    InputEvent e;
    e.kind = kind;
    e.frame = frame;
    e.key = key;
    events_.push_back(e);
}

std::string InputRecorder::text() const {
    std::string out = "# Recorded by rivulet --record: " + std::to_string(events_.size()) +
                      " events over " + std::to_string(frames_) + " frames. To replay it:\n";
    out += "# " + replay_ + " --frames " + std::to_string(frames_) + "\n";
    for (const InputEvent& e : events_)
        out += InputScript::formatEvent(e) + "\n";
    return out;
}

bool InputRecorder::save(const std::string& file, std::string& error) const {
    std::string problem;
    if (writeFileAtomically(file, text(), problem)) return true;
    // `error` is written on failure only, and names the option and the file ahead of the cause.
    error = "--record " + file + ": " + problem;
    return false;
}

std::string replayCommand(const Options& options) {
    std::string c = "rivulet --headless";
    // A named scene takes precedence over a start number, so at most one of the two is written.
    if (!options.scene.empty())
        c += " --scene " + options.scene;
    else if (options.start != 0)
        c += " --start " + std::to_string(options.start);
    c += " --size " + std::to_string(options.width) + "x" + std::to_string(options.height);
    // Seed and frame time are written only when they differ from a default Options, which keeps
    // the usual command short.
    if (options.seed != Options().seed) c += " --seed " + std::to_string(options.seed);
    char frameTime[32];
    if (options.frameTime != Options().frameTime) {
        // Nine significant digits are enough to read any float back to the same value.
        std::snprintf(frameTime, sizeof frameTime, "%.9g", static_cast<double>(options.frameTime));
        c += std::string(" --frame-time ") + frameTime;
    }
    for (const AssetFieldOverride& o : options.overrides)
        c += " --override '" + o.asset + ":" + o.field + "=" + o.value + "'";
    return c + " --input FILE";
}

}  // namespace rv
