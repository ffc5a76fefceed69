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

// How the texts fit the window: a factor on every text's size (1 for windows
// between 4:3 and 16:9), and in windows wider than 16:9 the title's lines moved
// clear of the logo.
struct SceneTextFit {
    float size;            // times each text's own size
    bool wide;             // wider than 16:9: the places below apply
    float top_offset;      // the top line's margin, in its heights (1 in the band)
    float credit_anchor;   // the credit line's vertical anchor (0.6 in the band)
    float score_anchor;    // the score lines' vertical anchor (0.75 in the band)
};
SceneTextFit scene_text_fit();
// The title's places in a wide window, from the texts it will show.
void scene_fit_title(SceneTextFit* fit, const char* credit, const char* score, const char* version);
