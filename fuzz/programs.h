// The programs the fuzz targets, the soak run and the reliability tests drive:
// their entries, their own state and the heap blocks they keep.
#pragma once

#include <span>
#include <string_view>

#include "fuzz/harness.h"

namespace somarik::fuzz {

ProgramUnderTest demo_program();
// The program of that name ("somarik-gallery"), or null when this build has none.
const ProgramUnderTest* program_named(std::string_view name);
// Every program this build has (the demonstration, and the gallery when it
// is built in).
std::span<const ProgramUnderTest> programs();

}  // namespace somarik::fuzz
