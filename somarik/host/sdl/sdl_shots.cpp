#include <somarik/host/sdl/sdl_shots.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <somarik/host/picture/screenshot.h>
#include <somarik/host/sdl/sdl_layout.h>

namespace somarik::host {

namespace {

// Creates the file only if it does not exist yet, so that the name is ours
// (the picture then replaces this empty file whole, or not at all).
enum class Claim { Taken, Exists, Failed };
Claim claim(const std::string& path, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "wbx");
    if (f != nullptr && std::fclose(f) == 0) return Claim::Taken;
    if (f == nullptr && errno == EEXIST) return Claim::Exists;
    *error = path + ": " + std::strerror(errno);
    if (f != nullptr) std::remove(path.c_str());
    return Claim::Failed;
}

}  // namespace

bool write_host_screenshot(const std::string& folder, std::string* path, std::string* error) {
    Screen screen = capture_screen();
    PixelAspect aspect{1, static_cast<uint32_t>(pixel_aspect(screen.height))};
    for (int n = 1; n <= MAX_HOST_SHOTS; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "somarik-%03d.png", n);
        std::string candidate = (std::filesystem::path(folder) / name).string();
        Claim c = claim(candidate, error);
        if (c == Claim::Exists) continue;
        if (c == Claim::Failed) return false;
        if (!write_png(candidate, screen, error, &aspect)) {
            std::remove(candidate.c_str());
            *error = candidate + ": " + *error;
            return false;
        }
        *path = candidate;
        return true;
    }
    *error = "every name from somarik-001.png to somarik-9999.png is taken in " + folder;
    return false;
}

}  // namespace somarik::host
