// Runs part of a test as a user without privileges, for the cases that need
// permissions to hold (a folder that may not be read or entered, a file that
// may not be written): root may read and enter every folder. For an ordinary
// user the part simply runs. For root it runs in a child process that has
// given up root for the user "nobody" (its own group, no other groups); the
// child's failures are printed as they happen and the test fails with them.
// The child's memory is its own: what the part changes in the system's state
// is gone when it ends, what it does to the file system stays.
#pragma once

#include <filesystem>
#include <functional>

namespace somarik::testing {

bool running_as_root();

// Gives up root for good for the user "nobody" (its own group, no other
// groups). False when that could not be done.
bool give_up_root();

// Runs part as described above. As root, the folder tree (when given) first
// becomes the unprivileged user's, links and all, so that the part meets the
// permissions an owner meets; the folder's parents must let that user pass.
void as_unprivileged_user(const std::function<void()>& part, const std::filesystem::path& tree = {});

}  // namespace somarik::testing
