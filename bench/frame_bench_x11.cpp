// The X server's side of the whole-frame benchmarks (frame_bench_x11.h).
#include "bench/frame_bench_x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dirent.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One instance is shared by the open, frame and close calls below, so there is one plain image at
// a time.
struct PlainWindow {
    Display* display;
    Window window;
    GC gc;
    XImage* image;
    XShmSegmentInfo shm;
    int width, height;
    std::vector<uint16_t> picture;
    std::vector<int> column;  // the picture's column for each of the window's
};
PlainWindow plain;

bool x11_of(SDL_Window* window, Display** display, Window* x_window) {
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the structure the caller was built with, so
    // it must be set before the query.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *x_window = info.info.x11.window;
    return true;
}

}  // namespace

int64_t bench_x_server_cpu_ns() {
    // Looked up once, on the first call; a later change of the environment has no effect.
    static const char* pid = std::getenv("KOOLL_BENCH_SERVER_PID");
    if (pid == nullptr || *pid == '\0') return -1;
    const std::string tasks = std::string("/proc/") + pid + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return -1;
    int64_t total = 0;
    // Sums the first field of each thread's schedstat, its nanoseconds on a processor. A thread
    // that ends before its file is opened is skipped.
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        FILE* f = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r");
        if (f == nullptr) continue;
        long long ns = 0;
        if (std::fscanf(f, "%lld", &ns) == 1) total += ns;
        std::fclose(f);
    }
    closedir(dir);
    return total;
}

void bench_x_sync(SDL_Window* window) {
    Display* display;
    Window x_window;
    if (x11_of(window, &display, &x_window)) XSync(display, False);
}

bool bench_x_plain_open(SDL_Window* window, int width, int height) {
    plain = {};
    if (!x11_of(window, &plain.display, &plain.window)) return false;
    XWindowAttributes a;
    if (!XGetWindowAttributes(plain.display, plain.window, &a) || !XShmQueryExtension(plain.display)) return false;
    // With null data this makes only the header; its bytes_per_line, padding included, then sizes
    // the segment.
    plain.image = XShmCreateImage(plain.display, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr,
                                  &plain.shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The frame loop writes whole uint32_t pixels, so any other pixel size is refused.
    if (plain.image == nullptr || plain.image->bits_per_pixel != 32) return false;
    plain.shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(plain.image->bytes_per_line) * static_cast<size_t>(height),
                             IPC_CREAT | 0600);
    if (plain.shm.shmid < 0) return false;
    plain.shm.shmaddr = plain.image->data = static_cast<char*>(shmat(plain.shm.shmid, nullptr, 0));
    plain.shm.readOnly = False;
    if (plain.shm.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(plain.display, &plain.shm)) return false;
    // The server must have attached before the segment is marked for removal. Once marked, it
    // lives until the last detach, so it can't outlast both processes.
    XSync(plain.display, False);
    shmctl(plain.shm.shmid, IPC_RMID, nullptr);
    plain.gc = XCreateGC(plain.display, plain.window, 0, nullptr);
    plain.width = width;
    plain.height = height;
    plain.picture.assign(640 * 480, 0);
    plain.column.resize(static_cast<size_t>(width));
    // Rounds down, so the index stays within 0 to 639: at width 1920, x = 1919 gives 639.
    for (int x = 0; x < width; ++x) plain.column[static_cast<size_t>(x)] = x * 640 / width;
    return true;
}

void bench_x_plain_frame(uint16_t colour) {
    for (uint16_t& p : plain.picture) p = colour;
    const XImage& im = *plain.image;
    for (int y = 0; y < plain.height; ++y) {
        // Rows scale the same way: at height 1080, y = 1079 reads row 479.
        const uint16_t* from = plain.picture.data() + (y * 480 / plain.height) * 640;
        uint32_t* to = reinterpret_cast<uint32_t*>(im.data + static_cast<size_t>(y) * static_cast<size_t>(im.bytes_per_line));
        for (int x = 0; x < plain.width; ++x) {
            const uint32_t p = from[plain.column[static_cast<size_t>(x)]];
            const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
            // Each channel's top bits are repeated in its low ones, so full intensity becomes 255
            // and zero stays 0. 0x1234 splits into 2, 17, 20 and becomes 16, 69, 165, or 0x1045A5.
            to[x] = (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
        }
    }
    XShmPutImage(plain.display, plain.window, plain.gc, plain.image, 0, 0, 0, 0, static_cast<unsigned>(plain.width),
                 static_cast<unsigned>(plain.height), False);
    // The server reads the pixels straight from the shared memory, so the next frame may overwrite
    // them only after this wait.
    XSync(plain.display, False);
}

void bench_x_plain_close() {
    // Makes a second close, or one without an open, do nothing.
    if (plain.display == nullptr) return;
    XSync(plain.display, False);
    if (plain.image != nullptr) {
        XShmDetach(plain.display, &plain.shm);
        XSync(plain.display, False);
        shmdt(plain.shm.shmaddr);
        // The pixels belonged to the segment, not the heap; XDestroyImage would otherwise try to
        // free them.
        plain.image->data = nullptr;
        XDestroyImage(plain.image);
    }
    if (plain.gc != nullptr) XFreeGC(plain.display, plain.gc);
    plain = {};
}
