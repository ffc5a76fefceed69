// The composition of every frame's picture into the game's render list, in the
// order the frame loop calls it: clear, tunnel, logo, board, marker, texts.
#pragma once

constexpr int CREDIT_LINE_COUNT = 3;
constexpr int TEXT_BUFFER_SIZE = 64;

// Shown one at a time on the title screen: the maker, a handle, a donation page.
extern const char* const credit_lines[CREDIT_LINE_COUNT];

// The clear colour, white on a flash frame, and the marker colour to go with it.
void scene_clear();
// 70 streaks on a spiral, drifting inwards with time and the board's turn.
void scene_tunnel();
// The bobbing five-letter title logo, while the intro has not completed.
void scene_logo();
// Two bands per track cell; each hole is handed to hit_test.
void scene_board();
// The player's marker on the latched lane and the hint on the target lane.
void scene_marker();
// In-run or title texts, then the frame rate.
void scene_texts();

// Which credit line the title shows at tick `now`: a new one every 4 s.
int scene_credit_index(int now);
