// The SDL2 sound bank of the Linux programs: sound_register and sound_play of
// host/host.h, played through one SDL audio device opened for 8-bit mono 22050 Hz.
#pragma once

// Opens the audio device; the host calls it once in host_start, after SDL_Init.
// False when there is no audio device: the game then runs silent. If it was
// never called, the first sound_play tries it once. Safe to call again.
bool sound_sdl_open();

// Stops the sound and closes the device; the host calls it in host_shutdown,
// before SDL_Quit. The registered slots stay; a later sound_sdl_open starts again.
void sound_sdl_close();

// Images must be PCM, mono, 8-bit, 22050 Hz with every chunk inside both the
// RIFF length and the registered size; any other image, like an empty slot,
// only stops the sound playing.

// Whether the device still has samples of a sound to play.
bool sound_sdl_playing();
