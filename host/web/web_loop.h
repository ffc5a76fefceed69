// The page's frame loop: a browser cannot wait in a loop of its own, so the
// web host calls the program's frames from requestAnimationFrame, and after
// the game has ended offers to start it again without a reload.
#pragma once

#include <cstdint>

// What the host drives; every function runs on the page's main thread.
struct HostWebProgram {
    void (*start)();          // up to the first frame (host_start happens inside)
    void (*frame)();          // one frame of the game
    bool (*finished)();       // the game asked to end
    void (*stop)();           // tears down what start made (host_shutdown happens inside)
};

// Starts the program now and keeps its frames coming. Returns at once; the
// table must outlive the page.
void host_web_run(const HostWebProgram* program);

// The tests' page: the same, but with "clock=manual" in the page's query the
// frames and their ticks come from host_web_test_frame instead (the test
// clock). Only the tests' build has it (host/web/web_test_clock.cpp).
void host_web_run_for_tests(const HostWebProgram* program);

// Whether a run is on, told by the program after each frame: taps steer
// during a run and start one on the title, and the page keeps the screen on.
void host_web_playing(bool playing);

// One frame now, at the tick the test clock was set to; false when no game runs.
bool host_web_loop_step();

extern "C" {
// The page's "Play again": starts the program again after it has ended.
void host_web_restart();
// A replay handed to the page: ends the program if it runs and starts it again.
void host_web_start_over();
}
