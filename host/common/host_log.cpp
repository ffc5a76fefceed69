// The start-up log lines of host_log.h.

#include "host/common/host_log.h"

#include "host/common/host_config.h"

static bool log_written = false;

bool host_log_written() {
    return log_written;
}

void host_log_config(FILE* log, const HostConfig* config) {
    if (!log) {
        return;
    }
    log_written = true;
    fprintf(log, "== Configuration from kooll.ini ==\n");
    fprintf(log, "Size: width=%d, height=%d, fullscreen=%s\n", static_cast<int>(config->width),
            static_cast<int>(config->height), config->fullscreen ? "true" : "false");
    fprintf(log, "Bits: color=%d, depth=%d, stencil=%d\n", static_cast<int>(config->bpp),
            static_cast<int>(config->depth), static_cast<int>(config->stencil));
}

void host_log_fullscreen_failed(FILE* log) {
    if (log) {
        fprintf(log, "Failed to set fullscreen mode (ChangeDisplaySettings)\n");
    }
}

void host_log_fatal(FILE* log, const char* text) {
    if (log) {
        fprintf(log, "Fatal error: %s (exiting)\n", text);
    }
}
