// The sound bank of the page (sound_register, sound_play of host/host.h) on
// Web Audio: each image's 8-bit samples decoded once into an AudioBuffer,
// played on one AudioContext made at the first key press, as the browsers'
// autoplay rule wants. A new sound cuts off the one playing. A browser
// without Web Audio, or a page without a key press yet, stays silent.
#include <emscripten/emscripten.h>

#include <cstdint>

#include "host/common/host_wave.h"
#include "host/host.h"
#include "host/web/web_host.h"

// clang-format off
EM_JS(void, web_sound_keep, (int slot, const uint8_t* samples, int count, int rate), {
    var bank = Module.koollSounds || (Module.koollSounds = {buffers: [], context: null, playing: null});
    bank.buffers[slot] = null;
    if (typeof AudioBuffer !== "function" || count <= 0) return;
    try {
        var buffer = new AudioBuffer({length: count, numberOfChannels: 1, sampleRate: rate});
        var data = buffer.getChannelData(0);
        for (var i = 0; i < count; ++i) data[i] = (HEAPU8[samples + i] - 128) / 128;
        bank.buffers[slot] = buffer;
    } catch (e) {}
});

EM_JS(void, web_sound_unlock, (), {
    var bank = Module.koollSounds || (Module.koollSounds = {buffers: [], context: null, playing: null});
    if (!bank.context) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        try { bank.context = new Context(); } catch (e) { return; }
    }
    if (bank.context.state === "suspended") bank.context.resume().catch(function() {});
});

EM_JS(void, web_sound_start, (int slot), {
    var bank = Module.koollSounds;
    if (!bank) return;
    if (bank.playing) {
        try { bank.playing.stop(); } catch (e) {}
        bank.playing = null;
    }
    var buffer = slot >= 0 ? bank.buffers[slot] : null;
    if (!bank.context || !buffer) return;
    try {
        var source = bank.context.createBufferSource();
        source.buffer = buffer;
        source.connect(bank.context.destination);
        source.onended = function() { if (bank.playing === source) bank.playing = null; };
        source.start();
        bank.playing = source;
    } catch (e) {}
});
// clang-format on

namespace {

struct WebSoundSlot {
    const void* image;   // what the buffer was decoded from; decoded again only when it changes
    unsigned size;
};

WebSoundSlot web_sounds[HOST_SOUND_SLOTS];

}  // namespace

void sound_web_unlock() {
    web_sound_unlock();
}

void sound_web_stop() {
    web_sound_start(-1);
}

void sound_register(int slot, const void* image, unsigned size) {
    if (slot < 0 || slot >= HOST_SOUND_SLOTS) return;
    WebSoundSlot& kept = web_sounds[slot];
    if (kept.image == image && kept.size == size && image) return;
    kept = {image, size};
    const uint8_t* data = nullptr;
    uint32_t bytes = 0;
    // An image we cannot read leaves the slot empty: playing it only stops the sound.
    if (!host_wave_samples(static_cast<const uint8_t*>(image), size, &data, &bytes) ||
        bytes > 0x7fffffffu) {
        data = nullptr;
        bytes = 0;
    }
    web_sound_keep(slot, data, static_cast<int>(bytes), static_cast<int>(HOST_WAVE_RATE));
}

void sound_play(int slot) {
    // An empty slot or one out of range still stops the sound playing.
    web_sound_start(slot >= 0 && slot < HOST_SOUND_SLOTS ? slot : -1);
}
