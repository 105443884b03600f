/*
 * Runs a function directly for an ordinary user, or in a forked child that has switched to another
 * user when the caller is root. The parent hands the tree over before the fork, while it still has
 * the right to. Test results recorded in the child stay in the child's memory, so its exit code or
 * signal is what the parent turns into a failure of its own.
 */
#include "tests/support/unprivileged.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

namespace somarik::testing {

namespace {

namespace fs = std::filesystem;

constexpr uid_t FALLBACK_ID = 65534;  // nobody and nogroup where the names are missing
constexpr int EXIT_PASSED = 0;
constexpr int EXIT_FAILED = 1;
// Differs from the other two codes so that the parent can tell a failed set-up from a failed part.
constexpr int EXIT_NOT_DROPPED = 3;

struct User {
    uid_t uid = FALLBACK_ID;
    gid_t gid = FALLBACK_ID;
};

User nobody() {
    User user;
    if (const passwd* pw = getpwnam("nobody")) {
        user.uid = pw->pw_uid;
        user.gid = pw->pw_gid;
    }
    return user;
}

// Changes links themselves, not their targets, and the iterator does not enter linked folders, so
// the owner of files outside the tree stays as it was.
void give_to(const fs::path& tree, const User& user) {
    std::error_code ec;
    ::lchown(tree.c_str(), user.uid, user.gid);
    for (fs::recursive_directory_iterator it(tree, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec))
        ::lchown(it->path().c_str(), user.uid, user.gid);
}

int failed_parts() {
    const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed()) ++failed;
    return failed;
}

bool become(const User& user) {
    // The order matters: changing groups needs root, so the user id goes last. Called as root,
    // setuid also replaces the saved id, which leaves no way back.
    return setgroups(0, nullptr) == 0 && setgid(user.gid) == 0 && setuid(user.uid) == 0 && geteuid() != 0;
}

[[noreturn]] void run_child(const std::function<void()>& part, const User& user, const fs::path& tree) {
    if (!become(user)) {
        std::fprintf(stderr, "cannot give up root for uid %u\n", static_cast<unsigned>(user.uid));
        _exit(EXIT_NOT_DROPPED);
    }
    if (!tree.empty() && access(tree.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "uid %u cannot reach %s: its parent folders must let it pass (TMPDIR)\n",
                     static_cast<unsigned>(user.uid), tree.c_str());
        _exit(EXIT_NOT_DROPPED);
    }
    const int before = failed_parts();
    part();
    // The child inherits the failures recorded before the fork, so only an increase counts: 2
    // before and 3 after gives EXIT_FAILED, 2 and 2 gives EXIT_PASSED.
    const int code = failed_parts() > before ? EXIT_FAILED : EXIT_PASSED;
    // _exit does not flush the stdio buffers, so the failure messages would be lost without this.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(code);  // nothing of the parent's (its folders, its machine) is torn down here
}

}  // namespace

bool running_as_root() { return geteuid() == 0; }

bool give_up_root() { return become(nobody()); }

void as_unprivileged_user(const std::function<void()>& part, const fs::path& tree) {
    if (!running_as_root()) {
        part();
        return;
    }
    const User user = nobody();
    if (!tree.empty()) give_to(tree, user);
    // Text still buffered at the fork would exist in both processes and be printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) run_child(part, user, tree);
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) FAIL() << "waitpid failed";
    // Tested first because the exit status has a meaning only for a child that exited normally.
    if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "the part run as an unprivileged user died of signal " << WTERMSIG(status);
    } else if (WEXITSTATUS(status) == EXIT_NOT_DROPPED) {
        ADD_FAILURE() << "the part could not give up root (see above)";
    } else if (WEXITSTATUS(status) != EXIT_PASSED) {
        ADD_FAILURE() << "the part run as an unprivileged user (uid " << user.uid << ") failed (see above)";
    }
}

}  // namespace somarik::testing
