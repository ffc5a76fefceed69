// The Windows configuration source of win32_config.h.

#include "host/win32/win32_config.h"

#include <windows.h>

static int read_int(void*, const char* section, const char* key, int fallback) {
    // The system hands back an unsigned word; negative values come back as their bits.
    return static_cast<int>(GetPrivateProfileIntA(section, key, fallback, WIN32_CONFIG_FILE));
}

static void read_string(void*, const char* section, const char* key, const char* fallback,
                        char* out, int out_size) {
    GetPrivateProfileStringA(section, key, fallback, out, static_cast<DWORD>(out_size),
                             WIN32_CONFIG_FILE);
}

const ConfigSource win32_config_source = {nullptr, read_int, read_string};
