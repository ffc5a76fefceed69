// backend_set_viewport and backend_flush of host/host.h, sent to the back-end
// the program chose (host/backend.h).
#include "host/backend.h"

#include "host/host.h"

namespace {
const Backend* chosen = nullptr;
}  // namespace

void backend_use(const Backend* backend) {
    chosen = backend;
}

const Backend* backend_current() {
    return chosen;
}

void backend_set_viewport(RenderList* list, int width, int height) {
    chosen->set_viewport(list, width, height);
}

void backend_flush(RenderList* list) {
    chosen->flush(list);
}
