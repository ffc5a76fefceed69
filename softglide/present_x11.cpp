// Two shared-memory images of the window's size take turns: a frame is
// stretched into one and handed to the X server, and the next frame is drawn
// while the server copies it. An image is written again only once the server
// has said (its completion event) that it is done with it. At 1920 x 1080 the
// server's copy takes about as long as the frame itself.
#include "softglide/present_x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "softglide/present_stretch.h"

namespace {

struct Image {
    XImage* image;
    XShmSegmentInfo shm;
    unsigned long serial;  // of its last put
    bool pending;          // the server may still be reading it
    GrRect placed;         // where the picture went last: the bars are black around it
};

struct X11Present {
    SDL_Window* sdl;
    Display* display;
    Window window;
    Visual* visual;
    int depth;
    GC gc;
    SDL_PixelFormat* format;
    Image images[2];
    int width, height;  // of the images; 0 for none
    int next;
};
X11Present x11;

bool attach_failed;
int note_attach_error(Display*, XErrorEvent*) {
    attach_failed = true;
    return 0;
}

void free_image(Image& im) {
    if (im.image == nullptr) return;
    if (im.shm.shmaddr != nullptr) {
        XShmDetach(x11.display, &im.shm);
        XSync(x11.display, False);
        shmdt(im.shm.shmaddr);
    }
    im.image->data = nullptr;  // the segment's, not Xlib's to free
    XDestroyImage(im.image);
    im = {};
}

void free_images() {
    XSync(x11.display, False);  // no copy in flight
    for (Image& im : x11.images) free_image(im);
    x11.width = x11.height = 0;
}

bool make_image(Image& im, int width, int height) {
    im = {};
    im.image = XShmCreateImage(x11.display, x11.visual, static_cast<unsigned>(x11.depth), ZPixmap,
                               nullptr, &im.shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (im.image == nullptr) return false;
    if (im.image->bits_per_pixel != 32 || im.image->byte_order != LSBFirst) {
        free_image(im);
        return false;
    }
    const size_t bytes = static_cast<size_t>(im.image->bytes_per_line) * static_cast<size_t>(height);
    im.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (im.shm.shmid < 0) {
        free_image(im);
        return false;
    }
    void* at = shmat(im.shm.shmid, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
        shmctl(im.shm.shmid, IPC_RMID, nullptr);
        free_image(im);
        return false;
    }
    im.shm.shmaddr = im.image->data = static_cast<char*>(at);
    im.shm.readOnly = False;
    // A server that cannot reach the segment (another machine, another
    // namespace) refuses the attach with an error, which must not end the program.
    attach_failed = false;
    XErrorHandler previous = XSetErrorHandler(note_attach_error);
    const Status attached = XShmAttach(x11.display, &im.shm);
    XSync(x11.display, False);
    XSetErrorHandler(previous);
    shmctl(im.shm.shmid, IPC_RMID, nullptr);  // gone once both sides let go
    if (!attached || attach_failed) {
        shmdt(im.shm.shmaddr);
        im.shm.shmaddr = nullptr;
        free_image(im);
        return false;
    }
    im.placed = {-1, -1, -1, -1};
    return true;
}

bool make_images(int width, int height) {
    free_images();
    for (Image& im : x11.images) {
        if (!make_image(im, width, height)) {
            free_images();
            return false;
        }
    }
    x11.width = width;
    x11.height = height;
    x11.next = 0;
    return true;
}

// Until the server has done with the image's last put. Events read meanwhile
// stay queued for SDL; the serial of the completion event is what counts. A
// server that does not answer within half a second is waited for outright.
void wait_for(Image& im) {
    if (!im.pending) return;
    const Uint32 start = SDL_GetTicks();
    for (;;) {
        XEventsQueued(x11.display, QueuedAfterReading);
        if (static_cast<long>(LastKnownRequestProcessed(x11.display) - im.serial) >= 0) break;
        const Uint32 waited = SDL_GetTicks() - start;
        pollfd fd = {ConnectionNumber(x11.display), POLLIN, 0};
        if (waited >= 500 || poll(&fd, 1, static_cast<int>(500 - waited)) == 0) {
            XSync(x11.display, False);
            break;
        }
    }
    im.pending = false;
}

bool same(const GrRect& a, const GrRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

bool gr_x11_open(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    if (display == nullptr || !XShmQueryExtension(display)) return false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return false;
    const Visual* v = attributes.visual;
    const Uint32 layout = SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(v->red_mask),
                                                     static_cast<Uint32>(v->green_mask),
                                                     static_cast<Uint32>(v->blue_mask), 0);
    if (layout == SDL_PIXELFORMAT_UNKNOWN) return false;
    x11 = {};
    x11.sdl = window;
    x11.display = display;
    x11.window = info.info.x11.window;
    x11.visual = attributes.visual;
    x11.depth = attributes.depth;
    x11.format = SDL_AllocFormat(layout);
    x11.gc = XCreateGC(display, x11.window, 0, nullptr);
    if (x11.format == nullptr || !make_images(attributes.width, attributes.height)) {
        gr_x11_close();
        return false;
    }
    return true;
}

bool gr_x11_show(const uint16_t* pixels) {
    if (x11.display == nullptr) return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(x11.sdl, &width, &height);
    if (width <= 0 || height <= 0) return true;
    // Resized (Alt+Enter, or by the player): new images of the new size.
    if ((width != x11.width || height != x11.height) && !make_images(width, height)) return false;
    Image& im = x11.images[x11.next];
    wait_for(im);
    const GrStretchTarget target = {reinterpret_cast<uint8_t*>(im.image->data), im.image->bytes_per_line,
                                    width, height, x11.format};
    const GrRect to = gr_place(width, height);
    if (!same(to, im.placed)) {
        gr_stretch_bars(target, to);
        im.placed = to;
    }
    gr_stretch(target, to, pixels);
    im.serial = NextRequest(x11.display);
    XShmPutImage(x11.display, x11.window, x11.gc, im.image, 0, 0, 0, 0, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), True);
    im.pending = true;
    XFlush(x11.display);
    x11.next ^= 1;
    return true;
}

void gr_x11_close() {
    if (x11.display == nullptr) return;
    free_images();
    if (x11.gc != nullptr) XFreeGC(x11.display, x11.gc);
    if (x11.format != nullptr) SDL_FreeFormat(x11.format);
    x11 = {};
}
