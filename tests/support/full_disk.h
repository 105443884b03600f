// Writes that fail as on a full disk, for a test's child process (a death
// test): past `bytes` in any one file, a write fails with EFBIG instead of
// the process being stopped by SIGXFSZ.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/run_process.h"

namespace somarik::testing {

void fail_writes_past(size_t bytes);

// Runs as an ordinary user from now on when the process is root, so that
// permissions count (for a test's child process).
void drop_root();

// Runs program with the arguments on a "disk" that takes at most `bytes` a
// file; standard input is empty, standard error is caught through a pipe (so
// the limit does not touch it), standard output is dropped.
ProcessResult run_on_full_disk(const std::string& program, const std::vector<std::string>& args, size_t bytes);

}  // namespace somarik::testing
