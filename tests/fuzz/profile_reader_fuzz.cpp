// Fuzz target: any bytes as the contents of kooll.ini for the Linux programs'
// private-profile reader, then every key the two programs read, from the file
// and from memory, through the shared configuration rules and the raw reads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "host/common/host_config.h"
#include "host/common/profile_reader.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Set once in LLVMFuzzerInitialize and shared by every input, which overwrites the same file
// instead of making a new one.
std::string ini_dir;
std::string ini_path;

// The file goes first because rmdir removes only an empty folder. This runs as an atexit handler,
// which abort() skips, so a failed check does not reach it.
void remove_scratch() {
    unlink(ini_path.c_str());
    rmdir(ini_dir.c_str());
}

// The Linux hosts' adapter from the profile reader to the configuration rules.
int read_int(void* context, const char* section, const char* key, int fallback) {
    return static_cast<int>(profile_int(static_cast<ProfileText*>(context), section, key, fallback));
}

void read_string(void* context, const char* section, const char* key, const char* fallback,
                 char* out, int out_size) {
    // Tested before the cast below, since a negative size would turn into a huge unsigned one.
    if (out_size <= 0) return;
    profile_string(static_cast<ProfileText*>(context), section, key, fallback, out,
                   static_cast<unsigned>(out_size));
}

HostConfig read_config(ProfileText* text, HostConfigKeys keys) {
    // The ProfileText travels as the untyped context and comes back in read_int and read_string,
    // which cast it to that type again. Any other pointer here would break both.
    ConfigSource source = {text, read_int, read_string};
    return host_config_read(&source, keys);
}

bool same_config(const HostConfig& a, const HostConfig& b) {
    return a.width == b.width && a.height == b.height && a.bpp == b.bpp && a.depth == b.depth &&
           a.stencil == b.stencil && a.fullscreen == b.fullscreen && a.log == b.log;
}

const char* const KEYS[] = {HOST_KEY_WIDTH, HOST_KEY_HEIGHT, HOST_KEY_BPP, HOST_KEY_DEPTH,
                            HOST_KEY_STENCIL, HOST_KEY_FULLSCREEN, HOST_KEY_LOG};

// A string read fills at most size - 1 characters, terminates them and says how many.
void check_strings(const ProfileText* from_file, const ProfileText* from_bytes) {
    // Size 1 has room for the terminator alone, so the count must be 0. The largest, 300, sets the
    // length of the arrays below: 301 bytes keep a[300] as a guard.
    static const unsigned sizes[] = {1, 2, 3, 5, HOST_FLAG_BUFFER, 300};
    for (const char* key : KEYS) {
        for (unsigned size : sizes) {
            char a[301], b[301];
            // The two fills differ so that a character counted but not written shows up as a
            // mismatch between the buffers.
            std::memset(a, 'x', sizeof a);
            std::memset(b, 'y', sizeof b);
            const unsigned na = profile_string(from_file, HOST_CONFIG_SECTION, key, "0", a, size);
            const unsigned nb = profile_string(from_bytes, HOST_CONFIG_SECTION, key, "0", b, size);
            // The count is checked first, which keeps a[na] and strlen inside the array when the
            // count is wrong.
            fuzz_check(na < size && a[na] == '\0' && std::strlen(a) == na,
                       "a string read is terminated within its buffer and counted");
            fuzz_check(a[size] == 'x', "a string read writes nothing past its buffer");
            fuzz_check(na == nb && std::memcmp(a, b, na) == 0,
                       "the file and the same bytes in memory read alike");
        }
        // The fallback of -7 shows whether both readings also agree on a key that is absent.
        fuzz_check(profile_int(from_file, HOST_CONFIG_SECTION, key, -7) ==
                       profile_int(from_bytes, HOST_CONFIG_SECTION, key, -7),
                   "an integer reads alike from the file and from memory");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/kooll-fuzz-ini.XXXXXX";
    // mkdtemp replaces the X's in place, so the paths are taken from dir only after it succeeds.
    if (!mkdtemp(dir.data())) fuzz_fail("a scratch folder for kooll.ini");
    ini_dir = dir;
    ini_path = dir + "/kooll.ini";
    // Registered after the two global strings were constructed, so at exit it runs before they are
    // destroyed.
    std::atexit(remove_scratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(ini_path.c_str(), "wb");
    if (!file) fuzz_fail("writing the scratch kooll.ini");
    if (size) std::fwrite(data, 1, size, file);
    // Closing flushes the bytes to the file; profile_open below would otherwise risk reading a
    // shorter one.
    std::fclose(file);

    ProfileText from_file;
    profile_open(ini_path.c_str(), &from_file);
    fuzz_check(from_file.present == 1, "a readable file is present");
    // The programs read only the first 64 KiB of the file.
    const size_t used = size < PROFILE_MAX_BYTES ? size : PROFILE_MAX_BYTES;
    // A heap block of exactly the used length lets a memory checker catch a read past the end.
    // Empty input still gets one byte, as malloc(0) may return null.
    uint8_t* copy = static_cast<uint8_t*>(std::malloc(used ? used : 1));
    if (used) std::memcpy(copy, data, used);
    ProfileText from_bytes;
    profile_from_bytes(copy, used, &from_bytes);

    const HostConfig all = read_config(&from_file, HOST_CONFIG_ALL);
    fuzz_check(same_config(all, read_config(&from_bytes, HOST_CONFIG_ALL)),
               "both readings give one configuration");
    const HostConfig window = read_config(&from_file, HOST_CONFIG_WINDOW_ONLY);
    fuzz_check(window.width == all.width && window.height == all.height &&
                   window.fullscreen == all.fullscreen,
               "the Glide program reads the same window keys");
    // These must hold even when the input sets the OpenGL keys itself.
    fuzz_check(window.bpp == HOST_DEFAULT_BPP && window.depth == HOST_DEFAULT_DEPTH &&
                   window.stencil == HOST_DEFAULT_STENCIL && !window.log,
               "the Glide program leaves the OpenGL keys at their defaults");
    check_strings(&from_file, &from_bytes);

    // The reading is closed before its bytes are freed, so it never outlives them.
    profile_close(&from_bytes);
    profile_close(&from_file);
    std::free(copy);
    return 0;
}
