#include "game/game_types.h"
#include "platform/app/program.h"
#include "platform/scene/reflection.h"

int main(int argc, char** argv) {
    Game::RegisterTypes(rv::TypeRegistry::global());
    return rv::runProgram(argc, argv);
}
