// The window host's machine, in SDL's display-less "dummy" video driver: what
// the window shows, presenting only when something changed, a script's wait
// lines in real time with the user's input queued behind them, closing, paste,
// input nobody reads, and a machine without audio.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/devices.h>
#include <somarik/host/machine/machine.h>
#include <somarik/host/machine/run_end.h>
#include <somarik/host/run/runner.h>
#include <somarik/host/picture/composition.h>
#include <somarik/host/run/script.h>
#include <somarik/host/run/script_file.h>
#include <somarik/host/sdl/sdl_handles.h>
#include <somarik/host/sdl/sdl_machine.h>
#include <somarik/host/sdl/sdl_present.h>
#include <somarik/host/sdl/sdl_title.h>
#include <somarik/host/sdl/sdl_window.h>
#include <somarik/input/event.h>
#include <somarik/input/timer.h>
#include <somarik/text/clipboard.h>
#include <somarik/reset.h>
#include <somarik/gfx/prims.h>
#include <somarik/input/edit.h>

#include "tests/support/temp_folder.h"

namespace somarik::host {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, because the pointer getenv returns
    // may not survive a change to the variable. The name is kept as a bare pointer, so it must
    // outlive the object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // A variable that was absent before is removed again rather than left empty, since getenv
        // tells the two apart.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would put the old value back a second time, perhaps over a newer setting.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Uses the steady clock, so a change of the system time cannot disturb the limits tested. The
// result is cut to whole milliseconds: 59.9 ms counts as 59 and fails a check for at least 60.
uint64_t ms_since(std::chrono::steady_clock::time_point start) {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

// Gives each test a real window at scale 1 and a machine installed as the current one, so that the
// program-side calls (kbd_key_waiting, mouse_status, snd_tone and the rest) reach it. Tests put
// input in at either end: SDL events through push_event, or transitions straight into the
// machine's feed. Most then poll the keyboard once to make the host work, and read the window back
// with shown.
class SdlMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<SdlWindow>();
        std::string error;
        // A failure here ends SetUp early. Googletest then skips the test body but still runs
        // TearDown, which copes with a machine that was not made.
        ASSERT_TRUE(window_->open(1, &error)) << error;
        // The machine keeps using this window, so the window is made first. The last argument is
        // the name in front of the messages that the tests look for on standard error, as in
        // "test: 2 characters typed".
        machine_ = std::make_unique<SdlMachine>(*window_, RealClock(9u * 3600u * 1000u), "test");
        machine_->echo_stdout = false;
        set_current(machine_.get());
        somarik_reset();
    }
    // Undoes SetUp backwards: no machine is current by the time it is destroyed, it goes before
    // the window it was built on, and SDL shuts down after both.
    void TearDown() override {
        set_current(nullptr);
        machine_.reset();
        window_.reset();
        SDL_Quit();
    }

    SdlMachine& machine() { return *machine_; }
    SDL_Window* sdl_window() { return window_->window(); }

    // The platform must be chosen before gfx_open, which sets up the screen from it: 1 gives
    // 640x200 with tall pixels, 0 gives 640x400.
    void open_screen(uint8_t platform = 1) {
        gfx_platform = platform;
        gfx_open();
    }
    // Parses the whole text before anything is queued, so a bad script queues nothing. The new
    // lines go behind what the feed already holds, and line numbers start at 1 for each call.
    void script(const char* text) {
        std::vector<InputTransition> parsed;
        ScriptError error;
        ASSERT_TRUE(parse_script(text, &parsed, &error)) << error.message;
        for (InputTransition& t : parsed) machine_->feed.push(std::move(t));
    }
    // The program polls the keyboard until a key is waiting.
    static bool key_within_polls(int polls) {
        // Each poll also lets the host take events, present and sleep, so the count bounds the
        // time as well. The key is left waiting for kbd_read_key, and running out of polls fails a
        // test where an endless loop would hang it.
        for (int i = 0; i < polls; ++i)
            if (kbd_key_waiting()) return true;
        return false;
    }
    // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on an error, so only 1 will do.
    static void push_event(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void push_text(const char* utf8) {
        // The event's own text array holds 31 bytes and the terminator; SDL_strlcpy cuts anything
        // longer, so this helper is for short texts.
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        push_event(e);
    }
    // The window's pixels as the host last drew them: 1 white, 0 black.
    std::vector<uint8_t> shown(int* w, int* h) {
        // The surface is asked for anew on each call, because SDL replaces it when the window
        // changes size.
        SDL_Surface* surface = SDL_GetWindowSurface(sdl_window());
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the next line leaves with an empty picture.
        EXPECT_NE(surface, nullptr) << SDL_GetError();
        if (surface == nullptr) return {};
        *w = surface->w;
        *h = surface->h;
        // Converting to one known format makes the colour test independent of the window's own
        // pixel layout and of padding at the end of its rows.
        std::vector<uint32_t> argb(static_cast<size_t>(*w) * static_cast<size_t>(*h));
        EXPECT_EQ(SDL_ConvertPixels(*w, *h, surface->format->format, surface->pixels, surface->pitch,
                                    SDL_PIXELFORMAT_ARGB8888, argb.data(), *w * 4),
                  0)
            << SDL_GetError();
        std::vector<uint8_t> out(argb.size());
        // The alpha byte is masked off. Anything that is not pure white becomes 0, red included,
        // so tests that poison the window count red pixels separately.
        for (size_t i = 0; i < argb.size(); ++i) out[i] = (argb[i] & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
        return out;
    }

private:
    // Members are built in this order and destroyed in reverse: both variables are set before
    // SetUp opens the window, and put back after TearDown has shut SDL down. The audio driver
    // named here does not exist, so tests run without sound unless they name another.
    ScopedEnv video_{"SDL_VIDEODRIVER", "dummy"};
    ScopedEnv audio_{"SDL_AUDIODRIVER", "no-such-audio"};
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlMachine> machine_;
};

// The frame packs eight pixels to a byte, leftmost in the highest bit. For x = 10, y = 2 that is
// byte 1 of row 2, shifted right by 7 - 2 = 5. The coordinates are not checked.
int frame_value(int x, int y) {
    FrameView f = device_frame();
    return (f.bits[static_cast<size_t>(y) * f.stride + (x >> 3)] >> (7 - (x & 7))) & 1;
}
// The palette turns the stored value into the colour seen, in the same 1 for white and 0 for black
// that shown returns, so the two compare directly.
int shown_colour(int x, int y) {
    FrameView f = device_frame();
    return f.palette[frame_value(x, y)];
}

TEST_F(SdlMachineTest, TheWindowShowsTheScreenWithTallPixelsAndThePointerOverIt) {
    open_screen();
    mouse_reset(0xFFFF);
    mouse_show();  // counter 0: shown
    InputTransition move;
    move.kind = InputKind::Mouse;
    move.x = 100;
    move.y = 50;
    machine().feed.push(move);
    mouse_status();  // the program samples the move
    // A copy, not the view: the view points at the live buffer, which would always equal itself in
    // the comparison at the end.
    std::vector<uint8_t> frame_before(device_frame().bits,
                                      device_frame().bits + device_frame().stride * device_frame().height);
    EXPECT_FALSE(kbd_key_waiting());  // nothing pending: the host presents
    int w = 0, h = 0;
    std::vector<uint8_t> px = shown(&w, &h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 400);
    int wrong = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            // The pointer's cell is 16x16 screen pixels at (100, 50). With rows doubled it covers
            // window columns 100..115 and rows 100..131, which are left out here and sampled
            // below.
            bool under_pointer = x >= 100 && x < 116 && y >= 100 && y < 132;
            // Mismatches are counted and checked once, so a broken picture gives one failure with
            // a number rather than up to 256,000 of them.
            if (!under_pointer) wrong += px[static_cast<size_t>(y * w + x)] != shown_colour(x, y / 2);
        }
    EXPECT_EQ(wrong, 0);
    // The arrow: its tip outline light, its body dark, two window rows per screen row.
    EXPECT_EQ(px[static_cast<size_t>(100 * w + 100)], 1);
    // Window rows 100 and 101 both show screen row 50, and 104 and 105 both show row 52, so each
    // pair must agree.
    EXPECT_EQ(px[static_cast<size_t>(101 * w + 100)], 1);
    EXPECT_EQ(px[static_cast<size_t>(104 * w + 101)], 0);
    EXPECT_EQ(px[static_cast<size_t>(105 * w + 101)], 0);
    EXPECT_EQ(px[static_cast<size_t>(104 * w + 102)], 1);
    // The frame buffer never holds the pointer.
    std::vector<uint8_t> frame_after(device_frame().bits,
                                     device_frame().bits + device_frame().stride * device_frame().height);
    EXPECT_EQ(frame_before, frame_after);
}

TEST_F(SdlMachineTest, TheTallScreenIsShownOnePixelForOne) {
    open_screen(0);  // 640x400
    // With nothing queued, this poll is what makes the host present the new screen.
    EXPECT_FALSE(kbd_key_waiting());
    int w = 0, h = 0;
    std::vector<uint8_t> px = shown(&w, &h);
    int wrong = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) wrong += px[static_cast<size_t>(y * w + x)] != shown_colour(x, y);
    EXPECT_EQ(wrong, 0);
}

TEST_F(SdlMachineTest, AResizedWindowLetterboxesAndMapsThePointerBack) {
    open_screen();
    mouse_reset(0xFFFF);
    // The 640x400 picture leaves 360 columns and 500 rows over, split evenly into bars of 180 and
    // 250.
    SDL_SetWindowSize(sdl_window(), 1000, 900);  // scale 1 with bars: the screen at (180, 250)
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The event is in window coordinates, 320 right of and 200 below the picture's corner. Halving
    // the rows gives screen point (320, 100).
    e.motion.x = 180 + 320;
    e.motion.y = 250 + 200;
    push_event(e);
    // This poll takes the motion event from SDL. The position is sampled by mouse_status after it,
    // and the second poll then presents.
    EXPECT_FALSE(kbd_key_waiting());
    MouseStatus m = mouse_status();
    EXPECT_EQ(m.x, 320);
    EXPECT_EQ(m.y, 100);
    EXPECT_FALSE(kbd_key_waiting());
    int w = 0, h = 0;
    std::vector<uint8_t> px = shown(&w, &h);
    ASSERT_EQ(w, 1000);
    EXPECT_EQ(px[static_cast<size_t>(100 * w + 500)], 0) << "the bars are black";
    int wrong = 0;
    // Steps of 7 rows and 3 columns keep the check short, yet still reach both window rows of a
    // screen row and all eight bit positions of a byte.
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 640; x += 3) wrong += px[static_cast<size_t>((250 + y) * w + 180 + x)] != shown_colour(x, y / 2);
    EXPECT_EQ(wrong, 0);
}

TEST_F(SdlMachineTest, PresentsOnlyWhenSomethingShownChangedAndOncePerRefresh) {
    open_screen();
    // A presenter of the test's own on the same window. Times are passed in as numbers, so the
    // refresh limit is tested without waiting.
    Presenter p(sdl_window());
    FrameView f = device_frame();
    p.update_view(f.width, f.height);
    MouseDriver driver;
    driver.counter = 0;
    PointerLook at_10 = pointer_look(driver, 10, 10);
    EXPECT_TRUE(p.changed(f, at_10));  // nothing shown yet
    p.present(f, at_10, 1000);
    EXPECT_FALSE(p.changed(f, at_10));
    // One millisecond after a present another must wait, but no longer than a 24 Hz refresh: 1000
    // / 24 is 41 ms in whole numbers. A second later the wait is over.
    EXPECT_GT(p.wait_before_present(1001), 0u);
    EXPECT_LE(p.wait_before_present(1001), 1000u / 24);
    EXPECT_EQ(p.wait_before_present(2000), 0u);
    EXPECT_TRUE(p.changed(f, pointer_look(driver, 11, 10))) << "the pointer moved";
    driver.custom_shape = true;
    EXPECT_TRUE(p.changed(f, pointer_look(driver, 10, 10))) << "the pointer's shape changed";
    // A driver left at its defaults has its pointer hidden, unlike the one above whose counter was
    // set to 0.
    MouseDriver hidden;
    p.present(f, pointer_look(hidden, 10, 10), 2000);
    EXPECT_FALSE(p.changed(f, pointer_look(hidden, 300, 150))) << "a hidden pointer moved: nothing to show";
    bar(0, 0, 5, 5);
    EXPECT_TRUE(p.changed(device_frame(), pointer_look(hidden, 300, 150))) << "the frame changed";
    // Presenting makes this frame the one last shown, so the change expected below can come only
    // from invalidate.
    p.present(device_frame(), pointer_look(hidden, 300, 150), 3000);
    p.invalidate();  // an expose
    EXPECT_TRUE(p.changed(device_frame(), pointer_look(hidden, 300, 150)));
}

// Fills the window's surface with red: a pixel a present wrote is black or
// white again.
void poison(SDL_Window* window) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0xFF, 0, 0));
}

// Reads each pixel as one 32-bit value, so it holds only for surfaces of four bytes a pixel; the
// test that uses it asserts that first.
int red_pixels(SDL_Window* window, const SDL_Rect& r) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    const uint32_t red = SDL_MapRGB(s->format, 0xFF, 0, 0);
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            n += *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4) == red;
    return n;
}

TEST_F(SdlMachineTest, APresentWritesOnlyThePixelsOfWhatChanged) {
    open_screen();
    Presenter p(sdl_window());
    p.update_view(640, 200);
    MouseDriver hidden;
    SDL_Surface* s = SDL_GetWindowSurface(sdl_window());
    ASSERT_EQ(s->format->BytesPerPixel, 4);
    // The first present draws the whole window. Only then is it poisoned, so that red lost later
    // was written by a later present.
    p.present(device_frame(), pointer_look(hidden, 0, 0), 1000);
    poison(sdl_window());
    const SDL_Rect window = {0, 0, s->w, s->h};
    p.present(device_frame(), pointer_look(hidden, 0, 0), 2000);
    EXPECT_EQ(red_pixels(sdl_window(), window), s->w * s->h) << "an unchanged frame writes nothing";
    setfillstyle(SOLID_FILL, 0);
    bar(100, 50, 109, 59);  // screen bytes 12..13 of rows 50..59: window pixels 96..111 of rows 100..119
    p.present(device_frame(), pointer_look(hidden, 0, 0), 3000);
    // x 100..109 lies in bytes 100 / 8 = 12 and 109 / 8 = 13, which widens the change to columns
    // 96..111. Rows 50..59 double to 100..119, giving 16x20 window pixels.
    const SDL_Rect changed = {96, 100, 16, 20};
    EXPECT_EQ(red_pixels(sdl_window(), changed), 0);
    EXPECT_EQ(red_pixels(sdl_window(), window), s->w * s->h - 16 * 20) << "only the changed bytes' rows were written";
    int w = 0, h = 0;
    std::vector<uint8_t> px = shown(&w, &h);
    for (int y = 100; y < 120; ++y)
        for (int x = 96; x < 112; ++x)
            ASSERT_EQ(px[static_cast<size_t>(y * w + x)], shown_colour(x, y / 2)) << x << "," << y;
}

TEST_F(SdlMachineTest, ADelayShowsWhatWasDrawnFirstAndReallyWaits) {
    open_screen();
    setfillstyle(SOLID_FILL, 0);
    bar(0, 0, 639, 199);  // value 0: white on the system's palette
    auto start = std::chrono::steady_clock::now();
    // No keyboard poll comes between the drawing and the check below, so the delay itself has to
    // present.
    clock_delay(60);
    EXPECT_GE(ms_since(start), 60u);
    int w = 0, h = 0;
    std::vector<uint8_t> px = shown(&w, &h);
    EXPECT_EQ(px[static_cast<size_t>(200 * w + 320)], 1) << "presented before the wait, so a flash is seen";
}

TEST_F(SdlMachineTest, AScriptWaitsInRealTimeAndTheUserQueuesBehindIt) {
    script("wait 150\nkey a\n");
    // The letter sits in SDL's queue while the script's wait is at the head of the feed. It must
    // come out after the script's own key, although it was typed before the wait was over.
    push_text("z");  // the user types while the script runs
    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(key_within_polls(100));
    EXPECT_GE(ms_since(start), 150u);
    // The low byte of a key is its character: 0x61 is a, and 0x7A below is z.
    EXPECT_EQ(kbd_read_key(), 0x1E61);
    EXPECT_TRUE(key_within_polls(100));
    EXPECT_EQ(kbd_read_key(), 0x2C7A);
    EXPECT_FALSE(kbd_key_waiting());
}

// The window's close and the quit SDL sends after it are one close request
// for the program, which decides what to do (the run goes on).
TEST_F(SdlMachineTest, ClosingTheWindowIsOneCloseRequestForTheProgram) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push_event(close);
    push_event(quit);
    // A single poll takes both events off the queue, which lets them merge into one request.
    EXPECT_FALSE(kbd_key_waiting());
    // Asking also clears the request, so the second call finds none until another close arrives.
    EXPECT_TRUE(close_requested());
    EXPECT_FALSE(close_requested()) << "one request for both";
    push_event(quit);
    EXPECT_FALSE(kbd_key_waiting());
    EXPECT_TRUE(close_requested()) << "a later close is a new request";
}

// A script from a pipe that stops sending: the window goes on (drawn, and
// closable) while it waits, and the script goes on when the pipe does.
TEST_F(SdlMachineTest, AStalledScriptPipeLeavesTheWindowAlive) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    ASSERT_EQ(write(pipe_ends[1], "key a\n", 6), 6);
    ScriptFile file;
    std::string error;
    ASSERT_TRUE(file.open("/dev/fd/" + std::to_string(pipe_ends[0]), &error)) << error;
    // The script file has its own descriptor from the open, so the test's read end can go. The
    // write end stays open: closing it would mean end of script, not a stall.
    close(pipe_ends[0]);
    // From here an empty pipe must not block a poll, or the window would freeze with it.
    file.stop_waiting();
    machine().feed.draw_first_from(&file);
    EXPECT_TRUE(key_within_polls(100));
    EXPECT_EQ(kbd_read_key(), 0x1E61);

    open_screen();
    setfillstyle(SOLID_FILL, 0);
    bar(0, 0, 639, 199);  // drawn while the pipe sends nothing
    auto start = std::chrono::steady_clock::now();
    // The polls still sleep while idle, so some seconds may pass. The limit below only has to tell
    // that from a read that never returns.
    EXPECT_FALSE(key_within_polls(20));
    EXPECT_LT(ms_since(start), 5000u) << "the polls waited for the pipe";
    int w = 0, h = 0;
    std::vector<uint8_t> px = shown(&w, &h);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(px[static_cast<size_t>(200 * w + 320)], 1) << "what was drawn is shown meanwhile";

    ASSERT_EQ(write(pipe_ends[1], "key b\n", 6), 6);
    EXPECT_TRUE(key_within_polls(100));
    EXPECT_EQ(kbd_read_key(), 0x3062);

    SDL_Event e{};
    e.type = SDL_QUIT;
    push_event(e);
    EXPECT_FALSE(key_within_polls(20));
    EXPECT_TRUE(close_requested()) << "the window's close comes through while the script waits";
    close(pipe_ends[1]);
}

TEST_F(SdlMachineTest, PasteTypesTheClipboardsCharactersTheSystemCanShow) {
    // H i space katakana-a euro kan ! newline
    ASSERT_EQ(SDL_SetClipboardText("Hi \xEF\xBD\xB1\xE2\x82\xAC\xE6\xBC\xA2!\n"), 0);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_INSERT;
    e.key.keysym.mod = KMOD_LSHIFT;
    push_event(e);
    std::vector<uint16_t> keys;
    ::testing::internal::CaptureStderr();
    while (kbd_key_waiting()) keys.push_back(kbd_read_key());
    std::string err = ::testing::internal::GetCapturedStderr();
    // Two-byte characters arrive as two keys with no scan code: 0x8A and 0xBF are the kanji in
    // Shift JIS. The euro sign and the newline give no key, and they are the two the message
    // counts.
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x2348, 0x1769, 0x3920, 0x00B1, 0x008A, 0x00BF, 0x0221}));
    EXPECT_NE(err.find("test: 2 characters typed that the system cannot show were left out"), std::string::npos) << err;
}

TEST_F(SdlMachineTest, CommittedTextIsTypedAndWhatCannotBeShownIsCounted) {
    push_text("\xE5\xAD\x97\xF0\x9F\x98\x80");  // ji, an emoji
    std::vector<uint16_t> keys;
    ::testing::internal::CaptureStderr();
    while (kbd_key_waiting()) keys.push_back(kbd_read_key());
    std::string err = ::testing::internal::GetCapturedStderr();
    // The kanji becomes its two Shift JIS bytes, while the emoji has no such code and is counted
    // once, not once for each of its four UTF-8 bytes.
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x008E, 0x009A}));
    EXPECT_NE(err.find("test: 1 character typed that the system cannot show was left out"), std::string::npos) << err;
}

TEST_F(SdlMachineTest, InputNobodyReadsDoesNotHoldBackTheKeysBehindIt) {
    // The program polls only the keyboard; a mouse move waits at the head.
    InputTransition move;
    move.kind = InputKind::Mouse;
    move.x = 7;
    move.y = 8;
    machine().feed.push(move);
    script("key q\n");
    // The head is not given up at once, since the program might still read the mouse; the large
    // count leaves room for that.
    EXPECT_TRUE(key_within_polls(5000));
    EXPECT_EQ(kbd_read_key(), 0x1071);
    // mouse_status was never called, so the feed itself must have applied the move when it let it
    // go.
    EXPECT_EQ(machine().feed.mouse_x(), 7) << "the move took effect";
    // A script line the program does not read is skipped with a message.
    script("\n\nmove 1 2\nkey w\n");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(key_within_polls(5000));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(kbd_read_key(), 0x1177);
    EXPECT_NE(err.find("input script line 3"), std::string::npos) << err;
}

TEST_F(SdlMachineTest, WhileTheButtonIsHeldThePollsHardlyWait) {
    // Held reports come once in 64 polls: a full idle sleep per poll would give
    // one every 6.4 seconds.
    EXPECT_EQ(machine().idle_wait_ms(0), SdlMachine::IDLE_WAIT_MS);
    EXPECT_EQ(machine().idle_wait_ms(7), 7u) << "a present that is due comes first";
    InputTransition press;
    press.kind = InputKind::Mouse;
    press.x = 10;
    press.y = 10;
    press.buttons = 1;
    machine().feed.push(press);
    mouse_reset(0xFFFF);
    // The press counts as held only once the program has sampled it.
    mouse_status();
    EXPECT_EQ(machine().idle_wait_ms(0), SdlMachine::HELD_WAIT_MS);
    EXPECT_EQ(machine().idle_wait_ms(7), SdlMachine::HELD_WAIT_MS);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 64; ++i) kbd_key_waiting();
    auto took = std::chrono::steady_clock::now() - start;
    // 64 polls in under 1000 ms means less than 16 ms each on average.
    EXPECT_LT(took, std::chrono::milliseconds(1000)) << "64 polls with the button held";
}

TEST_F(SdlMachineTest, AnIdleProgramSleepsNoLongerThanItsNextTimer) {
    EXPECT_EQ(machine().idle_wait_ms(0), SdlMachine::IDLE_WAIT_MS);
    const int16_t t = ev_timer_start(40, 0);
    EXPECT_LE(machine().idle_wait_ms(0), 40u);
    EXPECT_GT(machine().idle_wait_ms(0), 0u);
    EXPECT_EQ(machine().idle_wait_ms(7), 7u) << "a present that is due comes first";
    auto start = std::chrono::steady_clock::now();
    Event e;
    ev_get(&e, 1);
    EXPECT_TRUE(ev_is(&e, EV_TIMER, t));
    // The timer started a little before this clock did, so slightly less than 40 ms may be
    // measured; 30 leaves room for that.
    EXPECT_GE(ms_since(start), 30u);
    EXPECT_LT(ms_since(start), 95u) << "woken for the timer, not after a full idle sleep";
    // The timer fires once and does not repeat, so the full idle wait is back.
    EXPECT_EQ(machine().idle_wait_ms(0), SdlMachine::IDLE_WAIT_MS) << "no timer running";
}

TEST_F(SdlMachineTest, CopyAndPasteUseSdlsClipboard) {
    // The program's side is Shift JIS: the bytes 88 9F are one kanji, which SDL must receive as
    // the three UTF-8 bytes E4 BA 9C.
    ASSERT_EQ(txt_clipboard_put("Tel \x88\x9f"), 1);
    SdlText text(SDL_GetClipboardText());
    ASSERT_TRUE(text);
    EXPECT_STREQ(text.get(), "Tel \xe4\xba\x9c") << "the desktop's clipboard holds UTF-8";
    ASSERT_EQ(SDL_SetClipboardText("from the desktop\r\n"), 0);
    char out[32];
    EXPECT_EQ(txt_clipboard_get(out, sizeof out), 1);
    // The desktop's carriage return and line feed reach the program as a single newline.
    EXPECT_STREQ(out, "from the desktop\n");
}

TEST_F(SdlMachineTest, WithoutAudioATonePassesSilently) {
    auto start = std::chrono::steady_clock::now();
    snd_tone(440, 1000);
    snd_tone(880, 1000);
    // The two tones last 2000 ms together, so staying under 900 shows that neither held the
    // program up, not even the first when the second followed.
    EXPECT_LT(ms_since(start), 900u) << "never waited for";
    ASSERT_EQ(machine().tones.size(), 2u);
    EXPECT_EQ(machine().tones[1].hz, 880);
}

TEST_F(SdlMachineTest, AToneIsASquareWaveOnTheAudioDevice) {
    // SDL's disk audio driver plays into a file.
    const somarik::testing::TempFolder folder("sdl_tone");
    const std::string file = (folder / "tone.raw").string();
    // Takes the place of the fixture's missing driver and must be set before the first tone. Being
    // local, it is undone before the fixture restores the outer value.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
    auto start = std::chrono::steady_clock::now();
    snd_tone(1000, 1500);
    EXPECT_LT(ms_since(start), 1000u) << "the program does not wait for the tone";
    // Read what has played until the tone is over (no more loud samples come).
    std::vector<int16_t> samples;
    int loud = 0, last_loud = -1;
    // The file grows while the tone plays. The loop ends when two readings 150 ms apart hold the
    // same number of loud samples, and not while there are none yet; 50 tries bound it to about
    // 7.5 seconds.
    for (int tries = 0; tries < 50 && (loud == 0 || loud != last_loud); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Whole 16-bit samples only: an odd byte at the end, from a write still under way, is
        // dropped.
        samples.assign(bytes.size() / 2, 0);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        last_loud = loud;
        loud = 0;
        for (int16_t v : samples) loud += v > 1000 || v < -1000;
    }
    int high = 0, low = 0, rises = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        high += samples[i] > 1000;
        low += samples[i] < -1000;
        // A rise is a low sample directly followed by a high one. The wave starts high out of
        // silence, so the first period adds none and 1500 periods give 1499 rises.
        if (i > 0) rises += samples[i - 1] < -1000 && samples[i] > 1000;
    }
    // At 48 kHz, 1500 ms is 72,000 samples, about 36,000 of them high.
    EXPECT_GT(high, 30000);
    EXPECT_NEAR(high, low, high / 20) << "as long high as low";
    EXPECT_NEAR(rises, 1499, 3) << "1500 periods in 1500 ms";
}

// What the input method composes shows at the caret a program told the
// host of, in the system's font (the pixels composition_patch gives), over
// the screen: the frame buffer never holds it, and once the composition ends
// the window shows the screen as it was.
TEST_F(SdlMachineTest, TheCompositionShowsAtTheCaretAndGoesWithoutATrace) {
    open_screen();
    gfx_clear_box_abs(80, 50, 300, 90, 1);
    txt_caret_at(100, 60, 8, 16);
    EXPECT_FALSE(kbd_key_waiting());
    int w = 0, h = 0;
    const std::vector<uint8_t> before = shown(&w, &h);
    const std::vector<uint8_t> frame_before(device_frame().bits,
                                            device_frame().bits + device_frame().stride * device_frame().height);
    std::string long_text;
    for (int i = 0; i < 12; ++i) long_text += "\xE6\xBC\xA2";  // 36 bytes: SDL's extended event
    struct Case {
        const char* what;
        Composition composition;
    } cases[] = {
        {"kana, the second converting", {"\xE3\x81\x8B\xE3\x81\xAA", 1, 1}},
        {"letters with the cursor after them", {"nihon", 5, 0}},
        {"a long text, whole", {long_text, 0, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Event e{};
        // The strict comparison keeps a byte for the terminator. A text of 36 bytes does not fit
        // the event's 32-byte array and takes the extended event instead.
        if (c.composition.text.size() < sizeof e.edit.text) {
            e.type = SDL_TEXTEDITING;
            SDL_strlcpy(e.edit.text, c.composition.text.c_str(), sizeof e.edit.text);
            e.edit.start = c.composition.cursor;
            e.edit.length = c.composition.segment;
        } else {
            e.type = SDL_TEXTEDITING_EXT;
            // The extended event carries a pointer to memory that its receiver frees with
            // SDL_free, so the text must come from SDL's own allocator.
            e.editExt.text = SDL_strdup(c.composition.text.c_str());
            e.editExt.start = c.composition.cursor;
            e.editExt.length = c.composition.segment;
        }
        push_event(e);
        EXPECT_FALSE(kbd_key_waiting());
        const std::vector<uint8_t> now = shown(&w, &h);
        // The expected pixels are worked out from the same text, caret and screen size that the
        // host has, in screen pixels rather than window pixels.
        const CompositionPatch p = composition_patch(c.composition, {100, 60}, 640, 200);
        ASSERT_TRUE(p.visible);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sy = y / 2;  // two window rows a screen row
                const bool inside = x >= p.left && x < p.left + p.width && sy >= p.top && sy < p.top + p.height;
                const size_t i = static_cast<size_t>(y * w + x);
                // Inside the patch its values go through the palette like the frame's. Outside it
                // the window must equal the picture taken before, which also shows that the
                // preceding, perhaps larger, composition was wiped.
                const int want = inside ? device_frame().palette[p.values[static_cast<size_t>(
                                              (sy - p.top) * p.width + x - p.left)]]
                                        : before[i];
                wrong += now[i] != want;
            }
        EXPECT_EQ(wrong, 0);
    }
    SDL_Event end{};
    end.type = SDL_TEXTEDITING;  // an empty text: the composition ended
    push_event(end);
    EXPECT_FALSE(kbd_key_waiting());
    EXPECT_EQ(shown(&w, &h), before);
    const std::vector<uint8_t> frame_after(device_frame().bits,
                                           device_frame().bits + device_frame().stride * device_frame().height);
    EXPECT_EQ(frame_after, frame_before);
}

// Typed characters left out are told in the window's title too, for a few
// seconds, and the title is the window's own again after.
TEST_F(SdlMachineTest, CharactersLeftOutAreToldInTheTitleForAFewSeconds) {
    push_text("\xF0\x9F\x98\x80");  // an emoji
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(kbd_key_waiting());
    ::testing::internal::GetCapturedStderr();
    // The poll that drops the character sets the title at once, and the few milliseconds since
    // then are too short for it to expire.
    EXPECT_EQ(std::string(SDL_GetWindowTitle(sdl_window())),
              notice_title("1 character typed that the system cannot show was left out"));
    // A second notice on the same window, driven with made-up times, tests the expiry without
    // waiting. It still stands one millisecond before SHOWN_MS has passed and is gone exactly at
    // it.
    TitleNotice notice(sdl_window());
    notice.show("a notice", 1000);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(sdl_window())), notice_title("a notice"));
    notice.tick(1000 + TitleNotice::SHOWN_MS - 1);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(sdl_window())), notice_title("a notice"));
    notice.tick(1000 + TitleNotice::SHOWN_MS);
    EXPECT_STREQ(SDL_GetWindowTitle(sdl_window()), WINDOW_TITLE);
}

// A BEL on standard output also sounds the console's beep: about 800 Hz for
// 100 ms, a short silence after it; standard output still gets the byte.
TEST_F(SdlMachineTest, ABelSoundsTheConsolesBeep) {
    const somarik::testing::TempFolder folder("sdl_bell");
    const std::string file = (folder / "bell.raw").string();
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.c_str());
    stdout_write("\a", 1);
    EXPECT_EQ(machine().stdout_bytes, "\a");
    EXPECT_TRUE(machine().tones.empty()) << "the program's own tones are recorded, not the beep";
    std::vector<int16_t> samples;
    for (int tries = 0; tries < 40; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        samples.assign(bytes.size() / 2, 0);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        int rises = 0;
        for (size_t i = 1; i < samples.size(); ++i) rises += samples[i - 1] < -1000 && samples[i] > 1000;
        // 80 periods starting from silence give 79 rises, so the last period has begun by now. A
        // period is 48000 / 800 = 60 samples with 30 high, so stopping here can miss no more than
        // about 30 high samples, well within the tolerance of 100 below.
        if (rises >= 79) break;
    }
    int high = 0, rises = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        high += samples[i] > 1000;
        if (i > 0) rises += samples[i - 1] < -1000 && samples[i] > 1000;
    }
    EXPECT_NEAR(rises, 79, 2) << "80 periods in 100 ms";
    // 100 ms at 48 kHz is 4800 samples, half of them high: 2400.
    EXPECT_NEAR(high, 48000 / 20, 100) << "high for half of 100 ms at 48 kHz";
}

}  // namespace
}  // namespace somarik::host
