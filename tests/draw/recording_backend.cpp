// The draw tests' recording back-end (recording_backend.h), implementing the
// two back-end operations of host/host.h.
#include "tests/draw/recording_backend.h"

#include <cstdlib>

#include "host/host.h"

// Keeps viewport calls and flushed frames in two global vectors that tests read afterwards; they
// grow until the reset empties them, so earlier recordings otherwise carry over.
std::vector<RecordedViewport> recorded_viewports;
std::vector<RecordedFrame> recorded_frames;

void recording_reset() {
    recorded_viewports.clear();
    recorded_frames.clear();
}

void backend_set_viewport(RenderList* list, int width, int height) {
    recorded_viewports.push_back({list, width, height});
    list->width = width;
    list->height = height;
}

void backend_flush(RenderList* list) {
    RecordedFrame frame;
    for (int k = 0; k < 4; ++k) frame.clear_color[k] = list->clear_color[k];
    frame.triangles.assign(list->triangles, list->triangles + list->triangle_count);
    for (int32_t i = 0; i < list->image_count; ++i) {
        TextImage image = list->images[i];
        std::free(image.pixels);
        // Only the recorded copy is cleared, so it holds no dangling pointer.
        image.pixels = nullptr;
        frame.images.push_back(image);
    }
    recorded_frames.push_back(frame);
    // Without these resets the next flush would record the old triangles again and free the same
    // pixel blocks twice.
    list->triangle_count = 0;
    list->image_count = 0;
}
