// host_start, host_present and host_shutdown of host/host.h for the page: the
// canvas at its real pixel size, the program's device on it (host/device.h),
// the page's events, and what the page says about the game.
#include <emscripten/emscripten.h>

#include "host/host.h"
#include "host/web/web_host.h"
#include "host/web/web_loop.h"

WebHostState web_host = {};

// clang-format off
EM_JS(void, web_page_say, (int state, const char* text), {
    if (window.koollPage) window.koollPage.say(state, text ? UTF8ToString(text) : "");
});

EM_JS(void, web_page_playing, (int playing), {
    if (window.koollPage && window.koollPage.playing) window.koollPage.playing(playing !== 0);
});

// When the first picture of the page was handed to the browser, for people
// measuring how long the page takes to show the title.
EM_JS(void, web_page_mark_first_frame, (), {
    if (window.performance && performance.mark && !performance.getEntriesByName("kooll-first-frame").length)
        performance.mark("kooll-first-frame");
});
// clang-format on

void host_web_page_say(HostWebPageState state, const char* text) {
    web_page_say(static_cast<int>(state), text);
}

void host_web_playing(bool playing) {
    if (playing == web_host.playing) return;
    web_host.playing = playing;
    web_page_playing(playing ? 1 : 0);
}

void host_web_fatal(const char* text) {
    host_web_page_say(HOST_WEB_FAILED, text);
    // Leaves this call without an error: the page and its words stay.
    emscripten_exit_with_live_runtime();
}

void host_use_device(const HostDevice* device) {
    web_host.device = device;
}

void host_start(int* width, int* height) {
    const HostDevice* device = web_host.device;
    web_host = WebHostState{};
    web_host.device = device;
    // The page has no kooll.ini: the canvas's size lays the picture out.
    host_web_canvas_size(&web_host.width, &web_host.height);
    HostWindow& view = web_host.view;
    view.native = const_cast<char*>(HOST_WEB_CANVAS);
    view.width = web_host.width;
    view.height = web_host.height;
    view.bpp = 32;
    view.fatal = host_web_fatal;
    device->attach(&view);
    web_host.pads_resync = true;   // what a pad holds at the start was pressed before
    host_web_listen();
    web_host.started = true;
    host_web_page_say(HOST_WEB_RUNNING, nullptr);
    *width = web_host.width;
    *height = web_host.height;
}

void host_present() {
    web_host.device->present();
    web_page_mark_first_frame();
}

void host_shutdown() {
    host_web_playing(false);
    host_web_unlisten();
    sound_web_stop();
    if (web_host.started) web_host.device->detach();
    web_host.started = false;
}
