// libFuzzer target: the gallery (every control, the file selector), headless,
// driven by the fuzzer's bytes (see fuzz/input_decoder.h), its invariants
// checked after every step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/programs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const somarik::fuzz::ProgramUnderTest* program = somarik::fuzz::program_named("somarik-gallery");
    if (program == nullptr) std::abort();  // built without the gallery
    return somarik::fuzz::fuzz_one_input(*program, data, size);
}
