// The X11 presenter under the SDL one: the stretched picture goes to the window
// through two shared-memory images, so that the X server copies one frame while
// the next is drawn (the SDL window surface waits for every copy).
#pragma once

#include <SDL.h>

// Takes the SDL window's X11 window; false when it is not on X11 or the X
// server cannot share memory with this process.
bool gr_x11_open(SDL_Window* window);
// The 640 x 480 picture scaled into the window, kept 4:3 (present_place.h);
// false when no images of the window's new size could be had.
bool gr_x11_show(const uint16_t* pixels);
// Waits for the copies in flight and lets the images go.
void gr_x11_close();
