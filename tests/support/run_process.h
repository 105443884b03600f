// Runs the real program as a separate process, for tests of its command line.
#pragma once

#include <string>
#include <vector>

namespace somarik::testing {

struct ProcessResult {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs program with the arguments (each quoted for the shell), standard input
// from stdin_text.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::string& stdin_text = "");

// A fresh, empty folder of that name for one test's files, inside a folder
// of this process's own that goes when the process ends.
std::string temp_folder(const std::string& name);
std::string write_file(const std::string& folder, const std::string& name, const std::string& text);

}  // namespace somarik::testing
