// The window host's screenshot key: the screen's own pixels (640x200 or
// 640x400, palette applied) as a PNG whose pHYs chunk records the pixel aspect
// (a 200-line screen's pixels are twice as tall as wide), written under the
// first free name somarik-001.png, somarik-002.png ... in a folder. An
// existing file is never overwritten, and a picture that cannot be written
// whole (a full disk) leaves no file behind.
#pragma once

#include <string>

namespace somarik::host {

constexpr int MAX_HOST_SHOTS = 9999;

// Writes the current screen; on success *path names the file written.
bool write_host_screenshot(const std::string& folder, std::string* path, std::string* error);

}  // namespace somarik::host
