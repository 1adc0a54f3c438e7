// The command line and the recorded-input format.
#include <gtest/gtest.h>

#include "platform/app/input_script.h"
#include "platform/app/options.h"

namespace {

// --headless and --edit stand alone, while each of the other options here takes the argument after
// it. Mixing the two kinds shows that a flag does not swallow the option that follows.
TEST(OptionsTest, ReadsEveryOption) {
    std::string error;
    const auto o = rv::parseOptions(
        {"--headless", "--frames", "120", "--frame-time", "0.02", "--start", "2", "--seed", "7",
         "--data-dir", "d", "--input", "i.txt", "--assets", "a", "--edit", "--threads", "3"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->edit);
    EXPECT_EQ(o->frames, 120);
    // 0.02 has no exact binary form, so the comparison allows for float rounding.
    EXPECT_FLOAT_EQ(o->frameTime, 0.02f);
    EXPECT_EQ(o->start, 2);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->inputFile, "i.txt");
    EXPECT_EQ(o->assetDir, "a");
    EXPECT_EQ(o->threads, 3);
    // An empty command line is valid, so the result is read without a check.
    EXPECT_EQ(rv::parseOptions({}, error)->threads, 0);  // one a core
}

TEST(OptionsTest, BadCommandLinesSayWhatIsWrong) {
    // Each expected text is searched for inside the message, so an entry may give just its
    // beginning. "12x" starts with a valid number and must fail for what follows it. "nan" is
    // there because every ordering comparison with it is false, so a plain "not above 0" test
    // written as <= 0 would let it through. -1 and 257 lie just outside the two ends of 0 to 256.
    // The --override cases leave out one part at a time: colon, equals sign, asset, field, value.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--frames", "-3"}, "--frames needs a whole number"},
        {{"--frames", "12x"}, "--frames needs a whole number"},
        {{"--frame-time", "0"}, "--frame-time needs seconds above 0"},
        {{"--frame-time", "nan"}, "--frame-time needs seconds above 0"},
        {{"--start", "one"}, "--start needs a build index"},
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--threads"}, "--threads needs a number of threads"},
        {{"--threads", "-1"}, "--threads needs a number of threads from 0 (one a core) to 256"},
        {{"--threads", "257"}, "--threads needs a number of threads from 0"},
        {{"--threads", "two"}, "--threads needs a number of threads from 0"},
        {{"--override"}, "--override needs ASSET:FIELD=VALUE"},
        {{"--override", "Settings/GameSettings=true"}, "--override needs ASSET:FIELD=VALUE"},
        {{"--override", "Settings/GameSettings:mobileBuild"}, "--override needs ASSET:FIELD"},
        {{"--override", ":mobileBuild=true"}, "--override needs ASSET:FIELD=VALUE"},
        {{"--override", "Settings/GameSettings:=true"}, "--override needs ASSET:FIELD=VALUE"},
        {{"--override", "Settings/GameSettings:mobileBuild="}, "--override needs ASSET:FIELD"},
        {{"--override", "Settings/GameSettings:mobileBuild=yes"},
         "--override Settings/GameSettings:mobileBuild: the value \"yes\" is not JSON"},
    };
    for (const auto& [args, expected] : cases) {
        // A new string for each case, so a message left from an earlier case cannot satisfy a
        // later one.
        std::string error;
        EXPECT_FALSE(rv::parseOptions(args, error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

TEST(OptionsTest, OverridesKeepTheirOrderAndSplitAtTheFirstColonAndEquals) {
    std::string error;
    // The second value holds both separators. In Settings/A:label="x=y:z" the first colon ends the
    // asset and the first equals sign ends the field, and the later ones stay in the value.
    const auto o = rv::parseOptions({"--override", "Settings/GameSettings:mobileBuild=true",
                                     "--override", "Settings/A:label=\"x=y:z\""},
                                    error);
    ASSERT_TRUE(o) << error;
    ASSERT_EQ(o->overrides.size(), 2u);
    EXPECT_EQ(o->overrides[0].asset, "Settings/GameSettings");
    EXPECT_EQ(o->overrides[0].field, "mobileBuild");
    EXPECT_EQ(o->overrides[0].value, "true");
    EXPECT_EQ(o->overrides[1].asset, "Settings/A");
    EXPECT_EQ(o->overrides[1].field, "label");
    // The value is kept as JSON text, so its quotes are still there.
    EXPECT_EQ(o->overrides[1].value, "\"x=y:z\"");
}

TEST(OptionsTest, HelpNamesEveryOption) {
    const std::string help = rv::usageText();
    // This list is kept by hand: a new option is covered only once it is added here too.
    for (const char* option : {"--help", "--headless", "--frames", "--frame-time", "--start",
                               "--seed", "--data-dir", "--input", "--assets", "--check-assets",
                               "--override", "--show-fps", "--edit", "--threads"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(InputScriptTest, EventsReachTheInputOnTheirFrame) {
    std::string error;
    // The script also holds a comment line, a comment after an event and a blank line, none of
    // which may become an event or an error.
    const auto script = rv::InputScript::parse(
        "# a drag\n"
        "3 down 100 200\n"
        "4 move 150 210   # moving\n"
        "\n"
        "5 up 160 220\n"
        "5 key space\n",
        error);
    ASSERT_TRUE(script) << error;
    rv::Input input;
    // Frame 2 comes before the first event, so the input must stay untouched.
    script->apply(2, input);
    EXPECT_FALSE(input.pointerHeld());
    script->apply(3, input);
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.pointerPosition(), rv::Vec2(100, 200));
    // Down, up and a key press last one frame, while the hold and the position carry on. endFrame
    // marks that boundary, so in frame 4 the pointer is held but no longer newly down.
    input.endFrame();
    script->apply(4, input);
    EXPECT_FALSE(input.pointerDown());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), rv::Vec2(150, 210));
    input.endFrame();
    // Both events of frame 5 arrive in this one call, and the release ends the hold at once,
    // without waiting for endFrame.
    script->apply(5, input);
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_TRUE(input.keyDown(rv::Key::Space));
    input.endFrame();
    EXPECT_FALSE(input.keyDown(rv::Key::Space));
}

TEST(InputScriptTest, BadLinesNameTheirLine) {
    // The first case puts a good line before the bad one, to show that the number in the message
    // counts lines. The last two position cases have one coordinate too few and one too many.
    const std::pair<const char*, const char*> cases[] = {
        {"1 down 1 2\nten down 1 2\n", "line 2: a frame number"},
        {"0 down 1 2\n", "line 1: a frame number (1 or more)"},
        {"3 jump\n", "line 1: unknown event \"jump\""},
        {"3 down 5\n", "line 1: down needs a screen position"},
        {"3 key Hyper\n", "line 1: unknown key \"Hyper\""},
        {"3 up 1 2 3\n", "line 1: unexpected \"3\""},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(rv::InputScript::parse(text, error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace
