/*
 * Puts the display into graphics mode and back, and holds the screen variables that the drawing
 * code reads. gfx_open takes the three glyph buffers first, then gfx_init_device chooses driver
 * and mode by gfx_platform, swaps the palette, paints the desktop and records the screen's size.
 * gfx_platform must therefore be set before gfx_open, and stay the same until gfx_close, which
 * reads it again to decide whether the display needs switching back. The double-byte font driver
 * is looked up only when gfx_platform is not 0.
 */
#include <somarik/gfx/screen.h>
#include <somarik/gfx/screen_internal.h>

#include <somarik/gfx/context.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/host/machine/devices.h>
#include <somarik/reset_parts_internal.h>

namespace somarik {

uint8_t gfx_platform = 0;
int16_t gfx_max_x = 0;
int16_t gfx_max_y = 0;
int16_t gfx_colour = 0;
const uint8_t gfx_desktop_pattern[8] = {0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55, 0xFF, 0x55};
uint8_t* gfx_glyph_image = nullptr;
uint8_t* gfx_glyph_work_a = nullptr;
uint8_t* gfx_glyph_work_b = nullptr;
uint8_t dbcs_driver_ok = 0;
uint32_t dbcs_entry = 0;
uint32_t dbcs_read = 0;

namespace {

constexpr uint16_t BIOS_DATA_SEGMENT = 0x0040;
constexpr uint16_t BIOS_DISPLAY_BYTE = 0x00D0;

// The 640x400 display wants its BIOS data byte and video mode set with
// interrupts off.
void switch_video(uint8_t bios_byte, uint8_t mode) {
    host::cpu_interrupts(false);
    host::video_write_bios_byte(BIOS_DATA_SEGMENT, BIOS_DISPLAY_BYTE, bios_byte);
    host::video_set_mode(mode);
    host::cpu_interrupts(true);
}

uint8_t* take_buffer(size_t bytes) { return static_cast<uint8_t*>(host::heap_alloc(bytes)); }

}  // namespace

void gfx_open() {
    gfx_glyph_image = take_buffer(GFX_GLYPH_IMAGE_BYTES);
    gfx_glyph_work_a = take_buffer(GFX_GLYPH_WORK_BYTES);
    gfx_glyph_work_b = take_buffer(GFX_GLYPH_WORK_BYTES);
    if (gfx_glyph_image == nullptr || gfx_glyph_work_a == nullptr || gfx_glyph_work_b == nullptr) {
        // Glyph drawing needs all three: without them no text can be drawn.
        host::heap_free(gfx_glyph_image);
        host::heap_free(gfx_glyph_work_a);
        host::heap_free(gfx_glyph_work_b);
        gfx_glyph_image = gfx_glyph_work_a = gfx_glyph_work_b = nullptr;
        // The 5096 is 3048 for the image plus twice 1024 for the work buffers; keep the text in
        // step with those constants.
        host::abort_program("not enough memory to start the screen (the glyph buffers need 5096 bytes)");
    }
    gfx_init_device();
}

void gfx_init_device() {
    int16_t driver = 0;
    int16_t mode = 0;
    if (gfx_platform != 0) {
        dbcs_open_driver();
        registerbgidriver(&CGA_driver);
        driver = CGA;
        mode = CGAHI;
    } else {
        switch_video(0x00, 0x02);
        registerbgidriver(&ATT_driver);
        driver = ATT400;
        mode = ATT400HI;
    }
    initgraph(&driver, &mode, "");
    gfx_colour = 1;
    setpalette(0, 1);
    setpalette(1, 0);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    // Must precede the bar() below, which paints the desktop with whatever fill is current.
    setfillpattern(gfx_desktop_pattern, gfx_colour);
    gfx_max_x = getmaxx();
    gfx_max_y = getmaxy();
    bar(0, 0, gfx_max_x, gfx_max_y);
    gfx_viewport.right = gfx_max_x;
    gfx_viewport.bottom = gfx_max_y;
    setviewport(0, 0, gfx_max_x, gfx_max_y, 1);
    setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
    // Equal factors give arcs the same radius in pixels both ways, which rounded boxes need for
    // their corners to meet the straight edges.
    setaspectratio(10000, 10000);
}

void dbcs_open_driver() {
    int16_t handle = host::dos_open("$IBMAFNT", 0);
    if (handle < 0) {
        dbcs_driver_ok = 0;
        return;
    }
    uint8_t address[4] = {0, 0, 0, 0};
    host::dos_ioctl_read(handle, address, 4);
    host::dos_close(handle);
    // The driver hands over a far address, low byte first and offset before segment: 34 12 00 C0
    // becomes segment 0xC000, offset 0x1234 and dbcs_entry 0xC0001234.
    uint16_t offset = static_cast<uint16_t>(address[0] | address[1] << 8);
    uint16_t segment = static_cast<uint16_t>(address[2] | address[3] << 8);
    dbcs_entry = static_cast<uint32_t>(segment) << 16 | offset;
    host::FontDriverRequest request = {0x50, 0x00, 0x01, 0x00, 0x0E, 0x0E, 0};
    uint32_t routine = 0;
    if (!host::font_driver_entry(dbcs_entry, request, &routine)) return;
    dbcs_read = routine;
    // Set last, so that a lookup which sets the flag has already stored both addresses.
    dbcs_driver_ok = 1;
}

void gfx_close() {
    closegraph();
    if (gfx_platform == 0) switch_video(0x41, 0x74);
}

void gfx_screen_reset_state() {
    gfx_platform = 0;
    gfx_max_x = gfx_max_y = 0;
    gfx_colour = 0;
    // The buffers belong to the heap of the machine that ran the program.
    gfx_glyph_image = gfx_glyph_work_a = gfx_glyph_work_b = nullptr;
    dbcs_driver_ok = 0;
    dbcs_entry = dbcs_read = 0;
}

}  // namespace somarik
