// backend_set_viewport and backend_flush of host/host.h for the Glide programs.
// Kept apart from the flush itself, so a tool that picks its renderer at run
// time can define these two and still link the flush.
#include "glide/glide_flush.h"
#include "host/host.h"

void backend_set_viewport(RenderList* list, int width, int height) {
    backend_glide_set_viewport(list, width, height);
}

void backend_flush(RenderList* list) {
    backend_glide_flush(list);
}
