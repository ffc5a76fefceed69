// The X server's side of the whole-frame benchmarks (kept apart from the
// game's headers, whose names Xlib's would clash with): the server's processor
// time, and the plainly written floor of koollglide's empty frame.
#pragma once

#include <SDL.h>

#include <cstdint>

// The X server's processor time so far in ns, all of its threads, from the
// scheduler's count; KOOLL_BENCH_SERVER_PID names the server (scripts/bench
// starts it). -1 when not known.
int64_t bench_x_server_cpu_ns();

// Waits until the X server has done everything the window's connection sent.
void bench_x_sync(SDL_Window* window);

// The floor: a shared-memory image of the window's size. Each frame fills a
// 640 x 480 RGB 565 picture with the colour, converts it to the window's
// 32-bit pixels at the window's size one pixel at a time (each column's
// source column looked up in a table made once), puts it and waits for the
// server to be done with it.
bool bench_x_plain_open(SDL_Window* window, int width, int height);
void bench_x_plain_frame(uint16_t colour);
void bench_x_plain_close();
