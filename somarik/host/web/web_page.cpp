// The bridge's functions as calls into the page's script, which the page
// hands to the program as Module.somarikHost (web/somarik-page.js). Only
// emscripten builds this file. The script's function bodies are written on
// one line each in effect (the preprocessor joins them): every statement ends
// with a semicolon.
#include <somarik/host/web/web_page.h>

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <filesystem>

#include <somarik/host/machine/message_name.h>
#include <somarik/host/web/web_run.h>

namespace somarik::host {

namespace {

// The numbers the page's event kinds travel as (the table in web_take_event).
static_assert(static_cast<int>(WebEventKind::KeyDown) == 1 && static_cast<int>(WebEventKind::KeyUp) == 2 &&
              static_cast<int>(WebEventKind::Char) == 3 && static_cast<int>(WebEventKind::MouseMove) == 4 &&
              static_cast<int>(WebEventKind::MouseDown) == 5 && static_cast<int>(WebEventKind::MouseUp) == 6 &&
              static_cast<int>(WebEventKind::Leave) == 7 && static_cast<int>(WebEventKind::FocusIn) == 8 &&
              static_cast<int>(WebEventKind::FocusOut) == 9 && static_cast<int>(WebEventKind::Close) == 10 &&
              static_cast<int>(WebEventKind::Compose) == 11);

// The order is a contract with web_take_event, which writes these fields by bare index, 0 for KIND
// to 12 for SEGMENT. FIELDS sizes the array, so it stays last, and a new field needs the same
// index on both sides.
enum EventField { KIND, MODS, REPEAT, HOST_KEY, CODE_POINT, X, Y, INSIDE, BUTTON, MS, RUN, CURSOR, SEGMENT, FIELDS };
// Room for a `key` or `code` value: 31 bytes and the terminating zero.
constexpr int NAME_BYTES = 32;
constexpr int TEXT_BYTES = 1024;  // a composition's text; a longer one is cut at a character

}  // namespace

}  // namespace somarik::host

// clang-format off
EM_JS(int, web_take_event, (int32_t* fields, char* key, int key_size, char* code, int code_size, char* text,
                            int text_size), {
    const e = Module["somarikHost"].take();
    if (!e) return 0;
    const kinds = {"keydown": 1, "keyup": 2, "char": 3, "mousemove": 4, "mousedown": 5, "mouseup": 6,
                   "leave": 7, "focusin": 8, "focusout": 9, "close": 10, "compose": 11};
    const f = fields >> 2;
    HEAP32[f + 0] = kinds[e.kind] || 0;
    HEAP32[f + 1] = e.mods | 0;
    HEAP32[f + 2] = e.repeat ? 1 : 0;
    HEAP32[f + 3] = e.hostKey ? 1 : 0;
    HEAP32[f + 4] = e.codePoint | 0;
    HEAP32[f + 5] = e.x | 0;
    HEAP32[f + 6] = e.y | 0;
    HEAP32[f + 7] = e.inside ? 1 : 0;
    HEAP32[f + 8] = e.button | 0;
    HEAP32[f + 9] = e.ms >>> 0;
    HEAP32[f + 10] = e.run | 0;
    HEAP32[f + 11] = e.cursor | 0;
    HEAP32[f + 12] = e.segment | 0;
    stringToUTF8(e.key || "", key, key_size);
    stringToUTF8(e.code || "", code, code_size);
    stringToUTF8(e.text || "", text, text_size);
    return 1;
});

// Suspends the program until the page's promise settles, which lets the browser run its own work
// and queue events meanwhile. A plain EM_JS call could not wait without blocking the page.
EM_ASYNC_JS(void, web_wait, (int timeout_ms, int why), {
    await Module["somarikHost"].wait(timeout_ms, why);
});

// Local time, not UTC. 13:05:09.250 gives 785 minutes, 47109 seconds and so 47109250; the largest
// value, 86399999, fits an int.
EM_JS(int, web_local_ms_of_day, (), {
    const d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
});

// A pointer is a byte offset into HEAPU8, and a pixel takes 4 bytes. The page gets a view of the
// program's memory, not a copy; WebMachine refills the same buffer for the next frame, so the page
// must use or copy the pixels during the call.
EM_JS(void, web_present, (const uint32_t* pixels, int width, int height), {
    Module["somarikHost"].present(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height);
});

// The image is square: size is its edge in pixels, so the view spans size * size * 4 bytes.
EM_JS(void, web_pointer, (int visible, int left, int top, const uint32_t* pixels, int size), {
    Module["somarikHost"].pointer(visible !== 0, left, top, HEAPU8.subarray(pixels, pixels + size * size * 4), size);
});

EM_JS(void, web_composition, (int visible, int left, int top, int width, int height, const uint32_t* pixels), {
    Module["somarikHost"].composition(visible !== 0, left, top, width, height,
                                      HEAPU8.subarray(pixels, pixels + width * height * 4));
});

EM_JS(void, web_cursor, (int hidden), {
    Module["somarikHost"].cursor(hidden !== 0);
});

EM_JS(void, web_tone, (int hz, int ms), {
    Module["somarikHost"].tone(hz, ms);
});

EM_JS(void, web_text_caret, (int shown, int x, int y, int w, int h), {
    Module["somarikHost"].caret(shown !== 0, x, y, w, h);
});

EM_JS(void, web_ended, (int status), {
    Module["somarikHost"].ended(status);
});

// UTF8ToString makes a script string of its own, so the caller's buffer need not last beyond the
// call. It stops at the first zero byte.
EM_JS(void, web_clipboard_write, (const char* text), {
    Module["somarikHost"].clipboardWrite(UTF8ToString(text));
});

// stringToUTF8 writes at most size bytes, the terminating zero included, and does not split a
// character when it has to cut.
EM_JS(void, web_clipboard_text, (char* out, int size), {
    stringToUTF8(Module["somarikHost"].clipboardText() || "", out, size);
});

// Downloads url into the program's in-memory file system at path while the program is suspended.
// Gives 1 only once the file is written; an HTTP error, a network failure or a failed write gives
// 0. The directory of path must exist already.
EM_ASYNC_JS(int, web_fetch_file, (const char* url, const char* path), {
    try {
        const response = await fetch(UTF8ToString(url));
        // fetch resolves for a status such as 404 too, so without this test the error page would
        // be saved as the file.
        if (!response.ok) return 0;
        FS.writeFile(UTF8ToString(path), new Uint8Array(await response.arrayBuffer()));
        return 1;
    } catch (error) {
        // Takes what fetch, the body read or writeFile throws, so that the caller sees a result
        // and not an exception.
        return 0;
    }
});
// clang-format on

namespace somarik::host {

namespace {

// Takes one event from the page's queue by way of flat buffers, since script code cannot fill a
// WebEvent directly. With no event waiting it returns false and leaves *out untouched, which ends
// the loop in WebMachine::pump.
bool take_event(WebEvent* out) {
    std::array<int32_t, FIELDS> f{};
    std::array<char, NAME_BYTES> key{}, code{};
    std::array<char, TEXT_BYTES> text{};
    if (!web_take_event(f.data(), key.data(), NAME_BYTES, code.data(), NAME_BYTES, text.data(), TEXT_BYTES))
        return false;
    // A kind the page's table lacks arrives as 0 and becomes None, which WebInput::handle ignores.
    // The upper bound must follow the enum when a kind is added.
    out->kind = f[KIND] >= 1 && f[KIND] <= 11 ? static_cast<WebEventKind>(f[KIND]) : WebEventKind::None;
    out->key = key.data();
    out->code = code.data();
    out->mods = static_cast<uint8_t>(f[MODS]);
    out->repeat = f[REPEAT] != 0;
    out->host_key = f[HOST_KEY] != 0;
    out->code_point = static_cast<uint32_t>(f[CODE_POINT]);
    out->x = static_cast<int16_t>(f[X]);
    out->y = static_cast<int16_t>(f[Y]);
    out->inside = f[INSIDE] != 0;
    out->button = static_cast<uint8_t>(f[BUTTON]);
    // The stamp crosses as a signed 32-bit value and the cast restores it: 3000000000 travels as
    // -1294967296.
    out->ms = static_cast<uint32_t>(f[MS]);
    out->run = static_cast<uint32_t>(f[RUN]);
    out->text = text.data();
    out->cursor = f[CURSOR];
    out->segment = f[SEGMENT];
    return true;
}

// The page's timers take at most 2^31 - 1 ms; -1 tells it to wait for an event alone.
void wait(uint32_t timeout_ms, WaitReason why) {
    // WAIT_FOR_EVENT is tested before the clamp, so it is not taken for a length of time. A finite
    // wait of 3000000000 ms is cut to 2147483647.
    int timeout = timeout_ms == WAIT_FOR_EVENT ? -1 : static_cast<int>(std::min<uint32_t>(timeout_ms, INT32_MAX));
    web_wait(timeout, static_cast<int>(why));
}
double now_ms() { return emscripten_get_now(); }
uint32_t local_ms_of_day() { return static_cast<uint32_t>(web_local_ms_of_day()); }
void present(const uint32_t* pixels, int width, int height) { web_present(pixels, width, height); }
void show_pointer(const PointerPatch& p) { web_pointer(p.visible ? 1 : 0, p.left, p.top, p.pixels.data(), POINTER_SIZE); }
void show_composition(const CompositionCanvas& c) {
    web_composition(c.visible ? 1 : 0, c.left, c.top, c.width, c.height, c.pixels.data());
}
void system_cursor(bool hidden) { web_cursor(hidden ? 1 : 0); }
void tone(uint16_t hz, uint16_t ms) { web_tone(hz, ms); }
void text_caret(bool shown, int x, int y, int w, int h) { web_text_caret(shown ? 1 : 0, x, y, w, h); }
void ended(int status) { web_ended(status); }
void clipboard_write(const std::string& utf8) { web_clipboard_write(utf8.c_str()); }
// The most of the page's clipboard a paste takes, in UTF-8 bytes.
constexpr size_t CLIPBOARD_BYTES = 256 * 1024;

// Copies the page's clipboard through a fixed buffer of 262144 bytes, one of them for the
// terminating zero, so at most 262143 bytes of text come back.
std::string clipboard_text() {
    std::string text(CLIPBOARD_BYTES, '\0');
    web_clipboard_text(text.data(), static_cast<int>(text.size()));
    // Drops the unused tail; without this the string would keep its full buffer length, zeros
    // included.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The font is served next to the page under the name it has in the page's files.
constexpr char FONT_URL[] = "fonts/j90-16.pcf";

// A missing font is reported but does not stop the program.
void fetch_font() {
    std::error_code ec;
    // writeFile does not create directories, so this comes first. The error_code form reports
    // failure through ec instead of throwing.
    std::filesystem::create_directories(std::filesystem::path(WEB_FONT_FILE).parent_path(), ec);
    // When the directory could not be made, the download is not tried.
    if (ec || !web_fetch_file(FONT_URL, WEB_FONT_FILE))
        std::fprintf(stderr, "%s: the font %s could not be fetched; double-byte text shows the fallback glyph\n",
                     message_name(), FONT_URL);
}

}  // namespace

// Starts the program in the page: fills the bridge with the functions above and hands it to
// run_web, whose result it returns. The message name is set first because fetch_font may print it,
// and the font is fetched before run_web so that the file is in place, if it can be had, when the
// program starts.
int run_in_page(int argc, char** argv, ProgramEntry entry, const char* program) {
    set_message_name(program);
    fetch_font();
    // WebMachine tests text_caret, show_composition and the two clipboard functions for null
    // before using them; it calls next_event, wait, now_ms, present, show_pointer, system_cursor
    // and tone without a test, so those must be set.
    WebBridge bridge;
    bridge.next_event = take_event;
    bridge.wait = wait;
    bridge.now_ms = now_ms;
    bridge.local_ms_of_day = local_ms_of_day;
    bridge.present = present;
    bridge.show_pointer = show_pointer;
    bridge.show_composition = show_composition;
    bridge.system_cursor = system_cursor;
    bridge.tone = tone;
    bridge.text_caret = text_caret;
    bridge.ended = ended;
    bridge.clipboard_write = clipboard_write;
    bridge.clipboard_text = clipboard_text;
    return run_web(bridge, argc, argv, entry, program);
}

}  // namespace somarik::host
