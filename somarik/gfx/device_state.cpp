// The device's life: drivers and modes, the general settings (viewport,
// colour, palette, aspect ratio), and the frame buffer as hosts see it.
#include <algorithm>
#include <cstring>

#include <somarik/gfx/device_internal.h>
#include <somarik/host/machine/devices.h>
#include <somarik/reset_parts_internal.h>

namespace somarik {

const DriverImage CGA_driver = {{'B', 'G', 'D', '1'}, CGA};
const DriverImage ATT_driver = {{'B', 'G', 'D', '1'}, ATT400};

namespace {

constexpr int16_t ASPECT_ONE = 10000;

struct ModeSize {
    int16_t width, height;
};

// Checks a driver/mode pair; on success stores the screen size.
int16_t check_mode(int16_t driver, int16_t mode, ModeSize* size) {
    const DeviceState& d = device_state;
    if (driver == CGA) {
        if (!d.cga_registered) return grFileNotFound;  // no driver files are ever loaded
        if (mode != CGAHI) return grInvalidMode;  // the colour modes need more than one bit
        *size = {640, 200};
        return grOk;
    }
    if (driver == ATT400) {
        if (!d.att_registered) return grFileNotFound;
        if (mode != ATT400HI) return grInvalidMode;
        *size = {640, 400};
        return grOk;
    }
    return grInvalidDriver;
}

// DETECT finds no hardware to probe: it takes a registered driver, CGA first.
bool detect(int16_t* driver, int16_t* mode) {
    if (device_state.cga_registered) {
        *driver = CGA;
        *mode = CGAHI;
        return true;
    }
    if (device_state.att_registered) {
        *driver = ATT400;
        *mode = ATT400HI;
        return true;
    }
    return false;
}

bool is_bit(int16_t v) { return v == 0 || v == 1; }

constexpr void update_clip(DeviceState& d) {
    const ViewportSettings& v = d.viewport;
    int left = 0, top = 0, right = d.width - 1, bottom = d.height - 1;
    if (v.clip) {
        left = std::max(left, static_cast<int>(v.left));
        top = std::max(top, static_cast<int>(v.top));
        right = std::min(right, static_cast<int>(v.right));
        bottom = std::min(bottom, static_cast<int>(v.bottom));
    }
    d.clip_left = left;
    d.clip_top = top;
    d.clip_right = right;
    d.clip_bottom = bottom;
}

// The settings initgraph leaves (frame and drivers untouched).
constexpr void default_settings(DeviceState& d) {
    d.viewport = {0, 0, static_cast<int16_t>(d.width - 1), static_cast<int16_t>(d.height - 1), 1};
    update_clip(d);
    d.colour = 1;
    d.line_style = SOLID_LINE;
    d.line_pattern = 0xFFFF;
    d.thickness = NORM_WIDTH;
    d.write_mode = COPY_PUT;
    d.fill_style = SOLID_FILL;
    d.fill_colour = 1;
    std::fill(std::begin(d.user_fill), std::end(d.user_fill), uint8_t{0xFF});
    d.palette[0] = 0;
    d.palette[1] = 1;
    d.aspect_x = ASPECT_ONE;
    d.aspect_y = ASPECT_ONE;
}

// Power-on: no drivers, text mode, a cleared 640x200 frame, default settings.
constexpr DeviceState power_on_state() {
    DeviceState d{};
    d.width = 640;
    d.height = 200;
    d.result = grOk;
    default_settings(d);
    return d;
}

}  // namespace

constinit DeviceState device_state = power_on_state();
// Zero at start, as power_on_state's cleared frame is.
alignas(8) DeviceFrame device_frame_buffer;

// ---- start and end

int16_t device::registerbgidriver(const DriverImage* image) {
    DeviceState& d = device_state;
    if (image == nullptr || std::memcmp(image->magic, "BGD1", 4) != 0) {
        d.result = grInvalidDriver;
        return grInvalidDriver;
    }
    if (image->driver == CGA) {
        d.cga_registered = true;
    } else if (image->driver == ATT400) {
        d.att_registered = true;
    } else {
        d.result = grInvalidDriver;
        return grInvalidDriver;
    }
    return image->driver;
}

void device::initgraph(int16_t* driver, int16_t* mode, const char* /*path: drivers come from memory only*/) {
    DeviceState& d = device_state;
    if (driver == nullptr) {
        d.result = grInvalidDriver;
        return;
    }
    int16_t detected_mode = 0;
    if (*driver == DETECT) {
        if (!detect(driver, &detected_mode)) {
            *driver = grNotDetected;
            d.result = grNotDetected;
            return;
        }
        if (mode != nullptr) *mode = detected_mode;
    } else {
        if (mode == nullptr) {
            *driver = grInvalidMode;
            d.result = grInvalidMode;
            return;
        }
        detected_mode = *mode;
    }
    ModeSize size{};
    int16_t code = check_mode(*driver, detected_mode, &size);
    if (code != grOk) {
        *driver = code;
        d.result = code;
        return;
    }
    d.width = size.width;
    d.height = size.height;
    device_frame_buffer.fill(0);
    default_settings(d);
    d.graphics = true;
    d.result = grOk;
    device_touched();
}

int16_t device::graphresult() {
    int16_t r = device_state.result;
    device_state.result = grOk;
    return r;
}

void device::closegraph() {
    DeviceState& d = device_state;
    if (!d.graphics) return;
    // The frame keeps the last graphics screen, for hosts that show it.
    d.graphics = false;
    device_touched();
    host::video_text_mode_restored();
}

int16_t device::getmaxx() { return static_cast<int16_t>(device_state.width - 1); }
int16_t device::getmaxy() { return static_cast<int16_t>(device_state.height - 1); }

// ---- general settings

void device::setviewport(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t clip) {
    DeviceState& d = device_state;
    // A viewport may reach past the screen (output is cut to the screen
    // anyway), but it must not be turned inside out.
    if (left > right || top > bottom) {
        d.result = grError;
        return;
    }
    d.viewport = {left, top, right, bottom, static_cast<int16_t>(clip != 0)};
    update_clip(d);
}

void device::getviewsettings(ViewportSettings* out) {
    if (out != nullptr) *out = device_state.viewport;
}

void device::setcolor(int16_t colour) { device_state.colour = colour != 0 ? 1 : 0; }
int16_t device::getcolor() { return device_state.colour; }

void device::setpalette(int16_t entry, int16_t colour) {
    DeviceState& d = device_state;
    if (!is_bit(entry) || !is_bit(colour)) {
        d.result = grError;
        return;
    }
    d.palette[entry] = static_cast<uint8_t>(colour);
    device_touched();
}

int16_t device::getpalette(int16_t entry) { return is_bit(entry) ? device_state.palette[entry] : -1; }

void device::setaspectratio(int16_t xasp, int16_t yasp) {
    DeviceState& d = device_state;
    if (xasp <= 0 || yasp <= 0) {
        d.result = grError;
        return;
    }
    d.aspect_x = xasp;
    d.aspect_y = yasp;
}

// ---- for hosts and tests

FrameView device_frame() {
    const DeviceState& d = device_state;
    FrameView f{};
    f.bits = device_frame_buffer.data();
    f.width = d.width;
    f.height = d.height;
    f.stride = DEVICE_STRIDE;
    f.palette[0] = d.palette[0];
    f.palette[1] = d.palette[1];
    f.graphics = d.graphics;
    f.generation = d.generation;
    return f;
}

namespace {
// The screen the mouse driver keeps its pointer inside (host::screen_extent).
host::ScreenExtent screen_extent_now() {
    const DeviceState& d = device_state;
    return {d.width, d.graphics ? d.height : int16_t{200}};
}
}  // namespace

void gfx_device_reset_state() {
    host::set_screen_extent_source(screen_extent_now);
    DeviceState& d = device_state;
    // The counter only ever grows, so that a host comparing it with the
    // frame it showed last still sees the change.
    uint32_t generation = d.generation + 1;
    d = power_on_state();
    d.generation = generation;
    device_frame_buffer.fill(0);
}

}  // namespace somarik
