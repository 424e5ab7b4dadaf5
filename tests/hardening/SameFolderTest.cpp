// Two copies of the game started at the same moment on a new data folder: one plays, the
// other says in one line that the folder is taken and exits 1, touching nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "HardeningProcess.h"
#include "persistence/AtomicFileTestSupport.h"
#include "support/TempAssets.h"

namespace {

using hardening::Started;
using save_test::textOf;

const std::map<std::string, std::string> kDummyDrivers = {{"SDL_VIDEODRIVER", "dummy"},
                                                          {"SDL_AUDIODRIVER", "dummy"}};

std::vector<std::string> gameArgs(const std::string& folder, int frames) {
    return {"--data-dir",        folder,     "--assets",
            CHECKERS_ASSETS_DIR, "--frames", std::to_string(frames)};
}

// How many runs the log of `folder` has seen: each starts with a line of its own.
int runsInLog(const std::string& folder) {
    const std::string text = textOf(folder + "/checkers.log");
    int runs = 0;
    for (std::size_t at = 0; (at = text.find(" started on ", at)) != std::string::npos; ++at)
        ++runs;
    return runs;
}

bool isOneRefusalLine(const std::string& err, const std::string& folder) {
    return err.starts_with("checkers: the data folder " + folder +
                           " is in use by another copy of the game") &&
           err.find('\n') == err.size() - 1;
}

TEST(SameFolder, OfTwoGamesStartingTogetherTheSecondIsRefused) {
    constexpr int kPairs = 20;
    TempAssets scratch;
    int refusedRight = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        SCOPED_TRACE(testing::Message() << "pair " << pair);
        const std::string folder = scratch.file("data" + std::to_string(pair));
        const std::string err[2] = {scratch.file("err-a"), scratch.file("err-b")};
        // Long enough for both to be running at once: half a second at the frame rate.
        Started a(CHECKERS_APP_PATH, gameArgs(folder, 30), "/dev/null", kDummyDrivers, err[0]);
        Started b(CHECKERS_APP_PATH, gameArgs(folder, 30), "/dev/null", kDummyDrivers, err[1]);
        a.wait();
        b.wait();
        const int status[2] = {a.exitStatus(), b.exitStatus()};
        const int refused = status[0] == 1 ? 0 : 1;
        EXPECT_EQ(status[1 - refused], 0);
        EXPECT_EQ(status[refused], 1);
        const std::string refusal = textOf(err[refused]);
        EXPECT_TRUE(isOneRefusalLine(refusal, folder)) << refusal;
        // The refused copy did not even write to the log.
        EXPECT_EQ(runsInLog(folder), 1);
        if (status[1 - refused] == 0 && status[refused] == 1 && isOneRefusalLine(refusal, folder))
            ++refusedRight;
    }
    std::printf(
        "same folder: %d pairs started together, %d with the second refused in one "
        "line\n",
        kPairs, refusedRight);
    EXPECT_EQ(refusedRight, kPairs);
}

TEST(SameFolder, TheFolderIsFreeAgainOnceTheGameEndsOrIsKilled) {
    TempAssets scratch;
    const std::string folder = scratch.file("data");
    const std::string err = scratch.file("err");
    {
        // A game killed while it plays.
        Started game(CHECKERS_APP_PATH, gameArgs(folder, 100000), "/dev/null", kDummyDrivers, err);
        for (int i = 0; i < 200 && runsInLog(folder) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(runsInLog(folder), 1) << "the game did not start";
        game.killNow();
        EXPECT_TRUE(game.killed());
    }
    for (int run = 0; run < 2; ++run) {
        Started game(CHECKERS_APP_PATH, gameArgs(folder, 2), "/dev/null", kDummyDrivers, err);
        game.wait();
        EXPECT_EQ(game.exitStatus(), 0) << textOf(err);
    }
    // Every run appended to the one log.
    EXPECT_EQ(runsInLog(folder), 3);
}

}  // namespace
