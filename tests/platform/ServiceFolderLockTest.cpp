/*
 * Checks that a data folder has one holder at a time and that the lock goes with its holder,
 * whether it is destroyed normally or its process is killed. Each test calls
 * DesktopFolderLock::take() on a fresh temporary folder and looks at the state, the message and,
 * where the folder is taken, the process id of the holder. A folder that cannot be locked gives a
 * state of its own, apart from one held elsewhere.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/DesktopFolderLock.h"
#include "support/NotRegularFiles.h"
#include "support/TempAssets.h"

using platform::DesktopFolderLock;
using State = DesktopFolderLock::State;

namespace {

TEST(ServiceFolderLockTest, OneHolderAtATimeAndTheFolderIsFreeAgainWhenItGoes) {
    TempAssets folder;
    // Kept in an optional so that the test can destroy the holder halfway through, while the
    // refused second lock still exists.
    auto first = std::make_optional(DesktopFolderLock::take(folder.root().string()));
    EXPECT_EQ(first->state(), State::Held) << first->message();
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.file(DesktopFolderLock::kFileName)));

    // The refusal also holds inside one process, so the holder reported here is this process
    // itself.
    const DesktopFolderLock second = DesktopFolderLock::take(folder.root().string());
    EXPECT_EQ(second.state(), State::HeldElsewhere);
    EXPECT_EQ(second.holder(), static_cast<long>(getpid()));
    EXPECT_NE(second.message().find(folder.root().string()), std::string::npos) << second.message();
    EXPECT_NE(second.message().find("--data-dir"), std::string::npos) << second.message();

    first.reset();
    EXPECT_EQ(DesktopFolderLock::take(folder.root().string()).state(), State::Held);
}

// A second process takes the lock and is killed without a chance to clean up. The byte sent
// through the pipe tells the parent that the child has tried the lock, so the parent does not race
// it for the folder.
TEST(ServiceFolderLockTest, AKilledHolderReleasesTheFolder) {
    TempAssets folder;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child leaves only through _exit or a signal. Returning would run the rest of the tests
    // twice, and a normal exit could run clean-up that belongs to the parent.
    if (child == 0) {
        const DesktopFolderLock lock = DesktopFolderLock::take(folder.root().string());
        const char held = lock.state() == State::Held ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1) _exit(1);
        pause();
        _exit(0);
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    const DesktopFolderLock refused = DesktopFolderLock::take(folder.root().string());
    EXPECT_EQ(refused.state(), State::HeldElsewhere);
    EXPECT_EQ(refused.holder(), static_cast<long>(child));
    EXPECT_NE(refused.message().find("process " + std::to_string(child)), std::string::npos)
        << refused.message();

    // SIGKILL cannot be caught, so the lock's destructor never runs in the child. The wait comes
    // before the next take, because kill() may return before the process is gone and its lock with
    // it.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(DesktopFolderLock::take(folder.root().string()).state(), State::Held);
}

TEST(ServiceFolderLockTest, NoFolderMeansNoLockAndSaysWhy) {
    TempAssets folder;
    const DesktopFolderLock lock = DesktopFolderLock::take(folder.file("missing"));
    EXPECT_EQ(lock.state(), State::Unavailable);
    EXPECT_NE(lock.message().find(folder.file("missing")), std::string::npos) << lock.message();
}

// Anything but a regular file as the lock file is left as it is, unopened, and the folder
// goes unlocked with a word why: a pipe would block the start, a device is not ours.
TEST(ServiceFolderLockTest, ALockFileThatIsNoRegularFileIsLeftAloneAndNothingIsLocked) {
    using TestSupport::NotRegular;
    for (NotRegular kind : {NotRegular::Fifo, NotRegular::LinkToFifo, NotRegular::LinkToFile,
                            NotRegular::DanglingLink, NotRegular::Folder, NotRegular::Device}) {
        SCOPED_TRACE(TestSupport::nameOf(kind));
        TempAssets folder;
        const std::string path = folder.file(DesktopFolderLock::kFileName);
        // Where the kind cannot be made the test goes on with the next one, but only a device has
        // that excuse.
        if (!TestSupport::makeNotRegular(kind, path)) {
            // Only root may make a device node.
            EXPECT_EQ(kind, NotRegular::Device);
            continue;
        }
        const std::string before = TestSupport::stateOf(path);
        std::optional<DesktopFolderLock> lock;
        // Taking the lock runs under a time limit, so that opening a pipe by mistake fails the
        // test instead of hanging it. For a link to a pipe the path passed along is the pipe's
        // own, not the link's.
        ASSERT_TRUE(TestSupport::ReturnsWithin(
            [&] { lock.emplace(DesktopFolderLock::take(folder.root().string())); },
            kind == NotRegular::LinkToFifo ? TestSupport::linkTargetOf(path) : path));
        EXPECT_EQ(lock->state(), State::Unavailable);
        // Position 0 means that the message begins with this text, not merely that it contains it.
        EXPECT_EQ(lock->message().find("the lock file " + path + " is not a regular file"), 0u)
            << lock->message();
        // The lock goes before the second look, so the comparison covers the release as well as
        // the attempt.
        lock.reset();
        EXPECT_EQ(TestSupport::stateOf(path), before);
    }
}

}  // namespace
