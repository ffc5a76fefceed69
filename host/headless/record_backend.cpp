// The recording back-end (record.h): the flush contract of the render list,
// keeping a copy of each frame instead of drawing.
#include "host/headless/record.h"

#include <cstdlib>
#include <cstring>

#include "host/backend.h"

// Each flush passes through keep_frame, which deep-copies the render list into `frames` as the
// mode demands, and then the list is emptied for its next use. All of it works on one static
// record, whose accessors hand out pointers into that array; they hold until a later flush
// replaces or moves the frames, or record_reset frees them.
struct RecordState {
    RecordMode mode;
    int32_t keep_pixels;
    int32_t flush_count;
    int32_t viewport_count;
    RecordedFrame* frames;   // malloc'ed
    int32_t frame_capacity;
    int32_t frame_count;
};

static RecordState record;

static void record_set_viewport(RenderList* list, int width, int height);
static void record_flush(RenderList* list);

const Backend record_backend = {"headless", record_set_viewport, record_flush};

// Asks for at least one byte, because realloc with size 0 may return null, which would look like a
// failure for a frame without triangles or images.
static void* record_alloc(void* block, size_t bytes) {
    void* grown = std::realloc(block, bytes ? bytes : 1);
    if (!grown) std::abort();
    return grown;
}

static void free_frame(RecordedFrame* frame) {
    std::free(frame->triangles);
    // The pixel blocks go before the array that holds their pointers; free accepts the null of an
    // image kept without texels.
    for (int32_t i = 0; i < frame->image_count; ++i) std::free(frame->images[i].pixels);
    std::free(frame->images);
    *frame = RecordedFrame{};
}

void record_reset(RecordMode mode, int32_t keep_pixels) {
    // Frees what the frames own but keeps the `frames` array and its capacity for the next
    // session.
    for (int32_t i = 0; i < record.frame_count; ++i) free_frame(&record.frames[i]);
    record.frame_count = 0;
    record.mode = mode;
    record.keep_pixels = keep_pixels;
    record.flush_count = 0;
    record.viewport_count = 0;
    backend_use(&record_backend);
}

static void keep_frame(const RenderList* list) {
    if (record.mode == RECORD_NONE) return;
    // Emptying slot 0 first makes the new frame land there again, so in this mode the array never
    // grows past its first 64 entries.
    if (record.mode == RECORD_LAST && record.frame_count > 0) {
        free_frame(&record.frames[0]);
        record.frame_count = 0;
    }
    if (record.frame_count == record.frame_capacity) {
        record.frame_capacity = record.frame_capacity ? record.frame_capacity * 2 : 64;
        record.frames = static_cast<RecordedFrame*>(
            record_alloc(record.frames, sizeof(RecordedFrame) * record.frame_capacity));
    }
    // An entry fresh from realloc holds garbage, so every field has to be set below.
    RecordedFrame* frame = &record.frames[record.frame_count++];
    frame->flush_index = record.flush_count;
    frame->width = list->width;
    frame->height = list->height;
    std::memcpy(frame->clear_color, list->clear_color, sizeof frame->clear_color);
    frame->triangle_count = list->triangle_count;
    frame->triangles = static_cast<ColoredTriangle*>(
        record_alloc(nullptr, sizeof(ColoredTriangle) * list->triangle_count));
    if (list->triangle_count > 0)
        std::memcpy(frame->triangles, list->triangles, sizeof(ColoredTriangle) * list->triangle_count);
    frame->image_count = list->image_count;
    frame->images = static_cast<TextImage*>(record_alloc(nullptr, sizeof(TextImage) * list->image_count));
    for (int32_t i = 0; i < list->image_count; ++i) {
        TextImage copy = list->images[i];
        // The struct copy shares the list's pixel block, which record_flush is about to free;
        // without this null, free_frame would free it a second time.
        copy.pixels = nullptr;
        // Four bytes a texel, widened before multiplying: 16 x 8 gives 512.
        size_t bytes = static_cast<size_t>(copy.width) * 4 * static_cast<size_t>(copy.height);
        if (record.keep_pixels && list->images[i].pixels && bytes > 0) {
            copy.pixels = static_cast<uint8_t*>(record_alloc(nullptr, bytes));
            std::memcpy(copy.pixels, list->images[i].pixels, bytes);
        }
        frame->images[i] = copy;
    }
}

static void record_set_viewport(RenderList* list, int width, int height) {
    record.viewport_count += 1;
    list->width = width;
    list->height = height;
}

static void record_flush(RenderList* list) {
    // Copy before freeing, and before the count rises, so that the first frame gets flush_index 0.
    keep_frame(list);
    record.flush_count += 1;
    for (int32_t i = 0; i < list->image_count; ++i) {
        std::free(list->images[i].pixels);
        list->images[i].pixels = nullptr;
    }
    list->triangle_count = 0;
    list->image_count = 0;
}

int32_t record_flush_count() {
    return record.flush_count;
}

int32_t record_viewport_count() {
    return record.viewport_count;
}

int32_t record_frame_count() {
    return record.frame_count;
}

const RecordedFrame* record_frame(int32_t index) {
    return index >= 0 && index < record.frame_count ? &record.frames[index] : nullptr;
}

const RecordedFrame* record_last_frame() {
    return record.frame_count > 0 ? &record.frames[record.frame_count - 1] : nullptr;
}
