#include <somarik/host/sdl/sdl_clock.h>

#include <ctime>

namespace somarik::host {

namespace {
constexpr uint64_t MS_PER_DAY = 24ull * 3600ull * 1000ull;

uint32_t local_ms_of_day() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    uint64_t seconds = static_cast<uint64_t>(local.tm_hour) * 3600 + static_cast<uint64_t>(local.tm_min) * 60 +
                       static_cast<uint64_t>(local.tm_sec);
    return static_cast<uint32_t>((seconds * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000) % MS_PER_DAY);
}
}  // namespace

RealClock::RealClock(uint32_t start_ms_of_day)
    : start_ms_of_day_(start_ms_of_day), start_(std::chrono::steady_clock::now()) {}

RealClock RealClock::local() { return RealClock(local_ms_of_day()); }

uint64_t RealClock::elapsed_us() const {
    auto d = std::chrono::steady_clock::now() - start_;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

TimeOfDay RealClock::time_of_day() const { return time_of_day_at(start_ms_of_day_ + elapsed_ms()); }

TimeOfDay time_of_day_at(uint64_t ms_of_day) {
    uint64_t ms = ms_of_day % MS_PER_DAY;
    return {static_cast<uint32_t>(ms / 1000), static_cast<uint16_t>(ms % 1000)};
}

}  // namespace somarik::host
