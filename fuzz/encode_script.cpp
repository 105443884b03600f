// Turns input scripts into fuzz inputs (the byte format of
// fuzz/input_decoder.h): the seed corpus is the scene scripts, encoded.
//
//   somarik-fuzz-encode OUT_DIR SCRIPT...
// writes OUT_DIR/<script name without .script>.bin for each script.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <somarik/host/run/runner.h>

#include "fuzz/input_decoder.h"

namespace {

std::string stem_of(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: somarik-fuzz-encode OUT_DIR SCRIPT...\n", stderr);
        return 2;
    }
    const std::string out_dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        std::vector<somarik::host::InputTransition> script;
        std::string error;
        if (!somarik::host::load_script(argv[i], &script, &error)) {
            std::fprintf(stderr, "somarik-fuzz-encode: %s\n", error.c_str());
            return 1;
        }
        std::vector<uint8_t> bytes = somarik::fuzz::encode_transitions(script);
        const std::string out = out_dir + "/" + stem_of(argv[i]) + ".bin";
        std::ofstream file(out, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            std::fprintf(stderr, "somarik-fuzz-encode: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}
