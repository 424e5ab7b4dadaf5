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
#include "support/Patience.h"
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

// Frames enough for a game to play on until the test ends it (half an hour at the frame
// rate).
constexpr int kPlaysOn = 100000;

TEST(SameFolder, OfTwoGamesStartingTogetherTheSecondIsRefused) {
    constexpr int kPairs = 20;
    TempAssets scratch;
    int refusedRight = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        SCOPED_TRACE(testing::Message() << "pair " << pair);
        const std::string folder = scratch.file("data" + std::to_string(pair));
        const std::string err[2] = {scratch.file("err-a"), scratch.file("err-b")};
        // Both would play on: the one that takes the folder first does, however late the
        // other comes to it, so the other ends, refused.
        Started runs[2] = {
            {CHECKERS_APP_PATH, gameArgs(folder, kPlaysOn), "/dev/null", kDummyDrivers, err[0]},
            {CHECKERS_APP_PATH, gameArgs(folder, kPlaysOn), "/dev/null", kDummyDrivers, err[1]}};
        const auto deadline =
            std::chrono::steady_clock::now() + TestSupport::patience(std::chrono::seconds(30));
        while (!runs[0].ended() && !runs[1].ended() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const int refused = runs[0].ended() ? 0 : 1;
        const bool oneEnded = runs[refused].ended();
        EXPECT_TRUE(oneEnded) << "neither copy ended";
        const bool otherPlays = !runs[1 - refused].ended();
        EXPECT_TRUE(otherPlays) << "both copies ended, statuses " << runs[0].exitStatus() << " and "
                                << runs[1].exitStatus();
        for (Started& run : runs) run.killNow();
        const int status = runs[refused].exitStatus();
        EXPECT_EQ(status, 1);
        const std::string refusal = textOf(err[refused]);
        EXPECT_TRUE(isOneRefusalLine(refusal, folder)) << refusal;
        // The refused copy did not even write to the log.
        EXPECT_EQ(runsInLog(folder), 1);
        if (oneEnded && otherPlays && status == 1 && isOneRefusalLine(refusal, folder))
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
        Started game(CHECKERS_APP_PATH, gameArgs(folder, kPlaysOn), "/dev/null", kDummyDrivers,
                     err);
        const auto deadline =
            std::chrono::steady_clock::now() + TestSupport::patience(std::chrono::seconds(20));
        while (runsInLog(folder) == 0 && !game.ended() &&
               std::chrono::steady_clock::now() < deadline)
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
