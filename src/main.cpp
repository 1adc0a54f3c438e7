#include "editor/edit_mode.h"
#include "game/game_types.h"
#include "platform/app/program.h"
#include "platform/app/session.h"
#include "platform/scene/reflection.h"

int main(int argc, char** argv) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    // The window's edit mode (a headless run plays only what its input file says).
    rv::Session::setStartHook([](rv::Session& session, const rv::Options& options) {
        if (!options.headless) EditMode::attach(session, options.edit);
    });
    return rv::runProgram(argc, argv);
}
