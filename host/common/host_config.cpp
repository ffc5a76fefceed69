// The shared configuration rules of host_config.h: defaults, flags, read order.

#include "host/common/host_config.h"

// Turns the raw values a ConfigSource returns into a HostConfig, and that into the HostWindow a
// device sees. host_config_read starts from the defaults, so keys skipped under
// HOST_CONFIG_WINDOW_ONLY still hold usable values. Numbers are taken as the source returns them,
// while flags are read as text into a fixed buffer and judged by host_flag_is_true.
HostConfig host_config_defaults() {
    HostConfig config;
    config.width = HOST_DEFAULT_WIDTH;
    config.height = HOST_DEFAULT_HEIGHT;
    config.bpp = HOST_DEFAULT_BPP;
    config.depth = HOST_DEFAULT_DEPTH;
    config.stencil = HOST_DEFAULT_STENCIL;
    config.fullscreen = false;
    config.log = false;
    return config;
}

// Locale-free: only the 26 ASCII letters fold, whatever the system's code page.
static char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool host_flag_is_true(const char* value) {
    if (value[0] == '1' && value[1] == '\0') {
        return true;
    }
    const char* word = "true";
    int i = 0;
    for (; word[i] != '\0'; ++i) {
        // A value shorter than the word stops here: for "tr" the terminator is compared with 'u'
        // and differs, so nothing past it is read.
        if (ascii_lower(value[i]) != word[i]) {
            return false;
        }
    }
    // Rejects longer values such as "trues", where value[4] is 's'.
    return value[i] == '\0';
}

static int read_int(const ConfigSource* source, const char* key, int fallback) {
    return source->read_int(source->context, HOST_CONFIG_SECTION, key, fallback);
}

static bool read_flag(const ConfigSource* source, const char* key) {
    char buffer[HOST_FLAG_BUFFER] = {};
    source->read_string(source->context, HOST_CONFIG_SECTION, key, HOST_DEFAULT_FLAG, buffer,
                        HOST_FLAG_BUFFER);
    // A reader that fills the whole block must not let the comparison run past it.
    buffer[HOST_FLAG_BUFFER - 1] = '\0';
    return host_flag_is_true(buffer);
}

HostConfig host_config_read(const ConfigSource* source, HostConfigKeys keys) {
    HostConfig config = host_config_defaults();
    const bool all = keys == HOST_CONFIG_ALL;
    config.width = read_int(source, HOST_KEY_WIDTH, HOST_DEFAULT_WIDTH);
    config.height = read_int(source, HOST_KEY_HEIGHT, HOST_DEFAULT_HEIGHT);
    if (all) {
        config.bpp = read_int(source, HOST_KEY_BPP, HOST_DEFAULT_BPP);
        config.depth = read_int(source, HOST_KEY_DEPTH, HOST_DEFAULT_DEPTH);
        config.stencil = read_int(source, HOST_KEY_STENCIL, HOST_DEFAULT_STENCIL);
    }
    config.fullscreen = read_flag(source, HOST_KEY_FULLSCREEN);
    if (all) {
        config.log = read_flag(source, HOST_KEY_LOG);
    }
    return config;
}

// The fullscreen argument wins over config->fullscreen. Fields not set here stay zero or null, and
// vsync and the refresh rate are fixed values, not taken from the configuration.
HostWindow host_config_window(const HostConfig* config, bool fullscreen) {
    HostWindow window = {};
    window.width = config->width;
    window.height = config->height;
    window.fullscreen = fullscreen;
    window.bpp = config->bpp;
    window.depth = config->depth;
    window.stencil = config->stencil;
    window.vsync = true;
    window.refresh_hz = HOST_DEFAULT_REFRESH_HZ;
    return window;
}
