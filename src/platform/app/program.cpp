#include "platform/app/program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/app/options.h"
#include "platform/app/session.h"
#include "platform/assets/build_list.h"
#include "platform/base/log.h"

namespace rv {

int runProgram(int argc, char** argv) {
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
    if (options->checkAssets) {
        const std::string folder = Session::findAssetFolder(options->assetDir);
        Log::setEcho(false);
        const auto problems = checkContent(folder);
        for (const ContentProblem& p : problems)
            std::printf("%s\n", p.text().c_str());
        if (problems.empty())
            std::printf("All content in %s is fine.\n", folder.c_str());
        else
            std::printf("%zu problem%s found.\n", problems.size(), problems.size() == 1 ? "" : "s");
        return problems.empty() ? 0 : 1;
    }
    if (!options->headless) {
        std::fprintf(stderr,
                     "rivulet: this build has no window front end yet; running headless instead "
                     "(see --help)\n");
    }
    return runHeadless(*options);
}

}  // namespace rv
