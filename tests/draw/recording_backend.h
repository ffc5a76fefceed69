// The draw tests' own back-end: it records the viewport calls and, on flush,
// what the frame held, then frees and empties the list as a real back-end must.
#pragma once

#include <vector>

#include "draw/render_list.h"

struct RecordedViewport {
    RenderList* list;
    int width;
    int height;
};

struct RecordedFrame {
    float clear_color[4];
    std::vector<ColoredTriangle> triangles;
    std::vector<TextImage> images;  // pixels are null: the blocks were freed
};

extern std::vector<RecordedViewport> recorded_viewports;
extern std::vector<RecordedFrame> recorded_frames;

// Forgets everything recorded so far.
void recording_reset();
