// The process-wide game state, holding its program-start values.
#include "game/game_state.h"

GameState game;
FrameRateMeter fps_meter;
RenderList* game_list = nullptr;
