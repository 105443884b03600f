// Golden screenshots: an actual screen compared with a reviewed PNG under
// tests/golden/. On a mismatch the actual image and a diff image are written
// next to the build, <build>/test-output/<golden name>, and named in the
// failure. SOMARIK_UPDATE_GOLDEN=1 writes
// the actual image as the new golden instead (look at every one before
// committing it).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace somarik::testing {

// Compares the image at actual_path with tests/golden/<golden_name>.
::testing::AssertionResult matches_golden(const std::string& actual_path, const std::string& golden_name);

// Where a test may write its images: a fresh, empty folder of this process's
// own, which goes when the process ends (a mismatch is kept next to the build).
std::string output_folder(const std::string& name);

}  // namespace somarik::testing
