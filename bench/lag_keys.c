/* kooll-lag-keys: presses Up and Down in turn into a running Kooll window
 * through the X server's XTest extension, each at a random moment of the
 * frame, and writes when each press was sent (CLOCK_MONOTONIC). For some of
 * the presses it reads the window back from the server again and again around
 * the press and writes, for each read, which ring shows the pale hint of the
 * chosen lane (the marker's hint ahead of the player): that is how the
 * benchmark proves which frame first showed a key.
 *   kooll-lag-keys WINDOW KEYS PROOFS OUT
 * Every KEYS / PROOFS-th press is read around (none when PROOFS is 0). Lines:
 *   press NS proof     (proof 1 when the press was read around)
 *   read NS0 NS1 RING PIXELS   (the read's start and end; RING 0 to 2, -1 for none seen)
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static const int64_t PERIOD_NS = 1000000000 / 60;
/* Presses lie on a grid of nine periods (150 ms): long enough that each
 * press's frame is long shown before the next, short enough for a run to
 * last through all of them. */
static const int64_t GRID_PERIODS = 9;
static const int64_t HOLD_NS = 30000000;

static int64_t now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

static void sleep_until(int64_t when) {
    struct timespec at = {(time_t)(when / 1000000000), (long)(when % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, NULL) == EINTR) {
    }
}

struct Reader {
    Display* display;
    Window window;
    XImage* image;
    XShmSegmentInfo shm;
    int width, height;
};

static int reader_open(struct Reader* r, Display* display, Window window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a) || !XShmQueryExtension(display)) return 0;
    r->display = display;
    r->window = window;
    r->width = a.width;
    r->height = a.height;
    r->image = XShmCreateImage(display, a.visual, (unsigned)a.depth, ZPixmap, NULL, &r->shm,
                               (unsigned)a.width, (unsigned)a.height);
    if (r->image == NULL || r->image->bits_per_pixel != 32) return 0;
    r->shm.shmid = shmget(IPC_PRIVATE, (size_t)r->image->bytes_per_line * (size_t)a.height, IPC_CREAT | 0600);
    if (r->shm.shmid < 0) return 0;
    r->shm.shmaddr = r->image->data = shmat(r->shm.shmid, NULL, 0);
    r->shm.readOnly = False;
    if (r->shm.shmaddr == (char*)-1 || !XShmAttach(display, &r->shm)) return 0;
    XSync(display, False);
    shmctl(r->shm.shmid, IPC_RMID, NULL);
    return 1;
}

/* The ring under the most hint pixels below the rings' centre: the hint is
 * the board's colour under 30% white, so its darkest channel lies between a
 * lit ring's (below 110) and the white marker's (above 210). The rings are
 * told apart by their distance below the centre alone (0.3 of the half
 * height above the middle of the window), so a picture stretched across or
 * set between bars is read the same. */
static int read_ring(struct Reader* r, int* pixels) {
    XShmGetImage(r->display, r->window, r->image, 0, 0, AllPlanes);
    int count[3] = {0, 0, 0};
    const double half = r->height / 2.0;
    const int x0 = r->width / 4, x1 = r->width - r->width / 4;
    for (int y = (int)(0.35 * r->height); y < r->height; ++y) {
        const double d = 0.3 - (1.0 - (y + 0.5) / half);
        const int ring = d < 0.53 ? 2 : d < 0.95 ? 1 : 0;
        const uint8_t* row = (const uint8_t*)r->image->data + (size_t)y * (size_t)r->image->bytes_per_line;
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = row + 4 * x;
            int m = p[0] < p[1] ? p[0] : p[1];
            if (p[2] < m) m = p[2];
            if (m >= 115 && m <= 210) count[ring] += 1;
        }
    }
    int best = -1, most = 0;
    for (int i = 0; i < 3; ++i) {
        if (count[i] > most) {
            most = count[i];
            best = i;
        }
    }
    /* A few stray pixels (a streak of the tunnel) are no hint. */
    const int least = (r->width / 640) * (r->height / 480) * 40;
    *pixels = most;
    return most >= least ? best : -1;
}

static void read_for(struct Reader* r, FILE* out, int64_t until) {
    while (now_ns() < until) {
        int pixels = 0;
        const int64_t t0 = now_ns();
        const int ring = read_ring(r, &pixels);
        const int64_t t1 = now_ns();
        fprintf(out, "read %lld %lld %d %d\n", (long long)t0, (long long)t1, ring, pixels);
        sleep_until(t1 + 1000000);
    }
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: kooll-lag-keys WINDOW KEYS PROOFS OUT\n");
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const int keys = atoi(argv[2]);
    const int proofs = atoi(argv[3]);
    FILE* out = fopen(argv[4], "w");
    if (out == NULL) {
        perror(argv[4]);
        return 1;
    }
    Display* display = XOpenDisplay(NULL);
    int event, error, major, minor;
    if (display == NULL || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        fprintf(stderr, "kooll-lag-keys: no X server with XTest\n");
        return 1;
    }
    struct Reader reader = {0};
    if (proofs > 0 && !reader_open(&reader, display, window)) {
        fprintf(stderr, "kooll-lag-keys: cannot read the window back through shared memory\n");
        return 1;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    const KeyCode codes[2] = {XKeysymToKeycode(display, XK_Up), XKeysymToKeycode(display, XK_Down)};
    srand((unsigned)now_ns());
    const int every = proofs > 0 ? (keys + proofs - 1) / proofs : 0;
    /* A random moment of the frame for each press, drawn in turn from each of
     * KEYS equal slices of the period and the slices shuffled: the presses
     * cover the period evenly, whatever the program's own phase. */
    int* slice = malloc(sizeof(int) * (size_t)(keys > 0 ? keys : 1));
    for (int i = 0; i < keys; ++i) slice[i] = i;
    for (int i = keys - 1; i > 0; --i) {
        const int j = rand() % (i + 1);
        const int t = slice[i];
        slice[i] = slice[j];
        slice[j] = t;
    }
    const int64_t base = now_ns() + GRID_PERIODS * PERIOD_NS;
    for (int i = 0; i < keys; ++i) {
        const double phase = (slice[i] + (double)rand() / ((double)RAND_MAX + 1.0)) / keys;
        const int64_t at = base + i * GRID_PERIODS * PERIOD_NS + (int64_t)(phase * (double)PERIOD_NS);
        const int proof = every > 0 && i % every == every / 2;
        if (proof) read_for(&reader, out, at);
        else sleep_until(at);
        const KeyCode code = codes[i % 2];
        const int64_t sent = now_ns();
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XFlush(display);
        fprintf(out, "press %lld %d\n", (long long)sent, proof);
        if (proof) read_for(&reader, out, sent + 4 * PERIOD_NS);
        sleep_until(sent + HOLD_NS > now_ns() ? sent + HOLD_NS : now_ns());
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
    }
    free(slice);
    XSync(display, False);
    fclose(out);
    return 0;
}
