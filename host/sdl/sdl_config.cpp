// kooll.ini for the Linux programs: the shared configuration rules fed by our
// own private-profile reader. The start folder's kooll.ini comes first, as on
// Windows; a game started from the desktop's menu has no folder of its own, so
// else the player's config folder's is read.
#include <errno.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "host/common/host_config.h"
#include "host/common/host_log.h"
#include "host/common/host_texts.h"
#include "host/common/profile_reader.h"
#include "host/sdl/sdl_host.h"

namespace {

constexpr const char* HOST_INI_FILE = "kooll.ini";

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

// $VARIABLE/kooll, else $HOME/HOME_PART/kooll. A relative value counts as unset,
// as the XDG folders' rules say. False when there is no such folder to name.
bool xdg_folder(const char* variable, const char* home_part, char* out, size_t size) {
    const char* base = getenv(variable);
    int length = 0;
    if (base && base[0] == '/') {
        length = snprintf(out, size, "%s/kooll", base);
    } else {
        const char* home = getenv("HOME");
        if (!home || home[0] != '/') return false;
        length = snprintf(out, size, "%s/%s/kooll", home, home_part);
    }
    return length > 0 && static_cast<size_t>(length) < size;
}

enum Found { FOUND_NONE, FOUND_READABLE, FOUND_UNREADABLE };

// Readable means read to the end, as the configuration will be; anything else
// in the file's place (a folder, a file without permission or whose reads
// fail) is there but unreadable.
Found look_at(const char* path) {
    ProfileText text;
    profile_open_native(path, &text);
    const bool read = text.present != 0;
    profile_close(&text);
    if (read) return FOUND_READABLE;
    struct stat info;
    return lstat(path, &info) == 0 ? FOUND_UNREADABLE : FOUND_NONE;
}

void say_unreadable(const char* path, const char* instead) {
    fprintf(stderr, "kooll: %s cannot be read (a folder, or no permission); %s\n", path, instead);
}

// mkdir -p, the folders the player's alone.
bool make_folders(char* path) {
    for (char* at = path + 1; *at; ++at) {
        if (*at != '/') continue;
        *at = '\0';
        const bool made = mkdir(path, 0700) == 0 || errno == EEXIST;
        *at = '/';
        if (!made) return false;
    }
    return mkdir(path, 0700) == 0 || errno == EEXIST;
}

}  // namespace

bool host_sdl_config_folder(char* out, size_t size) {
    return xdg_folder("XDG_CONFIG_HOME", ".config", out, size);
}

bool host_sdl_state_folder(char* out, size_t size) {
    return xdg_folder("XDG_STATE_HOME", ".local/state", out, size);
}

void host_sdl_find_config() {
    sdl_host.ini_path[0] = '\0';
    sdl_host.ini_in_config_folder = false;
    char config[sizeof sdl_host.ini_path - 16];
    const bool has_folder = host_sdl_config_folder(config, sizeof config);
    char in_folder[sizeof sdl_host.ini_path];
    if (has_folder) snprintf(in_folder, sizeof in_folder, "%s/%s", config, HOST_INI_FILE);
    const Found here = look_at(HOST_INI_FILE);
    const Found there = has_folder ? look_at(in_folder) : FOUND_NONE;
    if (here == FOUND_READABLE) {
        snprintf(sdl_host.ini_path, sizeof sdl_host.ini_path, "%s", HOST_INI_FILE);
        return;
    }
    if (here == FOUND_UNREADABLE) {
        char instead[sizeof in_folder + 16];
        snprintf(instead, sizeof instead, "using %s", there == FOUND_READABLE ? in_folder : "the defaults");
        say_unreadable("./kooll.ini", instead);
    }
    if (there == FOUND_READABLE) {
        snprintf(sdl_host.ini_path, sizeof sdl_host.ini_path, "%s", in_folder);
        sdl_host.ini_in_config_folder = true;
    } else if (there == FOUND_UNREADABLE) {
        say_unreadable(in_folder, "using the defaults");
    }
}

FILE* host_sdl_open_log() {
    if (!sdl_host.ini_in_config_folder) return host_log_open(HOST_LOG_FILE);
    char folder[sizeof sdl_host.ini_path];
    if (!host_sdl_state_folder(folder, sizeof folder - 16) || !make_folders(folder)) return nullptr;
    char path[sizeof folder + 16];
    snprintf(path, sizeof path, "%s/%s", folder, HOST_LOG_FILE);
    return host_log_open(path);
}

namespace {

// The file host_sdl_find_config chose, or none: every key its default.
void open_chosen(ProfileText* text) {
    if (sdl_host.ini_path[0] == '\0') {
        *text = ProfileText{nullptr, 0, 0};
        return;
    }
    profile_open_native(sdl_host.ini_path, text);
}

}  // namespace

HostConfig host_sdl_read_config(HostConfigKeys keys) {
    ProfileText text;
    open_chosen(&text);
    ConfigSource source = {&text, read_int, read_string};
    HostConfig config = host_config_read(&source, keys);
    profile_close(&text);
    return config;
}

bool host_sdl_read_vsync() {
    ProfileText text;
    open_chosen(&text);
    char flag[HOST_FLAG_BUFFER] = {};
    read_string(&text, HOST_CONFIG_SECTION, HOST_KEY_VSYNC, HOST_DEFAULT_VSYNC, flag, HOST_FLAG_BUFFER);
    flag[HOST_FLAG_BUFFER - 1] = '\0';
    profile_close(&text);
    return host_flag_is_true(flag);
}
