// The SDL host's pump on real SDL events (dummy video driver): keys, repeats,
// pads, size changes and the quit request reach the game's slots as on Windows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/sdl/sdl_host.h"

namespace {

// Drives host_pump with events pushed onto SDL's own queue and checks which callbacks run, and in
// what order. Each callback appends a line of text to this shared list, so a test pushes events,
// pumps, then compares the whole list. The fixture starts SDL and empties both the queue and the
// list before a test, and shuts SDL down after it.
std::vector<std::string> calls;

void on_quit() { calls.push_back("quit"); }
void on_resize(int width, int height) {
    calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
}
void on_start() { calls.push_back("start"); }
void on_up() { calls.push_back("up"); }
void on_down() { calls.push_back("down"); }

// Filled by position: on_start, on_up and on_down have the same type, so a swapped pair would
// still compile and only show as wrong names in the tests.
const HostCallbacks game_slots = {on_quit, on_resize, on_start, on_up, on_down};

class SdlPump : public testing::Test {
protected:
    void SetUp() override {
        // Must come before host_sdl_init, since SDL picks its video driver when video starts; the
        // dummy one needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        char reason[256] = {};
        ASSERT_TRUE(host_sdl_init(reason, sizeof reason)) << reason << SDL_GetError();
        // Starting SDL can queue events of its own, such as a device being added; left in, they
        // would reach the first pump of a test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        calls.clear();
    }
    void TearDown() override { SDL_Quit(); }

    static void push_key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event event = {};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        // SDL_PushEvent gives 1 when queued, 0 when filtered out and a negative value on error, so
        // a dropped event fails here and not later as a missing call.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static void push_button(Uint32 type, Uint8 button) {
        SDL_Event event = {};
        event.type = type;
        event.cbutton.button = button;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // data1 and data2 carry the new width and height for size events; the others leave them 0.
    static void push_window(Uint8 what, Uint32 window_id, int data1 = 0, int data2 = 0) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.windowID = window_id;
        event.window.data1 = data1;
        event.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static void push_type(Uint32 type) {
        SDL_Event event = {};
        event.type = type;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
};

TEST_F(SdlPump, KeysCallTheirSlotsAndRepeatsTriggerAgain) {
    struct Case {
        SDL_Keycode key;
        const char* slot;  // null: no slot at all
    };
    const Case cases[] = {
        {SDLK_ESCAPE, "quit"}, {SDLK_q, "quit"},  {SDLK_SPACE, "start"}, {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},   {SDLK_a, nullptr}, {SDLK_RETURN, nullptr}, {SDLK_LEFT, nullptr},
        {SDLK_F10, nullptr},
    };
    for (const Case& c : cases) {
        calls.clear();
        push_key(SDL_KEYDOWN, c.key);
        push_key(SDL_KEYDOWN, c.key, 1);  // auto-repeat while held
        push_key(SDL_KEYUP, c.key);
        host_pump(&game_slots);
        std::vector<std::string> want;
        // One call for the press and one for the repeat, none for the release: Up gives "up",
        // "up". A key without a slot must leave the list empty.
        if (c.slot) want = {c.slot, c.slot};
        EXPECT_EQ(calls, want) << SDL_GetKeyName(c.key);
    }
}

TEST_F(SdlPump, QuitRequestEndsThePumpAndLeavesLaterEventsQueued) {
    push_key(SDL_KEYDOWN, SDLK_UP);
    push_type(SDL_QUIT);
    push_key(SDL_KEYDOWN, SDLK_SPACE);
    host_pump(&game_slots);
    // Space was queued behind the quit request, so it is absent here and must arrive with the
    // second pump, without a second "quit".
    EXPECT_EQ(calls, (std::vector<std::string>{"up", "quit"}));
    calls.clear();
    host_pump(&game_slots);
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
}

TEST_F(SdlPump, NothingReachesTheGameBetweenPumps) {
    push_key(SDL_KEYDOWN, SDLK_DOWN);
    push_type(SDL_QUIT);
    // Moves system events into SDL's queue but does not take the pushed ones out, so a callback
    // seen now would have bypassed host_pump.
    SDL_PumpEvents();
    EXPECT_TRUE(calls.empty());
    host_pump(&game_slots);
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "quit"}));
}

TEST_F(SdlPump, SizeChangesMinimiseAndRestore) {
    SDL_Window* window = host_sdl_create_window(800, 600, HOST_SDL_WINDOWED, nullptr, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    // Creating the window queues events for it too; they go first so that the list holds answers
    // to the pushed ones alone.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const Uint32 id = SDL_GetWindowID(window);
    push_window(SDL_WINDOWEVENT_SIZE_CHANGED, id, 1024, 768);
    push_window(SDL_WINDOWEVENT_RESIZED, id, 1024, 768);  // the same change, told once
    push_window(SDL_WINDOWEVENT_MINIMIZED, id);
    push_window(SDL_WINDOWEVENT_RESTORED, id);
    push_window(SDL_WINDOWEVENT_FOCUS_LOST, id);
    push_window(SDL_WINDOWEVENT_EXPOSED, id);
    host_pump(&game_slots);
    // The pushed events only announce sizes and the real window stays 800 x 600, so restoring
    // reports that and not the 1024 x 768 announced before. Losing focus and being exposed add
    // nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"resize 1024x768", "resize 0x0", "resize 800x600"}));
    SDL_DestroyWindow(window);
}

// koollglide's board draws 640 x 480 whatever the window: the game lays its
// picture out for that in a window of any size, minimised still 0 x 0.
TEST_F(SdlPump, AFixedSizeDeviceKeepsItsLayoutSize) {
    SDL_Window* window = host_sdl_create_window(800, 600, HOST_SDL_WINDOWED, nullptr, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    HostDevice fixed = {};
    fixed.fixed_width = 640;
    fixed.fixed_height = 480;
    // The host's state is global and is about to point at a local device, so the whole of it is
    // copied here and put back before the test returns.
    const SdlHostState was = sdl_host;
    sdl_host.device = &fixed;
    sdl_host.window = window;
    const Uint32 id = SDL_GetWindowID(window);
    push_window(SDL_WINDOWEVENT_SIZE_CHANGED, id, 1280, 720);
    push_window(SDL_WINDOWEVENT_MINIMIZED, id);
    push_window(SDL_WINDOWEVENT_RESTORED, id);
    host_pump(&game_slots);
    EXPECT_EQ(calls, (std::vector<std::string>{"resize 640x480", "resize 0x0", "resize 640x480"}));
    sdl_host = was;
    SDL_DestroyWindow(window);
}

TEST_F(SdlPump, ControllerButtonsPlayToo) {
    const Uint8 pressed[] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                             SDL_CONTROLLER_BUTTON_A,       SDL_CONTROLLER_BUTTON_START,
                             SDL_CONTROLLER_BUTTON_B,       SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                             SDL_CONTROLLER_BUTTON_BACK};
    for (Uint8 button : pressed) {
        push_button(SDL_CONTROLLERBUTTONDOWN, button);
        push_button(SDL_CONTROLLERBUTTONUP, button);
    }
    host_pump(&game_slots);
    // Seven buttons give five calls: A and Start both start, Back quits, while B, D-pad left and
    // the releases give none.
    EXPECT_EQ(calls, (std::vector<std::string>{"up", "down", "start", "start", "quit"}));
}

// A pad plugged in is opened by the pump itself; its presses then arrive as
// controller buttons.
TEST_F(SdlPump, APlugInPadIsOpenedAndPlays) {
    // No axes, no hats, and one button for each controller button, so an SDL_CONTROLLER_BUTTON
    // value can serve as the raw button number below.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 0,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    host_pump(&game_slots);  // the device-added event: the pump opens the pad
    EXPECT_TRUE(calls.empty());
    // The instance ID stays with this pad, while a device index can shift as devices come and go.
    const SDL_JoystickID id = SDL_JoystickInstanceID(stick);
    // SDL finds only opened controllers by this ID, and the joystick handle above does not count
    // as one, so a result shows the pump opened the pad.
    ASSERT_NE(SDL_GameControllerFromInstanceID(id), nullptr);

    const int presses[] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_A,
                           SDL_CONTROLLER_BUTTON_BACK};
    for (int button : presses) {
        SDL_JoystickSetVirtualButton(stick, button, SDL_PRESSED);
        // Setting a virtual button only stores its state; the update turns the change into events
        // for the pump.
        SDL_JoystickUpdate();
        host_pump(&game_slots);
        SDL_JoystickSetVirtualButton(stick, button, SDL_RELEASED);
        SDL_JoystickUpdate();
        host_pump(&game_slots);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"up", "start", "quit"}));
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    host_pump(&game_slots);  // removed: the pump closes its pad
    EXPECT_EQ(SDL_GameControllerFromInstanceID(id), nullptr);
}

TEST_F(SdlPump, MouseAndTextAreIgnored) {
    push_type(SDL_MOUSEMOTION);
    push_type(SDL_MOUSEBUTTONDOWN);
    push_type(SDL_MOUSEBUTTONUP);
    push_type(SDL_TEXTINPUT);
    push_type(SDL_MOUSEWHEEL);
    host_pump(&game_slots);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SdlPump, TicksCountFromTheFirstCall) {
    SDL_Delay(60);  // SDL's own counter has run on since SDL_Init
    const int first = host_ticks();
    EXPECT_GE(first, 0);
    // SDL's raw counter would read at least 60 after the delay, so a value under 30 shows that the
    // count began with this call.
    EXPECT_LT(first, 30);
    SDL_Delay(40);
    const int later = host_ticks();
    // Only a lower bound, as SDL_Delay may sleep longer than asked on a busy machine.
    EXPECT_GE(later - first, 40);
}

TEST(SdlHostTexts, StartKeyName) {
    EXPECT_STREQ(host_start_key_name(), "SPACE");
}

}  // namespace
