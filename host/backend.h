// The render back-end a program draws with, as one table of functions. The
// program file (or a tool holding several back-ends) chooses one before the
// game starts; backend_set_viewport and backend_flush of host/host.h then go
// to it, and the hosts take the title's renderer tag from it.
#pragma once

struct RenderList;

struct Backend {
    const char* renderer_tag;   // host_renderer_tag() of a program that draws with it
    // backend_set_viewport and backend_flush of host/host.h, with their contracts.
    void (*set_viewport)(RenderList* list, int width, int height);
    void (*flush)(RenderList* list);
};

// Chooses the back-end for everything that follows; the table is kept by
// pointer and must outlive its use. Before render_list_create.
void backend_use(const Backend* backend);

// The chosen back-end, or null before the first backend_use.
const Backend* backend_current();
