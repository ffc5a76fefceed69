// The game window of both Windows programs: class, styles, rectangle, creation
// and showing, and the window procedure that serves it.
#pragma once

#include <windows.h>

// The window procedure of class "Kooll2021": the message table and key mapping.
LRESULT CALLBACK host_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Registers "Kooll2021" for host_state.instance; fatal when that fails.
void win32_register_class();

// The extended style and style of the full-screen or the windowed frame.
void win32_window_styles(bool fullscreen, DWORD* ex_style, DWORD* style);

// The outer rectangle whose client area is width x height at (100, 100), or at
// (0, 0) in full screen, clamped to the int range.
RECT win32_window_rect(int width, int height, bool fullscreen);

// Creates the "Kooll" window into host_state.window; fatal when that fails.
void win32_create_window(int width, int height, bool fullscreen);

// Shows the window, brings it to the front and gives it the keyboard.
void win32_show_window();

// The size the picture is laid out for in a client area of this size: the
// device's own when it draws one size (koollglide's 640 x 480, scaled into
// the window by its presenter), else the client area's; 0 x 0 stays 0 x 0.
void win32_layout_size(int client_width, int client_height, int* width, int* height);
