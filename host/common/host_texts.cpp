// The two texts of host/host.h, alike in every host: the renderer's tag comes
// from the back-end the program chose, the start key is Space everywhere.
#include "host/common/host_texts.h"

#include "host/backend.h"
#include "host/host.h"

const char* host_renderer_tag() {
    return backend_current()->renderer_tag;
}

const char* host_start_key_name() {
    return HOST_START_KEY;
}
