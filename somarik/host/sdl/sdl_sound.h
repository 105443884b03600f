// The speaker of the window host: a tone is a square wave queued on an SDL
// audio device, so the program never waits for it. The device is opened with
// the first tone and closed again once everything queued has played, so an
// idle program keeps no audio thread busy. Without audio the host is silent.
#pragma once

#include <somarik/host/sdl/sdl_library.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <somarik/host/sdl/sdl_handles.h>

namespace somarik::host {

// Signed 16-bit mono samples of a square wave: hz for ms at sample_rate. A
// frequency of 0, or one at or above half the sample rate, gives silence of
// that length.
std::vector<int16_t> square_wave(uint32_t hz, uint32_t ms, int sample_rate, int16_t amplitude);

class Speaker {
public:
    static constexpr uint32_t MAX_QUEUED_MS = 10000;  // tones beyond this much queued sound are dropped
    static constexpr uint32_t CLOSE_AFTER_MS = 2000;  // silence before the device is closed

    Speaker() = default;
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    void play(uint16_t hz, uint16_t ms, uint64_t now_ms);
    // Closes the device when it has been quiet for a while.
    void tick(uint64_t now_ms);

private:
    bool open();
    void close();

    std::unique_ptr<SdlSubsystem> audio_;
    bool unavailable_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    uint64_t quiet_from_ms_ = 0;  // when the queue will have played out
};

}  // namespace somarik::host
