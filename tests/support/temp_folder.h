// A test's own temporary folder: unique (made with mkdtemp under the test
// temporary folder, so two runs of the suite side by side, or by different
// users, never share one) and removed with everything in it when the
// TempFolder goes, also where a test took permissions away inside it. A
// child forked from the process that made it leaves it alone.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace somarik::testing {

class TempFolder {
public:
    // The folder's name starts with somarik-<label>-.
    explicit TempFolder(std::string_view label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // The path of name inside the folder.
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    // Writes text (as bytes) to name inside the folder, making the folders on
    // the way; returns its path.
    std::string write(std::string_view name, std::string_view text) const;

private:
    std::filesystem::path path_;
    pid_t owner_;
};

}  // namespace somarik::testing
