// The program's drawing front ends as a player or a script starts them: a headless screenshot
// of the showroom, the window's refusal without a display, and their command-line options.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "platform/app/options.h"
#include "support/fresh_folder.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

using rv::test::ProgramRun;

// Runs the game from a command line and judges it by exit code, printed output and the picture it
// writes; the option tests instead call the parser directly, with no game started. Each run gets a
// scratch folder as its data directory, removed once the checks are done. The screenshot test
// decodes the PNG and sorts its pixels into rough colour groups, so it notices an empty or wrongly
// coloured picture without comparing it to a stored image.
ProgramRun run(const std::string& prefix, const std::string& args) {
    return rv::test::runGame(args, prefix);
}

fs::path scratch(const std::string& name) {
    return rv::test::freshFolder("rivulet-front-end-" + name);
}

TEST(ScreenshotTest, TheShowroomIsDrawnHeadlessIntoAPng) {
    const fs::path dir = scratch("screenshot");
    const fs::path png = dir / "showroom.png";
    // All arguments travel as one string, so the paths are quoted to stay whole if the temporary
    // folder's name holds a space.
    const ProgramRun r =
        run("", "--headless --scene Scenes/Showroom --screenshot '" + png.string() +
                    "' --screenshot-frame 3 --size 160x90 --data-dir '" + dir.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Screenshot of frame 3"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("warning"), std::string::npos) << r.output;

    int w = 0, h = 0, channels = 0;
    // The last argument asks stb_image for four channels whatever the file holds, so pixel i
    // starts at byte i * 4; `channels` receives the file's own count.
    stbi_uc* px = stbi_load(png.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 90);
    // The showroom's sky, its green ground below, and something else (meshes, labels) drawn.
    int sky = 0, ground = 0, other = 0;
    for (int i = 0; i < w * h; ++i) {
        const int r8 = px[i * 4], g8 = px[i * 4 + 1], b8 = px[i * 4 + 2];
        // Sky must match within 5 levels per channel, while ground only needs green to lead red
        // and blue by more than 30, which leaves room for shading.
        if (std::abs(r8 - 140) < 6 && std::abs(g8 - 199) < 6 && std::abs(b8 - 237) < 6)
            ++sky;
        else if (g8 > r8 + 30 && g8 > b8 + 30)
            ++ground;
        else
            ++other;
    }
    stbi_image_free(px);
    // Of 160 x 90 = 14400 pixels, more than 4800 must be sky, and ground and the rest need more
    // than 720 each.
    EXPECT_GT(sky, w * h / 3);
    EXPECT_GT(ground, w * h / 20);
    EXPECT_GT(other, w * h / 20);
    fs::remove_all(dir);
}

TEST(WindowTest, WithoutADisplayItSaysSoOnOneLineAndFails) {
    const fs::path dir = scratch("window");
    // The variables are unset for this run alone, so the test behaves the same on a desktop, where
    // a display would let the window open.
    const ProgramRun r = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
                             "--frames 1 --data-dir '" + dir.string() + "'");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    fs::remove_all(dir);
}

TEST(FrontEndOptionsTest, ScreenshotSceneAndSizeAreRead) {
    std::string error;
    auto o = rv::parseOptions({"--headless", "--scene", "Scenes/Showroom", "--screenshot", "a.png",
                               "--screenshot-frame", "30", "--size", "320x200"},
                              error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scene, "Scenes/Showroom");
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->screenshotFrame, 30);
    EXPECT_EQ(o->width, 320);
    EXPECT_EQ(o->height, 200);
    const std::string help = rv::usageText();
    for (const char* option : {"--scene", "--screenshot", "--screenshot-frame", "--size"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(FrontEndOptionsTest, BadValuesAreRefusedWithTheReason) {
    // Both malformed sizes and a well-formed one with zero width are refused; the last case ends
    // before the option's value.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--headless", "--size", "320"}, "--size needs WIDTHxHEIGHT"},
        {{"--headless", "--size", "0x200"}, "--size needs WIDTHxHEIGHT"},
        {{"--headless", "--size", "axb"}, "--size needs WIDTHxHEIGHT"},
        {{"--headless", "--screenshot", "a.png", "--screenshot-frame", "0"},
         "--screenshot-frame needs a frame number"},
        {{"--screenshot", "a.png"}, "--screenshot needs --headless"},
        {{"--scene"}, "--scene needs an asset path"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(rv::parseOptions(args, error)) << message;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

}  // namespace
