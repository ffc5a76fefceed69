// backend_set_viewport and backend_flush of host/host.h for the OpenGL programs.
// Kept apart from the flush itself, so a tool that picks its renderer at run
// time can define these two and still link the flush.
#include "gl/gl_flush.h"
#include "host/host.h"

void backend_set_viewport(RenderList* list, int width, int height) {
    backend_gl_set_viewport(list, width, height);
}

void backend_flush(RenderList* list) {
    backend_gl_flush(list);
}
