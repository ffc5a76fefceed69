// host_start_key_name of host/host.h, the same in both Windows programs.

#include "host/common/host_texts.h"
#include "host/host.h"

const char* host_start_key_name() {
    return HOST_START_KEY;
}
