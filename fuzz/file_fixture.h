// The folders the fuzzed programs' drives are mapped to: a small tree made
// once per process in a folder of its own (made with mkdtemp) and removed at
// exit, so that the file selector lists the same entries in every run: more
// files than one page shows, names that do not fit 8.3, an empty folder,
// nested folders, a hidden file, a folder without its write bit, a link back
// to its own folder (a path that grows with every step into it) and a link
// to a folder outside the drive (never listed).
#pragma once

#include <string>

namespace somarik::fuzz {

struct FileFixture {
    std::string drive_c;
    std::string drive_d;
};

const FileFixture& file_fixture();

}  // namespace somarik::fuzz
