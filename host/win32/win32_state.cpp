// The Windows host's shared records and its fatal start-up path (win32_state.h).

#include "host/win32/win32_state.h"

#include <cstdlib>

#include "host/common/host_log.h"
#include "host/common/host_texts.h"

HostState host_state;
FILE* host_log;

void host_fatal(const char* text) {
    // The box comes first: the user has read it before the log line is written.
    MessageBoxA(NULL, text, HOST_ERROR_CAPTION, MB_ICONWARNING);
    if (host_log) {
        host_log_fatal(host_log, text);
        fclose(host_log);
        host_log = nullptr;
    }
    // exit, not ExitProcess: open streams are flushed on the way out.
    exit(1);
}
