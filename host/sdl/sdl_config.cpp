// kooll.ini for the Linux programs: the shared configuration rules fed by our
// own private-profile reader, on the same ".\kooll.ini" as on Windows.
#include "host/common/host_config.h"
#include "host/common/profile_reader.h"
#include "host/sdl/sdl_host.h"

namespace {

// Two small adapters let the shared host_config_read pull its values from an opened ProfileText,
// which travels through the untyped context pointer. The vsync flag is read apart from that, with
// its own open and close of the same file.
int read_int(void* context, const char* section, const char* key, int fallback) {
    return static_cast<int>(profile_int(static_cast<ProfileText*>(context), section, key, fallback));
}

void read_string(void* context, const char* section, const char* key, const char* fallback,
                 char* out, int out_size) {
    // A negative size would turn into a huge unsigned one in the cast below.
    if (out_size <= 0) return;
    profile_string(static_cast<ProfileText*>(context), section, key, fallback, out,
                   static_cast<unsigned>(out_size));
}

}  // namespace

HostConfig host_sdl_read_config(HostConfigKeys keys) {
    ProfileText text;
    profile_open(".\\kooll.ini", &text);
    // Borrows `text`, so it is of use only until profile_close.
    ConfigSource source = {&text, read_int, read_string};
    HostConfig config = host_config_read(&source, keys);
    profile_close(&text);
    return config;
}

bool host_sdl_read_vsync() {
    ProfileText text;
    profile_open(".\\kooll.ini", &text);
    char flag[HOST_FLAG_BUFFER] = {};
    read_string(&text, HOST_CONFIG_SECTION, HOST_KEY_VSYNC, HOST_DEFAULT_VSYNC, flag, HOST_FLAG_BUFFER);
    // Guarantees a terminator within the buffer before the flag is tested.
    flag[HOST_FLAG_BUFFER - 1] = '\0';
    profile_close(&text);
    return host_flag_is_true(flag);
}
