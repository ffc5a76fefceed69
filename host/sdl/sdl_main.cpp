// The entry point of the Linux programs: the game's own entry does the rest.
#include "game/game.h"

int main(int argc, char** argv) {
    return game_main(argc, argv);
}
