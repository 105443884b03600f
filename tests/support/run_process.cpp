#include "tests/support/run_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/file_checks.h"
#include "tests/support/temp_folder.h"

namespace somarik::testing {

namespace {

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// This process's own temporary folder, made on first use and removed with
// everything in it when the process ends (CTest runs each test in a process
// of its own, so each test has its own).
const std::filesystem::path& process_folder() {
    static const TempFolder folder("run");
    return folder.path();
}

}  // namespace

std::string temp_folder(const std::string& name) {
    std::filesystem::path p = process_folder() / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

std::string write_file(const std::string& folder, const std::string& name, const std::string& text) {
    std::string path = (std::filesystem::path(folder) / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::string& stdin_text) {
    static int runs = 0;
    std::string dir = temp_folder("process_" + std::to_string(::getpid()) + "_" + std::to_string(++runs));
    std::string in = write_file(dir, "stdin", stdin_text);
    std::string cmd = quote(program);
    for (const std::string& a : args) cmd += " " + quote(a);
    cmd += " <" + quote(in) + " >" + quote(dir + "/stdout") + " 2>" + quote(dir + "/stderr");
    int raw = std::system(cmd.c_str());
    ProcessResult r;
    r.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    r.out = file_bytes(dir + "/stdout");
    r.err = file_bytes(dir + "/stderr");
    return r;
}

}  // namespace somarik::testing
