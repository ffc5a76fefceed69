// The configuration both hosts read from kooll.ini: keys, defaults, the flag
// rule and the order of reads. A host supplies only the two raw readers.
#pragma once

#include <cstdint>

#include "host/device.h"

// What the programs take from section "window"; held only while the host starts.
struct HostConfig {
    int32_t width;
    int32_t height;
    int32_t bpp;
    int32_t depth;
    int32_t stencil;
    bool fullscreen;
    bool log;
};

// A host's raw access to its profile file. read_int returns the key's value or
// the fallback; read_string copies the value (or the fallback) into out, cut to
// out_size - 1 characters and always terminated.
struct ConfigSource {
    void* context;
    int (*read_int)(void* context, const char* section, const char* key, int fallback);
    void (*read_string)(void* context, const char* section, const char* key,
                        const char* fallback, char* out, int out_size);
};

constexpr const char* HOST_CONFIG_SECTION = "window";
constexpr const char* HOST_KEY_WIDTH = "width";
constexpr const char* HOST_KEY_HEIGHT = "height";
constexpr const char* HOST_KEY_BPP = "bpp";
constexpr const char* HOST_KEY_DEPTH = "depth";
constexpr const char* HOST_KEY_STENCIL = "stencil";
constexpr const char* HOST_KEY_FULLSCREEN = "fullscreen";
constexpr const char* HOST_KEY_LOG = "log";

constexpr int32_t HOST_DEFAULT_WIDTH = 640;
constexpr int32_t HOST_DEFAULT_HEIGHT = 480;
constexpr int32_t HOST_DEFAULT_BPP = 32;
constexpr int32_t HOST_DEFAULT_DEPTH = 24;
constexpr int32_t HOST_DEFAULT_STENCIL = 8;
constexpr const char* HOST_DEFAULT_FLAG = "0";
// Linux only: frames paced to the display unless vsync is set to something
// other than "1" or "true".
constexpr const char* HOST_KEY_VSYNC = "vsync";
constexpr const char* HOST_DEFAULT_VSYNC = "1";
constexpr int HOST_DEFAULT_REFRESH_HZ = 60;

// A flag value is read into this many bytes, so at most 31 characters count.
constexpr int HOST_FLAG_BUFFER = 32;

// Which keys a program reads: the OpenGL program all seven, the Glide program
// only the window size and full-screen flag.
enum HostConfigKeys {
    HOST_CONFIG_ALL,
    HOST_CONFIG_WINDOW_ONLY,
};

// The defaults of every key, as used when the file or a key is missing.
HostConfig host_config_defaults();

// True for "1" exactly or "true" in any mix of ASCII case; false otherwise.
bool host_flag_is_true(const char* value);

// Reads the keys in the order width, height, bpp, depth, stencil, fullscreen,
// log; keys the program does not read keep their defaults.
HostConfig host_config_read(const ConfigSource* source, HostConfigKeys keys);

// The window as the program's device sees it, from the configuration and the
// effective full-screen flag; the host adds the window itself, the log and its
// fatal path.
HostWindow host_config_window(const HostConfig* config, bool fullscreen);
