/*
 * Turns pointer and key events into held state, which lasts until a release, and flags for what
 * changed, which last until endFrame. Events set the flags as they arrive, and endFrame clears
 * them without touching what is held or the pointer's position. One table serves key names in both
 * directions.
 */
#include "platform/input/input.h"

#include <array>
#include <cctype>
#include <string>

namespace rv {
namespace {
struct KeyEntry {
    Key key;
    const char* name;
};
constexpr std::array<KeyEntry, 46> kKeys{{
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Space, "Space"},
    {Key::Enter, "Enter"},
    {Key::Escape, "Escape"},
    {Key::F11, "F11"},
    {Key::A, "A"},
    {Key::B, "B"},
    {Key::C, "C"},
    {Key::D, "D"},
    {Key::E, "E"},
    {Key::F, "F"},
    {Key::G, "G"},
    {Key::H, "H"},
    {Key::I, "I"},
    {Key::J, "J"},
    {Key::K, "K"},
    {Key::L, "L"},
    {Key::M, "M"},
    {Key::N, "N"},
    {Key::O, "O"},
    {Key::P, "P"},
    {Key::Q, "Q"},
    {Key::R, "R"},
    {Key::S, "S"},
    {Key::T, "T"},
    {Key::U, "U"},
    {Key::V, "V"},
    {Key::W, "W"},
    {Key::X, "X"},
    {Key::Y, "Y"},
    {Key::Z, "Z"},
    {Key::Num0, "0"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
    {Key::Num5, "5"},
    {Key::Num6, "6"},
    {Key::Num7, "7"},
    {Key::Num8, "8"},
    {Key::Num9, "9"},
    {Key::Unknown, "Unknown"},
    {Key::Unknown, "Unknown"},
}};

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, so each char is made unsigned
    // first.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

Key keyFromName(std::string_view name) {
    for (const KeyEntry& e : kKeys)
        if (e.key != Key::Unknown && sameName(name, e.name)) return e.key;
    return Key::Unknown;
}

const char* keyName(Key key) {
    for (const KeyEntry& e : kKeys)
        if (e.key == key) return e.name;
    return "Unknown";
}

void Input::pointerPress(Vec2 position) {
    position_ = position;
    // A press while already held raises no new flag. Press and release before one endFrame leave
    // down_ and up_ both set, with held_ false.
    if (!held_) down_ = true;
    held_ = true;
}

void Input::pointerMove(Vec2 position) {
    position_ = position;
}

void Input::pointerRelease(Vec2 position) {
    position_ = position;
    if (held_) up_ = true;
    held_ = false;
}

void Input::keyPress(Key key) {
    if (key == Key::Unknown) return;
    // Tested before the insert below, so repeated presses of a held key count as down only once.
    if (!keysHeld_.count(static_cast<int>(key))) keysDown_.insert(static_cast<int>(key));
    keysHeld_.insert(static_cast<int>(key));
}

void Input::keyRelease(Key key) {
    // keysDown_ stays, so a key tapped within one frame still reads as down until endFrame.
    keysHeld_.erase(static_cast<int>(key));
}

void Input::endFrame() {
    down_ = false;
    up_ = false;
    keysDown_.clear();
}

}  // namespace rv
