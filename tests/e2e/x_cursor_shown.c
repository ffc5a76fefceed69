/* Tells whether the X server shows a visible mouse cursor where the pointer is
 * now: prints the number of cursor pixels that are not fully transparent. A
 * program that hides its cursor over its window leaves 0 there. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "x_cursor_shown: cannot open the display\n");
        return 1;
    }
    int event_base = 0, error_base = 0;
    if (!XFixesQueryExtension(display, &event_base, &error_base)) {
        fprintf(stderr, "x_cursor_shown: no XFIXES extension\n");
        XCloseDisplay(display);
        return 1;
    }
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor) {
        XCloseDisplay(display);
        return 1;
    }
    unsigned long visible = 0;
    const unsigned long pixels = (unsigned long)cursor->width * cursor->height;
    for (unsigned long i = 0; i < pixels; i++) {
        if ((cursor->pixels[i] >> 24) & 0xFF) visible++;
    }
    printf("%lu\n", visible);
    XFree(cursor);
    XCloseDisplay(display);
    return 0;
}
