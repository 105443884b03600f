// The browser host's machine against a fake page: it waits for the page only
// while nothing is pending, presents what changed before it waits (at most
// once per refresh), gives a busy program's page its turn, and shows the
// pointer on its own patch. Also the run in the page: its options, clock and
// end.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/gfx/pointer.h>
#include <somarik/gfx/screen.h>
#include <somarik/host/machine/devices.h>
#include <somarik/host/machine/machine.h>
#include <somarik/host/machine/message_name.h>
#include <somarik/host/web/web_machine.h>
#include <somarik/host/web/web_run.h>
#include <somarik/input/edit.h>
#include <somarik/input/event.h>
#include <somarik/input/timer.h>
#include <somarik/reset.h>
#include <somarik/text/clipboard.h>
#include <somarik/text/style.h>

namespace somarik::host {
namespace {

// One call of the page's wait. `at` is the clock when the wait began, before the fake moved it.
struct Wait {
    uint32_t timeout;
    WaitReason why;
    double at;
};

// The page: a virtual clock that moves only while the machine waits (or when
// a test moves it), events that arrive at set times, and a record of what
// the machine asked of it.
struct FakePage {
    double now = 1000;
    std::deque<std::pair<double, WebEvent>> coming;  // arrival time, event
    std::deque<WebEvent> queued;
    std::vector<Wait> waits;
    std::vector<double> presents;
    std::vector<uint32_t> shown;  // the last frame presented
    std::vector<PointerPatch> patches;
    std::vector<CompositionCanvas> compositions;
    std::vector<bool> cursor;
    std::vector<std::pair<uint16_t, uint16_t>> tones;
    std::vector<std::vector<int>> carets;  // shown, x, y, w, h
    int ended = -1;
    uint32_t local_ms_of_day = 13u * 3600u * 1000u;
    std::string clipboard;  // what the program copied, or what was pasted into the page

    // An event due exactly at `now` counts as arrived, so a wait that ends on its arrival time
    // finds it in the queue.
    void arrive() {
        while (!coming.empty() && coming.front().first <= now) {
            queued.push_back(coming.front().second);
            coming.pop_front();
        }
    }
    void at(double t, WebEvent e) { coming.emplace_back(t, std::move(e)); }
};

// The bridge's lambdas capture nothing and reach the page through this pointer, so it must be set
// before the machine can call the bridge and stay set until the machine is gone.
FakePage* g_page = nullptr;

WebBridge fake_bridge() {
    WebBridge b;
    b.next_event = [](WebEvent* out) {
        g_page->arrive();
        if (g_page->queued.empty()) return false;
        *out = g_page->queued.front();
        g_page->queued.pop_front();
        return true;
    };
    b.wait = [](uint32_t timeout, WaitReason why) {
        FakePage& p = *g_page;
        p.waits.push_back({timeout, why, p.now});
        if (!p.queued.empty() && why != WaitReason::Yield) return;
        // A wait for an event alone ends with the next one coming; with none
        // coming the page would wait for its user: here it returns at once.
        const bool for_event = timeout == WAIT_FOR_EVENT;
        double until = for_event ? p.now : p.now + timeout;
        if (!p.coming.empty() && (for_event || p.coming.front().first < until))
            until = std::max(p.now, p.coming.front().first);
        p.now = until;
        p.arrive();
    };
    b.now_ms = [] { return g_page->now; };
    b.local_ms_of_day = [] { return g_page->local_ms_of_day; };
    b.present = [](const uint32_t* pixels, int w, int h) {
        g_page->presents.push_back(g_page->now);
        g_page->shown.assign(pixels, pixels + w * h);
    };
    b.show_pointer = [](const PointerPatch& patch) { g_page->patches.push_back(patch); };
    b.show_composition = [](const CompositionCanvas& c) { g_page->compositions.push_back(c); };
    b.system_cursor = [](bool hidden) { g_page->cursor.push_back(hidden); };
    b.tone = [](uint16_t hz, uint16_t ms) { g_page->tones.emplace_back(hz, ms); };
    b.ended = [](int status) { g_page->ended = status; };
    b.text_caret = [](bool shown, int x, int y, int w, int h) { g_page->carets.push_back({shown, x, y, w, h}); };
    b.clipboard_write = [](const std::string& utf8) { g_page->clipboard = utf8; };
    b.clipboard_text = [] { return g_page->clipboard; };
    return b;
}

WebEvent key_down(const char* key, const char* code) {
    WebEvent e;
    e.kind = WebEventKind::KeyDown;
    e.key = key;
    e.code = code;
    return e;
}

WebEvent mouse_event(WebEventKind kind, int16_t x, int16_t y) {
    WebEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.inside = true;
    return e;
}

class WebMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_page = &page;
        machine = std::make_unique<WebMachine>(fake_bridge(), 9u * 3600u * 1000u);
        machine->echo_stdout = false;
        set_current(machine.get());
        somarik_reset();
    }
    void TearDown() override {
        set_current(nullptr);
        machine.reset();
        g_page = nullptr;
    }
    void open_screen() {
        gfx_platform = 1;
        gfx_open();
    }
    // The timeout of the next idle wait the program's key polls come to.
    uint32_t next_idle_wait() {
        page.waits.clear();
        for (int i = 0; i < 4; ++i) {
            kbd_key_waiting();
            for (const Wait& w : page.waits)
                if (w.why == WaitReason::Idle) return w.timeout;
        }
        ADD_FAILURE() << "no idle wait";
        return 0;
    }
    size_t waits(WaitReason why) const {
        size_t n = 0;
        for (const Wait& w : page.waits) n += w.why == why;
        return n;
    }

    FakePage page;
    std::unique_ptr<WebMachine> machine;
};

TEST_F(WebMachineTest, AnIdleProgramPresentsThenWaitsForThePagesNextEvent) {
    open_screen();
    EXPECT_FALSE(kbd_key_waiting());
    ASSERT_EQ(page.presents.size(), 1u) << "what the program drew is shown before it waits";
    ASSERT_EQ(page.waits.size(), 1u);
    EXPECT_EQ(page.waits[0].why, WaitReason::Idle);
    EXPECT_EQ(page.waits[0].timeout, WebMachine::IDLE_WAIT_MS);

    double before = page.now;
    page.at(before + 30, key_down("a", "KeyA"));
    bool waiting = false;
    // Bounded, so a machine that never takes the key fails the test instead of hanging it.
    for (int i = 0; i < 3 && !waiting; ++i) waiting = kbd_key_waiting();
    EXPECT_TRUE(waiting);
    EXPECT_EQ(page.now, before + 30) << "woken by the event, not by the timeout";
    EXPECT_EQ(kbd_read_key(), 0x1E61);
    EXPECT_EQ(page.presents.size(), 1u) << "nothing changed: nothing presented again";
}

// A program that did nothing since its last wait for input but wait again is
// at rest: it is woken only by the page's next event (or its timer). One that
// drew, read the clock, waited or sounded may be animating by polling: it
// polls again after a short wait.
TEST_F(WebMachineTest, OnlyAProgramAtRestWaitsForTheNextEventAlone) {
    open_screen();
    struct Case {
        const char* what;
        void (*act)();
        uint32_t wait;
    };
    const Case cases[] = {
        {"nothing", [] {}, WAIT_FOR_EVENT},
        {"drew", [] {
             setfillstyle(SOLID_FILL, 1);
             bar(0, 0, 9, 9);
         },
         WebMachine::IDLE_WAIT_MS},
        {"read the clock", [] { clock_time_of_day(); }, WebMachine::IDLE_WAIT_MS},
        {"waited", [] { clock_delay(5); }, WebMachine::IDLE_WAIT_MS},
        {"sounded", [] { snd_tone(440, 10); }, WebMachine::IDLE_WAIT_MS},
    };
    EXPECT_EQ(next_idle_wait(), WebMachine::IDLE_WAIT_MS) << "the program has just drawn its screen";
    for (const Case& c : cases) {
        EXPECT_EQ(next_idle_wait(), WAIT_FOR_EVENT) << "before " << c.what << ": at rest";
        c.act();
        EXPECT_EQ(next_idle_wait(), c.wait) << c.what;
    }
    page.at(page.now + 5000, key_down("a", "KeyA"));
    EXPECT_EQ(next_idle_wait(), WAIT_FOR_EVENT);
    EXPECT_EQ(page.now, page.waits.back().at + 5000) << "woken by the event however late it comes";
    EXPECT_TRUE(kbd_key_waiting());
}

TEST_F(WebMachineTest, AnIdleProgramWakesWhenItsTimerIsDue) {
    open_screen();
    const int16_t t = ev_timer_start(30, 0);
    const double before = page.now;
    Event e;
    ev_get(&e, 1);
    EXPECT_TRUE(ev_is(&e, EV_TIMER, t));
    EXPECT_EQ(page.now, before + 30) << "woken at the deadline, not at the end of a full idle wait";
    for (const Wait& w : page.waits) EXPECT_LE(w.timeout, 30u);
    EXPECT_EQ(next_idle_wait(), WebMachine::IDLE_WAIT_MS) << "the timers read the clock on that pass";
    EXPECT_EQ(next_idle_wait(), WAIT_FOR_EVENT) << "no timer running: woken by the next event alone";
}

// A timer that is due while the program sits in a key read (which fires no
// timers) is not slept through: the machine keeps polling at the short wait.
TEST_F(WebMachineTest, ATimerDueDuringAKeyReadKeepsThePollsComing) {
    open_screen();
    ev_timer_start(30, 0);
    const double start = page.now;
    page.at(start + 250, key_down("a", "KeyA"));
    EXPECT_EQ(kbd_read_key(), 0x1E61);
    EXPECT_EQ(page.now, start + 250);
    ASSERT_FALSE(page.waits.empty());
    for (const Wait& w : page.waits) {
        EXPECT_NE(w.timeout, WAIT_FOR_EVENT) << "at " << w.at - start;
        if (w.at >= start + 30) {
            EXPECT_EQ(w.timeout, WebMachine::IDLE_WAIT_MS) << "at " << w.at - start;
        }
    }
}

TEST_F(WebMachineTest, CopyAndPasteGoThroughThePagesClipboard) {
    ASSERT_EQ(txt_clipboard_put("Tel \x88\x9f"), 1);
    EXPECT_EQ(page.clipboard, "Tel \xe4\xba\x9c") << "written to the page as UTF-8";
    page.clipboard = "pasted \xc3\xa9";  // a paste into the page since
    char out[32];
    EXPECT_EQ(txt_clipboard_get(out, sizeof out), 1);
    EXPECT_STREQ(out, "pasted ?");
}

TEST_F(WebMachineTest, NothingWaitsWhileInputIsPending) {
    open_screen();
    page.queued.push_back(key_down("b", "KeyB"));
    EXPECT_TRUE(kbd_key_waiting()) << "an event the page already holds is taken at once";
    EXPECT_TRUE(page.waits.empty());
    InputTransition t;
    t.kind = InputKind::AltDown;  // pending until a shift-state read takes it
    // Goes in behind the b, which the next poll still reports; once the b is read, the Alt change
    // is at the head.
    machine->feed.push(t);
    EXPECT_TRUE(kbd_key_waiting());
    EXPECT_EQ(kbd_read_key(), 0x3062);
    for (int i = 0; i < 50; ++i) kbd_key_waiting();
    EXPECT_TRUE(page.waits.empty()) << "no wait while the Alt change is pending";
    EXPECT_EQ(kbd_shift_state() & SHIFT_ALT, SHIFT_ALT);
    // The shift-state read above took the Alt change, so the feed is empty and this poll makes the
    // one wait.
    EXPECT_FALSE(kbd_key_waiting());
    EXPECT_EQ(page.waits.size(), 1u);
}

TEST_F(WebMachineTest, CommittedTextIsTypedAndWhatCannotBeShownIsReported) {
    set_message_name("somarik-demo");  // the report names the program, as its other messages do
    for (uint32_t cp : {0x6F22u, 0x1F600u}) {  // kan, an emoji
        WebEvent e;
        e.kind = WebEventKind::Char;
        e.code_point = cp;
        page.queued.push_back(e);
    }
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(kbd_key_waiting());
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(kbd_read_key(), 0x008A);
    EXPECT_EQ(kbd_read_key(), 0x00BF);
    EXPECT_NE(err.find("somarik-demo: 1 character typed that the system cannot show was left out"), std::string::npos)
        << err;
}

// The page puts the browser's input method where the line editor's caret is.
TEST_F(WebMachineTest, ThePageLearnsWhereTheLineEditorsCaretIs) {
    open_screen();
    txt_set_style(0);
    // The literal is split because a and b are hex digits and would otherwise be read as part of
    // the \xBF escape. It holds 4 bytes, the length passed below.
    char text[] = "\x8A\xBF" "ab";  // kan, a, b
    WebEvent right = key_down("ArrowRight", "ArrowRight");
    WebEvent enter = key_down("Enter", "Enter");
    page.queued = {right, enter};
    EXPECT_EQ(txt_edit_at(100, 40, text, 4), KEY_ENTER);
    // The caret starts on the double-byte character, 16 wide. One Right passes both of its bytes,
    // to x = 100 + 16 = 116, where the a is 8 wide. The last entry, all zero, takes the caret away
    // when the editor ends.
    EXPECT_EQ(page.carets, (std::vector<std::vector<int>>{{1, 100, 40, 16, 16}, {1, 116, 40, 8, 16}, {0, 0, 0, 0, 0}}));
}

// What the input method composes goes to the page as its own layer at the
// caret a program told the host of, in the system's font with the screen's
// palette; the frame is not presented again for it, and once the
// composition ends the layer is hidden.
TEST_F(WebMachineTest, TheCompositionGoesToThePageAtTheCaret) {
    open_screen();
    txt_caret_at(200, 80, 8, 16);
    EXPECT_FALSE(kbd_key_waiting());
    const size_t presents = page.presents.size();
    WebEvent compose;
    compose.kind = WebEventKind::Compose;
    compose.text = "\xE3\x81\x8B\xE3\x81\xAA";  // ka na
    compose.cursor = 0;
    compose.segment = 1;
    page.queued.push_back(compose);
    EXPECT_FALSE(kbd_key_waiting());
    ASSERT_EQ(page.compositions.size(), 1u);
    const CompositionCanvas& shown = page.compositions.back();
    EXPECT_EQ(shown, composition_canvas(device_frame(), composition_patch({compose.text, 0, 1}, {200, 80}, 640, 200)));
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.left, 200);
    EXPECT_EQ(shown.top, 80);
    EXPECT_EQ(page.presents.size(), presents) << "the frame itself did not change";
    page.queued.push_back(compose);  // the same again: nothing new to show
    EXPECT_FALSE(kbd_key_waiting());
    EXPECT_EQ(page.compositions.size(), 1u);
    WebEvent end;
    end.kind = WebEventKind::Compose;
    page.queued.push_back(end);
    next_idle_wait();  // shown by the next refresh, before the program waits
    ASSERT_EQ(page.compositions.size(), 2u);
    EXPECT_FALSE(page.compositions.back().visible);
}

// The characters of one text (the page numbers them) share a text run; a
// BEL on standard output sounds the console's beep through the page.
TEST_F(WebMachineTest, TheCharactersOfOneTextShareARunAndABelBeeps) {
    for (auto [cp, run] : {std::pair{0x61u, 5u}, {0x62u, 5u}, {0x63u, 6u}, {0x64u, 0u}}) {
        WebEvent e;
        e.kind = WebEventKind::Char;
        e.code_point = cp;
        e.run = run;
        page.queued.push_back(e);
    }
    std::vector<uint32_t> runs;
    while (kbd_key_waiting()) {
        kbd_read_key();
        runs.push_back(kbd_key_run());
    }
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_NE(runs[0], 0u);
    EXPECT_EQ(runs[1], runs[0]);
    EXPECT_NE(runs[2], runs[0]);
    EXPECT_NE(runs[2], 0u);
    EXPECT_EQ(runs[3], 0u);
    stdout_write("\a", 1);
    EXPECT_EQ(machine->stdout_bytes, "\a");
    EXPECT_EQ(page.tones, (std::vector<std::pair<uint16_t, uint16_t>>{{BELL_HZ, BELL_MS},
                                                                     {0, BELL_GAP_MS}}));
}

TEST_F(WebMachineTest, PresentsAtMostOncePerRefresh) {
    open_screen();
    WebEvent nothing;  // an event that gives no input (a key's release) ends the first wait at once
    nothing.kind = WebEventKind::KeyUp;
    page.at(page.now + 1, nothing);
    // Presents at 1000, then waits until the release at 1001, so the drawing below comes 1 ms
    // after a present.
    kbd_key_waiting();
    ASSERT_EQ(page.presents.size(), 1u);
    setfillstyle(SOLID_FILL, 1);
    bar(0, 0, 9, 9);
    setfillstyle(SOLID_FILL, 0);
    bar(20, 0, 29, 9);
    kbd_key_waiting();  // changed at once after the first present
    ASSERT_GE(page.waits.size(), 2u);
    EXPECT_EQ(page.waits[1].why, WaitReason::PresentOwed);
    EXPECT_LE(page.waits[1].timeout, WebMachine::REFRESH_MS);
    // The wait for the owed present has let the refresh time pass, so this poll may show the bars.
    kbd_key_waiting();
    ASSERT_EQ(page.presents.size(), 2u);
    EXPECT_GE(page.presents[1] - page.presents[0], WebMachine::REFRESH_MS);
    // The canvas gets the frame through the palette: one bar in value 1, one in value 0.
    FrameView f = device_frame();
    // Row 5 of a frame 640 wide: index 5 * 640 + 5 = 3205 lies in the first bar (x 0 to 9) and
    // 3225 in the second (x 20 to 29). The expected colours are looked up in the palette, so the
    // test does not assume which value is white.
    EXPECT_EQ(page.shown[5 * 640 + 5], f.palette[1] ? CANVAS_WHITE : CANVAS_BLACK);
    EXPECT_EQ(page.shown[5 * 640 + 25], f.palette[0] ? CANVAS_WHITE : CANVAS_BLACK);
    EXPECT_NE(page.shown[5 * 640 + 5], page.shown[5 * 640 + 25]);
}

TEST_F(WebMachineTest, ADelayShowsWhatWasDrawnFirstAndTakesItsTimeKeepingTheInput) {
    open_screen();
    page.at(page.now + 20, key_down("c", "KeyC"));
    double start = page.now;
    // The key at 20 ms ends the first wait with 40 ms still to go. The delay has to take it off
    // the page's queue before it waits again, since the fake's wait returns at once while an event
    // is queued.
    clock_delay(60);
    EXPECT_GE(page.now - start, 60);
    ASSERT_FALSE(page.presents.empty());
    EXPECT_EQ(page.presents[0], start) << "presented before the wait, so a flash is seen";
    EXPECT_GE(waits(WaitReason::Delay), 2u) << "woken by the key, then waited out the rest";
    EXPECT_TRUE(kbd_key_waiting()) << "the key typed during the delay is kept";
    EXPECT_EQ(kbd_read_key(), 0x2E63);
}

TEST_F(WebMachineTest, ABusyProgramGivesThePageItsTurn) {
    // A key waits at the head, so no key poll finds the feed empty; the
    // program polls the shift state over and over.
    machine->feed.push(InputTransition{});
    for (int i = 0; i < 1100; ++i) kbd_shift_state();
    EXPECT_EQ(waits(WaitReason::Yield), 0u) << "the clock stood still: the page had its turn a moment ago";
    // Time makes the yield due, not the number of polls: 1100 polls gave none, and a single one
    // after this step does.
    page.now += WebMachine::BUSY_YIELD_MS + 10;
    kbd_shift_state();
    EXPECT_EQ(waits(WaitReason::Yield), 1u) << "busy for longer than the yield time";
    // Half a yield time after the last turn is too soon; the full one added below is more than
    // enough.
    page.now += WebMachine::BUSY_YIELD_MS / 2;
    kbd_shift_state();
    EXPECT_EQ(waits(WaitReason::Yield), 1u);
    page.now += WebMachine::BUSY_YIELD_MS;
    kbd_shift_state();
    EXPECT_EQ(waits(WaitReason::Yield), 2u);
    EXPECT_EQ(page.waits.size(), 2u) << "and never an idle wait while the key is pending";
    EXPECT_TRUE(kbd_key_waiting()) << "the key is still there";
}

TEST_F(WebMachineTest, ThePointerIsShownOnItsPatchAndMovesWithoutANewFrame) {
    open_screen();
    ASSERT_EQ(ptr_init(), 1);
    ptr_guard(1);  // the driver shows the pointer
    page.queued.push_back(mouse_event(WebEventKind::MouseMove, 100, 50));
    kbd_key_waiting();
    ASSERT_FALSE(page.cursor.empty());
    EXPECT_TRUE(page.cursor.back()) << "the browser's own cursor hides while the driver's is drawn";
    mouse_status();  // the mouse poll takes the motion
    // A motion takes three calls to reach the screen: the first poll puts it in the feed,
    // `mouse_status` takes it out, and this poll hands the page the patch at the new place.
    kbd_key_waiting();
    ASSERT_FALSE(page.patches.empty());
    EXPECT_TRUE(page.patches.back().visible);
    EXPECT_EQ(page.patches.back().left, 100);
    EXPECT_EQ(page.patches.back().top, 50);
    // The frame may have been presented during the polls above, so the count is taken here and
    // must stay the same through the second motion.
    size_t presents = page.presents.size();
    page.now += 100;
    page.queued.push_back(mouse_event(WebEventKind::MouseMove, 120, 60));
    kbd_key_waiting();
    mouse_status();
    kbd_key_waiting();
    EXPECT_EQ(page.patches.back().left, 120);
    EXPECT_EQ(page.presents.size(), presents) << "only the patch moved";
    ptr_guard(0);
    page.now += 100;
    // Hiding also goes through a poll: the page gets one more patch, with `visible` false, and
    // would otherwise keep the old one on screen.
    kbd_key_waiting();
    EXPECT_FALSE(page.patches.back().visible);
}

TEST_F(WebMachineTest, WhileTheButtonIsHeldThePollsComeQuickly) {
    open_screen();
    ASSERT_EQ(ptr_init(), 1);
    page.queued.push_back(mouse_event(WebEventKind::MouseDown, 10, 10));
    kbd_key_waiting();
    mouse_status();
    kbd_key_waiting();
    ASSERT_EQ(machine->feed.mouse_buttons(), 1);
    EXPECT_EQ(page.waits.back().timeout, WebMachine::HELD_WAIT_MS);
    page.queued.push_back(mouse_event(WebEventKind::MouseUp, 10, 10));
    kbd_key_waiting();
    mouse_status();
    kbd_key_waiting();
    EXPECT_EQ(page.waits.back().timeout, WAIT_FOR_EVENT) << "released: nothing to follow any more";
}

TEST_F(WebMachineTest, TheClockRunsFromItsStartAndTonesGoToThePage) {
    TimeOfDay t0 = clock_time_of_day();
    EXPECT_EQ(t0.seconds, 9u * 3600u);
    // 61500 ms is 61 seconds and a half: 32400 s becomes 32461 s, and the 500 ms left over go in
    // the field of their own.
    page.now += 61500;
    TimeOfDay t1 = clock_time_of_day();
    EXPECT_EQ(t1.seconds, 9u * 3600u + 61u);
    EXPECT_EQ(t1.milliseconds, 500);
    snd_tone(440, 100);
    ASSERT_EQ(page.tones.size(), 1u);
    EXPECT_EQ(page.tones[0], std::make_pair(uint16_t{440}, uint16_t{100}));
}

TEST(WebOptions, OptionsThatNeedFilesOrATerminalAreRefused) {
    const char* refused[][3] = {{"p", "--headless", nullptr}, {"p", "--script", "x"}, {"p", "--screenshot", "x.pbm"},
                                {"p", "--font", "f.pcf"},    {"p", "--drive", "D=/"}};
    for (const auto& argv : refused) {
        HostOptions o;
        std::string error;
        // A null third entry marks an option without a value and is left out of the count.
        int argc = argv[2] ? 3 : 2;
        EXPECT_FALSE(parse_web_options(argc, argv, &o, &error)) << argv[1];
        // The message must name the refused option and say that the browser is the reason.
        EXPECT_NE(error.find(argv[1]), std::string::npos) << error;
        EXPECT_NE(error.find("browser"), std::string::npos) << error;
    }
    const char* ok[] = {"p", "--no-mouse", "--heap", "65536", "--clock", "10:30:00"};
    HostOptions o;
    std::string error;
    ASSERT_TRUE(parse_web_options(6, ok, &o, &error)) << error;
    EXPECT_TRUE(o.no_mouse);
    EXPECT_EQ(o.heap, 65536u);
    // The option is the last argument, so the value it needs is missing.
    const char* short_of_a_value[] = {"p", "--heap"};
    EXPECT_FALSE(parse_web_options(2, short_of_a_value, &o, &error)) << "the shared parser's errors";
}

// A program for the runs below: returns the hour it starts at, plus 100 when
// it has a mouse, after waiting for one key.
int hour_and_mouse() {
    int hour = static_cast<int>(clock_time_of_day().seconds / 3600);
    int mouse = ptr_init() ? 100 : 0;
    // The program ends only when this gets a key; `run` has one arrive 10 ms after the start.
    kbd_read_key();
    return hour + mouse;
}

// No machine is made here, because `run_web` is called for the whole run. Runs in one test share
// the page, so its clock carries on and `ended` holds the latest status.
class WebRunTest : public ::testing::Test {
protected:
    void SetUp() override { g_page = &page; }
    void TearDown() override { g_page = nullptr; }
    int run(std::vector<const char*> argv) {
        // Set up before the call, as `run_web` returns only after the program has ended. A run
        // refused for its options leaves the key unread.
        page.at(page.now + 10, key_down("q", "KeyQ"));
        return run_web(fake_bridge(), static_cast<int>(argv.size()), argv.data(), hour_and_mouse, "test");
    }
    FakePage page;
};

TEST_F(WebRunTest, TheRunTellsThePageHowItEnded) {
    // The page's 13 * 3600 * 1000 ms is hour 13, and the mouse adds 100. The next run takes its
    // hour from --clock instead and has no mouse, so it gives 10 + 0.
    EXPECT_EQ(run({"p"}), 113) << "the page's local time, 13:00, and a mouse";
    EXPECT_EQ(page.ended, 113);
    EXPECT_EQ(run({"p", "--clock", "10:00:00", "--no-mouse"}), 10);
    EXPECT_EQ(page.ended, 10);
    EXPECT_EQ(run({"p", "--headless"}), 2) << "a refused option ends the run before the program starts";
    EXPECT_EQ(page.ended, 2);
    // No machine stays current once the runs have returned, so a later test starts without one.
    EXPECT_FALSE(has_current());
}

}  // namespace
}  // namespace somarik::host
