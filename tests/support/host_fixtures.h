// Small fixtures for the tests of the hosts with a real screen: a 1-bit frame
// to show, and the input feed written out as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <somarik/gfx/device.h>
#include <somarik/gfx/device_calls_internal.h>
#include <somarik/host/machine/feed.h>

namespace somarik::testing {

// A frame from art ('#' pixel value 1, '.' value 0), or filled with one of them.
struct ArtFrame {
    int width = 0, height = 0, stride = 0;
    std::vector<uint8_t> bits;

    ArtFrame(int w, int h, char fill);
    explicit ArtFrame(const std::vector<std::string>& rows);
    // The palette defaults to the system's: value 1 black, 0 white.
    FrameView view(uint8_t palette0 = 1, uint8_t palette1 = 0, bool graphics = true) const;
};

// Takes everything the feed holds and writes it in order: "key 1E61", "alt+",
// "alt-", "mouse X,Y B", "other", separated by blanks.
std::string take_fed(host::InputFeed& feed);

}  // namespace somarik::testing
