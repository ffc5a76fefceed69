// The recording back-end, a table of host/backend.h for tests and tools. Each
// flush keeps a copy of the frame (clear colour, viewport, triangles, images
// with their metadata and, if asked, their texels), then frees every queued
// pixel block and empties the list as a real flush does.
#pragma once

#include <cstdint>

#include "draw/render_list.h"
#include "host/backend.h"

enum RecordMode : int32_t {
    RECORD_ALL,    // keep every flushed frame (short sessions)
    RECORD_LAST,   // keep only the latest frame
    RECORD_NONE,   // keep nothing, only count flushes
};

struct RecordedFrame {
    int32_t flush_index;        // 0 for the first flush since record_reset
    int32_t width;              // the list's viewport at the flush
    int32_t height;
    float clear_color[4];
    ColoredTriangle* triangles; // owned copies
    int32_t triangle_count;
    TextImage* images;          // owned copies; pixels is null unless texels are kept
    int32_t image_count;
};

extern const Backend record_backend;

// Forgets every recorded frame, sets what the next flushes keep, and makes the
// recording back-end the one backend_flush goes to.
void record_reset(RecordMode mode, int32_t keep_pixels);

// Flushes since the last record_reset, and viewport calls since then.
int32_t record_flush_count();
int32_t record_viewport_count();

// Kept frames: all of them in flush order (RECORD_ALL), or the latest one.
int32_t record_frame_count();
const RecordedFrame* record_frame(int32_t index);
const RecordedFrame* record_last_frame();   // null before the first kept flush
