/*
 * Turns tones into square-wave samples and queues them on an audio device that play opens on
 * demand. play also records when the queue should run out, and tick, which has to be called
 * repeatedly, uses that time to close the device. Both must be given times from the same clock.
 */
#include <somarik/host/sdl/sdl_sound.h>

namespace somarik::host {

namespace {
constexpr int WANTED_RATE = 48000;
constexpr int16_t AMPLITUDE = 6000;  // about a fifth of full scale: audible, not harsh
}  // namespace

std::vector<int16_t> square_wave(uint32_t hz, uint32_t ms, int sample_rate, int16_t amplitude) {
    uint64_t rate = static_cast<uint64_t>(sample_rate > 0 ? sample_rate : 0);
    size_t count = static_cast<size_t>(rate * ms / 1000);
    std::vector<int16_t> samples(count, 0);
    if (hz == 0 || 2ull * hz >= rate) return samples;
    // At 48000 samples a second and 1000 Hz, half is i / 24: 24 samples high, then 24 low.
    for (size_t i = 0; i < count; ++i) {
        // Half periods since the start: even ones high, odd ones low.
        uint64_t half = static_cast<uint64_t>(i) * 2 * hz / rate;
        samples[i] = (half & 1) == 0 ? amplitude : static_cast<int16_t>(-amplitude);
    }
    return samples;
}

// The body runs before audio_ is destroyed, so the device closes while its subsystem is still
// held.
Speaker::~Speaker() { close(); }

bool Speaker::open() {
    if (device_ != 0) return true;
    if (unavailable_) return false;
    if (!audio_) audio_ = std::make_unique<SdlSubsystem>(SDL_INIT_AUDIO);
    if (!audio_->ok()) {
        unavailable_ = true;  // no audio on this machine: stay silent
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = WANTED_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // The device may choose another frequency, so rate_ comes from have, not want.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        unavailable_ = true;
        return false;
    }
    rate_ = have.freq;
    // SDL opens devices paused; without this the queue would never drain.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Speaker::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void Speaker::play(uint16_t hz, uint16_t ms, uint64_t now_ms) {
    if (ms == 0 || !open()) return;
    // Bytes to milliseconds: 96000 bytes at 48000 Hz are 48000 samples, or 1000 ms.
    uint64_t queued_ms = SDL_GetQueuedAudioSize(device_) / sizeof(int16_t) * 1000 / static_cast<uint64_t>(rate_);
    if (queued_ms + ms > MAX_QUEUED_MS) return;
    std::vector<int16_t> samples = square_wave(hz, ms, rate_, AMPLITUDE);
    if (samples.empty()) return;
    if (SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(int16_t))) != 0) return;
    quiet_from_ms_ = now_ms + queued_ms + ms;
}

void Speaker::tick(uint64_t now_ms) {
    if (device_ == 0 || now_ms < quiet_from_ms_ + CLOSE_AFTER_MS) return;
    // The recorded time is an estimate, so the queue itself must be empty too.
    if (SDL_GetQueuedAudioSize(device_) == 0) close();
}

}  // namespace somarik::host
