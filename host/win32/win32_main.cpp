// The process entry of the Windows programs: straight into the game.

#include "game/game.h"

int main(int argc, char** argv) {
    return game_main(argc, argv);
}
