// The start-up log lines of host_log.h.

#include "host/common/host_log.h"

#include "host/common/host_config.h"

// Opens the start-up log and writes its lines to a stream the caller holds and closes, while this
// buffer keeps the log's path for later writers.
static char log_path[4096];

FILE* host_log_open(const char* path) {
    FILE* log = fopen(path, "w");
    // Copied only after a successful open, so a failed one leaves the earlier path in place; at
    // most 4095 characters are kept.
    if (log) snprintf(log_path, sizeof log_path, "%s", path);
    return log;
}

const char* host_log_path() {
    // Static storage starts zeroed, so an empty first character means no open has succeeded yet.
    return log_path[0] ? log_path : nullptr;
}

void host_log_config(FILE* log, const HostConfig* config) {
    if (!log) {
        return;
    }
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
