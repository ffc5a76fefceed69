// The SDL2 sound bank (sound_register, sound_play of host/host.h): each slot
// points at a constant RIFF WAVE image, played from its data chunk in place.
#include "host/sdl/sdl_sound.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "host/common/host_wave.h"
#include "host/host.h"

namespace {

struct SoundSlot {
    const uint8_t* image;
    uint32_t size;
};

struct SdlSound {
    SoundSlot slots[HOST_SOUND_SLOTS];
    SDL_AudioDeviceID device;
    bool tried;             // an open was attempted since the last close
    bool audio_subsystem;   // we hold a reference on SDL's audio subsystem
    // What is left of the playing sound; shared with the audio thread under
    // the device lock.
    const uint8_t* next;
    uint32_t left;
};

SdlSound sdl_sound;

// Runs on SDL's audio thread with the device locked.
void fill_stream(void*, Uint8* stream, int len) {
    uint32_t want = len > 0 ? uint32_t(len) : 0;
    uint32_t n = sdl_sound.left < want ? sdl_sound.left : want;
    if (n) {
        memcpy(stream, sdl_sound.next, n);
        sdl_sound.next += n;
        sdl_sound.left -= n;
    }
    memset(stream + n, HOST_WAVE_SILENCE, want - n);
}

// ALSA's library writes every failure of its probe to standard error, eight
// lines for a machine without sound. SDL loads it by name when it tries ALSA;
// loaded here first, the same library takes a handler that keeps quiet, and
// the one line of report_silence says what matters.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
void alsa_quiet(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;  // kept loaded: SDL shares it and the handler lives in it
    using SetHandler = int (*)(AlsaErrorHandler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler) set_handler(alsa_quiet);
}

void report_silence() {
    fprintf(stderr, "no sound device: the game plays silent (%s)\n", SDL_GetError());
}

}  // namespace

bool sound_sdl_open() {
    if (sdl_sound.tried) return sdl_sound.device != 0;
    sdl_sound.tried = true;
    quiet_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        report_silence();
        return false;
    }
    sdl_sound.audio_subsystem = true;

    // The images' own format; SDL converts to whatever the device plays.
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = 22050;
    want.format = AUDIO_U8;
    want.channels = 1;
    want.samples = 512;  // about 23 ms, so a cue is heard with its frame
    want.callback = fill_stream;
    SDL_AudioSpec have;
    sdl_sound.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!sdl_sound.device) {
        report_silence();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdl_sound.audio_subsystem = false;
        return false;
    }
    SDL_PauseAudioDevice(sdl_sound.device, 0);
    return true;
}

void sound_sdl_close() {
    if (sdl_sound.device) SDL_CloseAudioDevice(sdl_sound.device);
    if (sdl_sound.audio_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdl_sound.device = 0;
    sdl_sound.audio_subsystem = false;
    sdl_sound.tried = false;
    sdl_sound.next = nullptr;
    sdl_sound.left = 0;
}

bool sound_sdl_playing() {
    if (!sdl_sound.device) return false;
    SDL_LockAudioDevice(sdl_sound.device);
    bool playing = sdl_sound.left > 0;
    SDL_UnlockAudioDevice(sdl_sound.device);
    return playing;
}

void sound_register(int slot, const void* image, unsigned size) {
    if (slot < 0 || slot >= HOST_SOUND_SLOTS) return;
    sdl_sound.slots[slot] = {static_cast<const uint8_t*>(image), size};
}

void sound_play(int slot) {
    if (!sdl_sound.tried) sound_sdl_open();
    if (!sdl_sound.device) return;
    // An empty slot or an image we cannot read still stops the sound playing.
    const uint8_t* data = nullptr;
    uint32_t bytes = 0;
    if (slot >= 0 && slot < HOST_SOUND_SLOTS &&
        !host_wave_samples(sdl_sound.slots[slot].image, sdl_sound.slots[slot].size, &data, &bytes)) {
        data = nullptr;
        bytes = 0;
    }
    SDL_LockAudioDevice(sdl_sound.device);
    sdl_sound.next = data;
    sdl_sound.left = bytes;
    SDL_UnlockAudioDevice(sdl_sound.device);
}
