// The window host's speaker samples and its real clock.
#include <gtest/gtest.h>

#include <thread>

#include <somarik/host/sdl/sdl_clock.h>
#include <somarik/host/sdl/sdl_sound.h>

namespace somarik::host {
namespace {

TEST(SdlSoundTest, ASquareWaveHasTheFrequencyAndTheLength) {
    std::vector<int16_t> s = square_wave(1000, 250, 48000, 100);
    ASSERT_EQ(s.size(), 12000u);
    // 1000 Hz at 48 kHz: 24 samples high, then 24 low.
    for (size_t i = 0; i < 24; ++i) ASSERT_EQ(s[i], 100) << i;
    for (size_t i = 24; i < 48; ++i) ASSERT_EQ(s[i], -100) << i;
    int rises = 0;
    for (size_t i = 1; i < s.size(); ++i) rises += s[i - 1] < 0 && s[i] > 0;
    EXPECT_EQ(rises, 249);  // a rise at the start of every period after the first
    // A frequency that does not divide the rate keeps its average period.
    std::vector<int16_t> odd = square_wave(440, 1000, 44100, 1);
    int odd_rises = 0;
    for (size_t i = 1; i < odd.size(); ++i) odd_rises += odd[i - 1] < 0 && odd[i] > 0;
    EXPECT_EQ(odd_rises, 439);
}

TEST(SdlSoundTest, InaudibleOrEmptyTonesAreSilence) {
    for (uint32_t hz : {0u, 24000u, 65535u}) {
        std::vector<int16_t> s = square_wave(hz, 10, 48000, 100);
        EXPECT_EQ(s.size(), 480u) << hz;
        for (int16_t v : s) ASSERT_EQ(v, 0) << hz;
    }
    EXPECT_TRUE(square_wave(440, 0, 48000, 100).empty());
    EXPECT_TRUE(square_wave(440, 100, 0, 100).empty());
}

TEST(SdlClockTest, TheTimeOfDayStartsWhereToldAndRuns) {
    RealClock clock(23u * 3600u * 1000u + 59u * 60000u + 59u * 1000u + 900u);  // 23:59:59.900
    TimeOfDay start = clock.time_of_day();
    EXPECT_EQ(start.seconds, 23u * 3600u + 59u * 60u + 59u);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    TimeOfDay later = clock.time_of_day();
    EXPECT_LT(later.seconds, 2u) << "the day wraps at midnight";
    EXPECT_GE(clock.elapsed_ms(), 150u);
    EXPECT_EQ(time_of_day_at(86400000ull + 1234).seconds, 1u);
    EXPECT_EQ(time_of_day_at(86400000ull + 1234).milliseconds, 234);
    TimeOfDay local = RealClock::local().time_of_day();
    EXPECT_LT(local.seconds, 86400u);
}

}  // namespace
}  // namespace somarik::host
