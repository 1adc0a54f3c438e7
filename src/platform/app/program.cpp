/*
 * Decides what one run of the program does and returns its exit code. The platform's types are
 * registered first, because the type reference is printed from that registry. Then the command
 * line is parsed and the first matching mode wins: help, type reference, asset check, screenshot,
 * window, headless run. The last three hand the options to their own front end.
 */
#include "platform/app/program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/media_check.h"
#include "platform/app/options.h"
#include "platform/app/screenshot.h"
#include "platform/app/session.h"
#include "platform/app/window_front_end.h"
#include "platform/assets/build_list.h"
#include "platform/assets/type_reference.h"
#include "platform/base/log.h"
#include "platform/scene/reflection.h"
#include "platform/types/platform_types.h"

namespace rv {

int runProgram(int argc, char** argv) {
    // The platform's own types; the game registers its own (and may register these again).
    registerPlatformTypes(TypeRegistry::global());
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "rivulet: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options->describeTypes == "markdown") {
        std::fputs(typeReferenceMarkdown(TypeRegistry::global()).c_str(), stdout);
        return 0;
    }
    if (options->describeTypes == "schema") {
        std::printf("%s\n", sceneFileSchema(TypeRegistry::global()).dump(2).c_str());
        return 0;
    }
    if (options->checkAssets) {
        const std::string folder = Session::findAssetFolder(options->assetDir);
        Log::setEcho(false);
        auto problems = checkContent(folder);
        // These join the content problems in one list, so the printed count and the exit code
        // cover both checks.
        for (ContentProblem& p : checkFontsAndPictures(folder))
            problems.push_back(std::move(p));
        for (const ContentProblem& p : problems)
            std::printf("%s\n", p.text().c_str());
        if (problems.empty())
            std::printf("All content in %s is fine.\n", folder.c_str());
        else
            std::printf("%zu problem%s found.\n", problems.size(), problems.size() == 1 ? "" : "s");
        return problems.empty() ? 0 : 1;
    }
    // Has to come before the headless test: a screenshot requires --headless, so in the other
    // order the run would go to runHeadless and draw nothing.
    if (!options->screenshot.empty()) return runScreenshot(*options);
    if (!options->headless) return runWindow(*options);
    return runHeadless(*options);
}

}  // namespace rv
