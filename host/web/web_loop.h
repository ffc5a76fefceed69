// The page's frame loop: a browser cannot wait in a loop of its own, so the
// web host calls the program's frames from requestAnimationFrame, and after
// the game has ended offers to start it again without a reload.
#pragma once

// What the host drives; every function runs on the page's main thread.
struct HostWebProgram {
    void (*start)();          // up to the first frame (host_start happens inside)
    void (*frame)();          // one frame of the game
    bool (*finished)();       // the game asked to end
    void (*stop)();           // tears down what start made (host_shutdown happens inside)
};

// Starts the program now and keeps its frames coming. With "clock=manual" in
// the page's query, frames and their ticks come from host_web_test_frame
// instead (the test clock). Returns at once; the table must outlive the page.
void host_web_run(const HostWebProgram* program);

extern "C" {
// The page's "Play again": starts the program again after it has ended.
void host_web_restart();
// A replay handed to the page: ends the program if it runs and starts it again.
void host_web_start_over();
// The test clock: one frame at this tick. 0 when no game runs on it.
int host_web_test_frame(int tick);
}
