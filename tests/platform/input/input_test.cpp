// The input the game reads: went-down and went-up flags that last one frame, held states that
// last until released, and key names as content and replay files write them.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// Feeds rv::Input press, move, release and endFrame calls by hand and checks the flags it reports
// after them. Events change the state at once, while endFrame clears the down and up flags and
// leaves held alone, so the order of events and endFrame calls is what the first three tests are
// about. The last two cover reading key names back into keys and the fallback of the point scale.
struct PointerState {
    bool down, held, up;
};

void expectPointer(const rv::Input& input, PointerState s) {
    EXPECT_EQ(input.pointerDown(), s.down);
    EXPECT_EQ(input.pointerHeld(), s.held);
    EXPECT_EQ(input.pointerUp(), s.up);
}

TEST(InputTest, APressIsDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
    rv::Input input;
    input.pointerPress({10, 20});
    expectPointer(input, {true, true, false});
    input.endFrame();
    expectPointer(input, {false, true, false});
    // Pressing again while held (a second finger, a repeated event) is not a new press.
    input.pointerPress({11, 21});
    expectPointer(input, {false, true, false});
    input.pointerMove({30, 40});
    EXPECT_EQ(input.pointerPosition(), rv::Vec2(30, 40));
    input.pointerRelease({31, 41});
    expectPointer(input, {false, false, true});
    EXPECT_EQ(input.pointerPosition(), rv::Vec2(31, 41));
    input.endFrame();
    expectPointer(input, {false, false, false});
    // A release with nothing held is no release.
    input.pointerRelease({0, 0});
    expectPointer(input, {false, false, false});
}

TEST(InputTest, ATapWithinOneFrameIsBothDownAndUp) {
    rv::Input input;
    input.pointerPress({5, 5});
    input.pointerRelease({5, 5});
    // Held is already false because the release came, yet down survives until endFrame. Code that
    // polls once per frame therefore still sees a tap that began and ended between two polls.
    expectPointer(input, {true, false, true});
    input.endFrame();
    expectPointer(input, {false, false, false});
}

TEST(InputTest, KeysAreDownOnTheirFirstFrameAndHeldUntilReleased) {
    rv::Input input;
    input.keyPress(rv::Key::Space);
    EXPECT_TRUE(input.keyDown(rv::Key::Space));
    EXPECT_TRUE(input.keyHeld(rv::Key::Space));
    EXPECT_FALSE(input.keyHeld(rv::Key::R));
    input.endFrame();
    input.keyPress(rv::Key::Space);  // the key repeating
    EXPECT_FALSE(input.keyDown(rv::Key::Space));
    EXPECT_TRUE(input.keyHeld(rv::Key::Space));
    input.keyRelease(rv::Key::Space);
    EXPECT_FALSE(input.keyHeld(rv::Key::Space));
    // keyFromName answers Unknown for a name it can't place, so this key must never read as
    // pressed, even when a press for it arrives.
    input.keyPress(rv::Key::Unknown);
    EXPECT_FALSE(input.keyDown(rv::Key::Unknown));
    EXPECT_FALSE(input.keyHeld(rv::Key::Unknown));
}

TEST(InputTest, KeyNamesReadBackInAnyCaseAndUnknownNamesAreNoKey) {
    for (rv::Key key : {rv::Key::Left, rv::Key::Space, rv::Key::F11, rv::Key::A, rv::Key::Z,
                        rv::Key::Num0, rv::Key::Num9}) {
        const std::string name = rv::keyName(key);
        SCOPED_TRACE(name);
        EXPECT_EQ(rv::keyFromName(name), key);
        std::string lower = name;
        // std::tolower is undefined for negative values other than EOF, and plain char may be
        // signed, hence the cast to unsigned char first.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(rv::keyFromName(lower), key);
    }
    // Near misses such as "AA" must give Unknown rather than the closest key. "Unknown" itself
    // reads back as Unknown, so the two functions agree on that name as well.
    for (const char* name : {"", "Unknown", "Spacebar", "F12", "AA"})
        EXPECT_EQ(rv::keyFromName(name), rv::Key::Unknown) << name;
    EXPECT_STREQ(rv::keyName(rv::Key::Unknown), "Unknown");
}

TEST(InputTest, APointScaleThatIsNotPositiveIsOne) {
    rv::Input input;
    input.setPointScale(2.5f);
    EXPECT_EQ(input.pointScale(), 2.5f);
    for (float bad : {0.0f, -2.0f}) {
        // A bad value resets the scale instead of keeping the previous one: 0 arrives while the
        // scale is 2.5, and the result is 1.
        input.setPointScale(bad);
        EXPECT_EQ(input.pointScale(), 1.0f);
    }
}

}  // namespace
