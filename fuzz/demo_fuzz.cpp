// libFuzzer target: the demonstration, headless, driven by the fuzzer's bytes
// (see fuzz/input_decoder.h), its invariants checked after every step.
#include <cstddef>
#include <cstdint>

#include "fuzz/programs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const somarik::fuzz::ProgramUnderTest program = somarik::fuzz::demo_program();
    return somarik::fuzz::fuzz_one_input(program, data, size);
}
