// The renderer's tag of host/host.h, alike in every host: it comes from the
// back-end the program chose.
#include "host/common/host_texts.h"

#include "host/backend.h"
#include "host/host.h"

const char* host_renderer_tag() {
    return backend_current()->renderer_tag;
}
