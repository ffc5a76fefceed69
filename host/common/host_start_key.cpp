// The start key's name of host/host.h: Space, in every host but the page's
// (host/web/web_touch.cpp).
#include "host/common/host_texts.h"
#include "host/host.h"

const char* host_start_key_name() {
    return HOST_START_KEY;
}
