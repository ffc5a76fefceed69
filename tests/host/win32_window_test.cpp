// The Windows host's window, message table, key mapping, pump and tick counter,
// through a real "Kooll2021" window and real messages.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "host/win32/win32_state.h"
#include "host/win32/win32_window.h"

namespace {

// Exercises the Windows host through one real window shared by the whole suite, with a spy
// procedure placed in front of the host's own. Messages are sent or posted to that window; the spy
// notes each number in `seen` and passes nearly all on, and the recorder callbacks write what the
// game would hear into this list. Callbacks are in force only while host_pump runs, so tests that
// need them inside a sent message post RUN_ACTION and let the pump carry out the action. Both
// lists are emptied before each window test. The tick counter test stands apart and needs no
// window.
std::vector<std::string> calls;

void record_quit() { calls.push_back("quit"); }
void record_resize(int width, int height) {
    calls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
}
void record_start() { calls.push_back("start"); }
void record_up() { calls.push_back("up"); }
void record_down() { calls.push_back("down"); }

// The slots are filled by position, and four share one signature, so the compiler would not notice
// two of them changing places.
const HostCallbacks recorder = {record_quit, record_resize, record_start, record_up, record_down};

// Everything the window receives passes this spy first. A posted WM_APP runs
// the test's action inside host_pump, where the callbacks are published.
constexpr UINT RUN_ACTION = WM_APP;
// Does nothing when it arrives; seeing it shows how far a pump got through the queue.
constexpr UINT MARKER = WM_APP + 1;
std::vector<UINT> seen;
WNDPROC host_proc;
// A plain function pointer cannot carry data, so whatever an action needs goes through globals
// such as current_row.
void (*action)();

// Notes the message before anything handles it, so `seen` also holds messages that the default
// handling sends on to the window while it is still working on an earlier one.
LRESULT CALLBACK spy(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    seen.push_back(message);
    if (message == RUN_ACTION) {
        action();
        return 0;
    }
    if (message == MARKER) {
        return 0;
    }
    // The menu loop that the default handling would enter waits for the user.
    if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_KEYMENU) {
        return 0;
    }
    // The earlier procedure has to be called through CallWindowProcA, because the value Windows
    // handed back may be a handle and not a plain function address.
    return CallWindowProcA(host_proc, window, message, wparam, lparam);
}

bool saw(UINT message) {
    for (UINT m : seen) {
        if (m == message) return true;
    }
    return false;
}

// Packs the key data as Windows lays it out: repeat count in bits 0 to 15, scan code in bits 16 to
// 23, Alt in bit 29 and "was already down" in bit 30. A count of 2 with scan code 0x39 gives
// 0x00390002, and 0x40390002 if the key was down before.
LPARAM key_lparam(unsigned repeat_count, unsigned virtual_key, bool was_down = false,
                  bool alt = false) {
    const unsigned scan = MapVirtualKeyA(virtual_key, MAPVK_VK_TO_VSC);
    return static_cast<LPARAM>((repeat_count & 0xFFFF) | (scan & 0xFF) << 16 |
                               (alt ? 1u << 29 : 0u) | (was_down ? 1u << 30 : 0u));
}

// Runs one message through the pump, the way Windows delivers it while the frame loop pumps.
struct Row {
    const char* what;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    std::vector<std::string> expected;
    LRESULT result;
};
const Row* current_row;
LRESULT row_result;
// A message sent from the window's own thread calls the procedure directly, so the result is ready
// on return and the whole exchange happens inside the running pump.
void send_row() {
    row_result = SendMessageA(host_state.window, current_row->message, current_row->wparam,
                              current_row->lparam);
}

class Win32Window : public ::testing::Test {
protected:
    // The class must exist before the window, and the window before its procedure can be replaced.
    // The spy goes in last, so it does not see the messages sent during creation and showing.
    static void SetUpTestSuite() {
        host_state.instance = GetModuleHandleA(NULL);
        win32_register_class();
        win32_create_window(640, 480, false);
        win32_show_window();
        host_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(host_state.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(spy)));
    }

    void SetUp() override {
        // Whatever showing the window queued is delivered with nothing published.
        MSG message;
        while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        // Cleared only after the queue has been drained, since that draining goes through the spy
        // as well.
        calls.clear();
        seen.clear();
    }

    // The action has to be stored before the pump runs, because the spy calls it as soon as the
    // posted message is dispatched.
    static void pump_action(void (*run)()) {
        action = run;
        PostMessageA(host_state.window, RUN_ACTION, 0, 0);
        host_pump(&recorder);
    }
};

TEST_F(Win32Window, ClassAndWindowAreAsRegistered) {
    HWND window = host_state.window;
    char text[32] = {};
    GetWindowTextA(window, text, sizeof(text));
    EXPECT_STREQ(text, "Kooll");
    char class_name[32] = {};
    GetClassNameA(window, class_name, sizeof(class_name));
    EXPECT_STREQ(class_name, "Kooll2021");

    WNDCLASSA window_class = {};
    ASSERT_TRUE(GetClassInfoA(host_state.instance, "Kooll2021", &window_class));
    EXPECT_EQ(window_class.style, static_cast<UINT>(CS_OWNDC | CS_HREDRAW | CS_VREDRAW));
    // Replacing the procedure of one window leaves its class alone, so the host's own procedure is
    // still found here and not the spy.
    EXPECT_EQ(window_class.lpfnWndProc, host_window_proc);
    EXPECT_EQ(window_class.hbrBackground, nullptr);
    EXPECT_EQ(window_class.cbClsExtra, 0);
    EXPECT_EQ(window_class.cbWndExtra, 0);
    EXPECT_EQ(window_class.hCursor, LoadCursorA(NULL, IDC_ARROW));

    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    const LONG_PTR wanted = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // Windows adds style bits of its own, such as the one for visible, so only the wanted bits are
    // compared.
    EXPECT_EQ(style & wanted, wanted);
    EXPECT_EQ(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_POPUP), 0);
    const LONG_PTR ex_style = GetWindowLongPtrA(window, GWL_EXSTYLE);
    EXPECT_EQ(ex_style & (WS_EX_APPWINDOW | WS_EX_WINDOWEDGE), WS_EX_APPWINDOW | WS_EX_WINDOWEDGE);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetFocus(), window);
}

TEST_F(Win32Window, ClientAreaIsTheConfiguredSizeAt100By100) {
    RECT client = {};
    GetClientRect(host_state.window, &client);
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);
    POINT origin = {0, 0};
    // Turns the client area's corner into screen coordinates: it is the client area that sits at
    // 100, 100, with the frame lying outside it.
    ClientToScreen(host_state.window, &origin);
    EXPECT_EQ(origin.x, 100);
    EXPECT_EQ(origin.y, 100);

    // Full screen: a frameless window from the screen's corner.
    const RECT full = win32_window_rect(800, 600, true);
    EXPECT_EQ(full.left, 0);
    EXPECT_EQ(full.top, 0);
    EXPECT_EQ(full.right, 800);
    EXPECT_EQ(full.bottom, 600);
}

TEST_F(Win32Window, MessageTableWhilePumping) {
    // The middle of the 640 by 480 client area in screen coordinates, 420 and 340, which is what a
    // hit test expects.
    const POINT inside = {100 + 320, 100 + 240};
    // A key-down acts with a repeat count of 0 or 1 and is dropped from 2 upwards. Sizes are read
    // as unsigned words, so 0xFFFF is 65535 and not -1. Key messages carry virtual key codes,
    // where letters use their capital: a small q has the code 0x71, which is F2.
    const std::vector<Row> rows = {
        {"size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(800, 600), {"resize 800x600"}, 0},
        {"size words unsigned", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(0xFFFF, 0x8000),
         {"resize 65535x32768"}, 0},
        {"escape", WM_KEYDOWN, VK_ESCAPE, key_lparam(1, VK_ESCAPE), {"quit"}, 0},
        {"Q", WM_KEYDOWN, 'Q', key_lparam(1, 'Q'), {"quit"}, 0},
        {"space", WM_KEYDOWN, VK_SPACE, key_lparam(1, VK_SPACE), {"start"}, 0},
        {"up", WM_KEYDOWN, VK_UP, key_lparam(1, VK_UP), {"up"}, 0},
        {"down", WM_KEYDOWN, VK_DOWN, key_lparam(1, VK_DOWN), {"down"}, 0},
        {"repeat count 0", WM_KEYDOWN, VK_SPACE, key_lparam(0, VK_SPACE), {"start"}, 0},
        {"auto-repeat", WM_KEYDOWN, VK_UP, key_lparam(1, VK_UP, true), {"up"}, 0},
        {"merged repeats", WM_KEYDOWN, VK_SPACE, key_lparam(2, VK_SPACE), {}, 0},
        {"merged repeats of escape", WM_KEYDOWN, VK_ESCAPE, key_lparam(300, VK_ESCAPE), {}, 0},
        {"left arrow", WM_KEYDOWN, VK_LEFT, key_lparam(1, VK_LEFT), {}, 0},
        {"return", WM_KEYDOWN, VK_RETURN, key_lparam(1, VK_RETURN), {}, 0},
        {"F2 (the code of q)", WM_KEYDOWN, 'q', key_lparam(1, 'q'), {}, 0},
        {"key up", WM_KEYUP, VK_SPACE, key_lparam(1, VK_SPACE), {}, 0},
        {"character", WM_CHAR, 'q', key_lparam(1, 'Q'), {}, 0},
        {"activate", WM_ACTIVATE, WA_ACTIVE, 0, {}, 0},
        {"mouse move", WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), {}, 0},
        {"left button", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), {}, 0},
        {"left button up", WM_LBUTTONUP, 0, MAKELPARAM(5, 5), {}, 0},
        // Default handling answers these: the title's length and a hit in the client area.
        {"text length", WM_GETTEXTLENGTH, 0, 0, {}, 5},
        {"hit test", WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y), {}, HTCLIENT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        calls.clear();
        current_row = &row;
        // No row expects -1, so a message that was never sent cannot pass on a result left over
        // from the row before.
        row_result = -1;
        pump_action(send_row);
        EXPECT_EQ(calls, row.expected);
        EXPECT_EQ(row_result, row.result);
    }
}

// koollglide's board draws 640 x 480 whatever the window: the game lays its
// picture out for that in a client area of any size, and learns of a minimised
// window as 0 x 0 all the same.
TEST_F(Win32Window, AFixedSizeDeviceKeepsItsLayoutSize) {
    HostDevice fixed = {};
    fixed.fixed_width = 640;
    fixed.fixed_height = 480;
    const HostDevice* was = host_state.device;
    host_state.device = &fixed;
    const std::vector<Row> rows = {
        {"larger", WM_SIZE, SIZE_RESTORED, MAKELPARAM(1280, 720), {"resize 640x480"}, 0},
        {"smaller", WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 200), {"resize 640x480"}, 0},
        {"minimised", WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0), {"resize 0x0"}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        calls.clear();
        current_row = &row;
        pump_action(send_row);
        EXPECT_EQ(calls, row.expected);
    }
    int width = 0, height = 0;
    win32_layout_size(800, 600, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    host_state.device = was;
}

TEST_F(Win32Window, NothingIsPublishedOutsideThePump) {
    // The messages still count as handled, with result 0, although nobody is there to hear them.
    EXPECT_EQ(SendMessageA(host_state.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 200)), 0);
    EXPECT_EQ(SendMessageA(host_state.window, WM_KEYDOWN, VK_ESCAPE, key_lparam(1, VK_ESCAPE)), 0);
    EXPECT_EQ(SendMessageA(host_state.window, WM_KEYDOWN, VK_SPACE, key_lparam(1, VK_SPACE)), 0);
    EXPECT_TRUE(calls.empty());
    // And the pump leaves nothing published behind it.
    host_pump(&recorder);
    // If the pump left its callbacks in place, this key would add "up" to the list.
    SendMessageA(host_state.window, WM_KEYDOWN, VK_UP, key_lparam(1, VK_UP));
    EXPECT_TRUE(calls.empty());
}

TEST_F(Win32Window, PostedKeysAreTranslatedAndDelivered) {
    // Held keys: every single auto-repeat triggers again; the character made
    // by TranslateMessage goes to the default handling and triggers nothing.
    PostMessageA(host_state.window, WM_KEYDOWN, VK_SPACE, key_lparam(1, VK_SPACE));
    PostMessageA(host_state.window, WM_KEYDOWN, VK_SPACE, key_lparam(1, VK_SPACE, true));
    PostMessageA(host_state.window, WM_KEYDOWN, VK_DOWN, key_lparam(1, VK_DOWN));
    PostMessageA(host_state.window, WM_KEYDOWN, VK_DOWN, key_lparam(1, VK_DOWN, true));
    PostMessageA(host_state.window, WM_KEYDOWN, VK_DOWN, key_lparam(3, VK_DOWN, true));
    PostMessageA(host_state.window, WM_KEYUP, VK_DOWN, key_lparam(1, VK_DOWN, true));
    PostMessageA(host_state.window, WM_KEYDOWN, 'A', key_lparam(1, 'A'));
    host_pump(&recorder);
    // Space and Down each count twice, for the press and the single repeat. The merged repeat of
    // 3, the key-up and the A key add nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "start", "down", "down"}));
    EXPECT_TRUE(saw(WM_CHAR));
}

TEST_F(Win32Window, QuitMessageIsConsumedAndLaterMessagesWait) {
    PostMessageA(host_state.window, WM_KEYDOWN, VK_UP, key_lparam(1, VK_UP));
    // Windows hands out this quit message only once no posted messages are left, so the Up key
    // posted before it comes first.
    PostQuitMessage(0);
    host_pump(&recorder);
    EXPECT_EQ(calls, (std::vector<std::string>{"up", "quit"}));

    // A quit message in the middle of the queue: what follows stays for the next pump.
    calls.clear();
    // Posted like this, WM_QUIT is an ordinary entry that keeps its place in the queue, unlike the
    // one from PostQuitMessage.
    PostMessageA(NULL, WM_QUIT, 0, 0);
    PostMessageA(host_state.window, WM_KEYDOWN, VK_DOWN, key_lparam(1, VK_DOWN));
    PostMessageA(host_state.window, MARKER, 0, 0);
    host_pump(&recorder);
    EXPECT_EQ(calls, (std::vector<std::string>{"quit"}));
    EXPECT_FALSE(saw(MARKER));
    MSG waiting;
    // Looks without removing, so the key is still there for the next pump.
    EXPECT_TRUE(PeekMessageA(&waiting, NULL, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(waiting.message, static_cast<UINT>(WM_KEYDOWN));
    host_pump(&recorder);
    EXPECT_EQ(calls, (std::vector<std::string>{"quit", "down"}));
    EXPECT_TRUE(saw(MARKER));
    // Quitting is only reported to the game; the window itself must survive it.
    EXPECT_TRUE(IsWindow(host_state.window));
}

TEST_F(Win32Window, CloseRequestsQuitOnce) {
    // Closing posts a quit message and leaves the window standing.
    EXPECT_EQ(SendMessageA(host_state.window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(host_state.window));
    EXPECT_TRUE(calls.empty());
    host_pump(&recorder);
    EXPECT_EQ(calls, (std::vector<std::string>{"quit"}));
    // The request was used up by the first pump, so a second one must not report it again.
    host_pump(&recorder);
    EXPECT_EQ(calls, (std::vector<std::string>{"quit"}));
}

TEST_F(Win32Window, AltF4GoesThroughTheDefaultHandlingToQuit) {
    // The default handling turns Alt+F4 into a close command, that into WM_CLOSE, and the host's
    // answer to WM_CLOSE into a quit message.
    PostMessageA(host_state.window, WM_SYSKEYDOWN, VK_F4, key_lparam(1, VK_F4, false, true));
    host_pump(&recorder);
    // The quit may come out of either pump; over both together it must be reported exactly once.
    host_pump(&recorder);
    EXPECT_TRUE(saw(WM_SYSCOMMAND));
    EXPECT_TRUE(saw(WM_CLOSE));
    EXPECT_EQ(calls, (std::vector<std::string>{"quit"}));
}

TEST_F(Win32Window, SystemKeysAndRightButtonGetDefaultHandling) {
    // The default handling opens the menu when F10 is released after a system
    // key-down; a plain key-up is swallowed, so it never sees that release.
    SendMessageA(host_state.window, WM_SYSKEYDOWN, VK_F10, key_lparam(1, VK_F10));
    SendMessageA(host_state.window, WM_KEYUP, VK_F10, key_lparam(1, VK_F10, true));
    EXPECT_FALSE(saw(WM_SYSCOMMAND));
    SendMessageA(host_state.window, WM_SYSKEYDOWN, VK_F10, key_lparam(1, VK_F10));
    SendMessageA(host_state.window, WM_SYSKEYUP, VK_F10, key_lparam(1, VK_F10, true));
    // The key-up sent as a system key does reach the default handling, which asks for the menu.
    // The spy swallows that command, as the menu would wait for a user.
    EXPECT_TRUE(saw(WM_SYSCOMMAND));

    // A right click asks for the context menu; a left click does nothing.
    seen.clear();
    SendMessageA(host_state.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageA(host_state.window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_FALSE(saw(WM_CONTEXTMENU));
    SendMessageA(host_state.window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    SendMessageA(host_state.window, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(saw(WM_CONTEXTMENU));
    EXPECT_TRUE(calls.empty());
}

// ShowWindow sends the size messages before it returns, so this has to run as a pump action for
// the callbacks to hear them.
void minimize_and_restore() {
    ShowWindow(host_state.window, SW_MINIMIZE);
    ShowWindow(host_state.window, SW_RESTORE);
}

TEST_F(Win32Window, MinimizingReportsAnEmptyClientAndRestoringTheFullOne) {
    pump_action(minimize_and_restore);
    // Windows may report further sizes on the way, so only the first and the last entry are fixed.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front(), "resize 0x0");
    EXPECT_EQ(calls.back(), "resize 640x480");
}

TEST(Win32Ticks, CountFromTheFirstCallWithTheSystemCounter) {
    const DWORD before_first = GetTickCount();
    const int first = host_ticks();
    const DWORD after_first = GetTickCount();
    // Two immediate readings: normally 0, never more than the counter moved meanwhile.
    EXPECT_GE(first, 0);
    // The starting point was read between the two outer readings, so the first result cannot
    // exceed their difference.
    EXPECT_LE(static_cast<DWORD>(first), after_first - before_first);

    // Later calls move exactly with the system counter.
    while (GetTickCount() - after_first < 20) Sleep(1);
    const DWORD before_later = GetTickCount();
    const int later = host_ticks();
    const DWORD after_later = GetTickCount();
    // Each host reading lies between two system readings, which bounds the difference from both
    // sides. With 1000 and 1016 around the first call and 1047 on both sides of the later one, it
    // must lie between 31 and 47. Unsigned subtraction stays right even if the system counter
    // wraps round in between.
    EXPECT_GE(static_cast<DWORD>(later - first), before_later - after_first);
    EXPECT_LE(static_cast<DWORD>(later - first), after_later - before_first);
}

}  // namespace
