// What a failed save tells the player: the line for each kind of save and cause, and when a
// failure is news.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/services/SaveProblems.h"

using platform::SaveProblems;
using What = SaveProblems::What;

namespace {

TEST(SaveProblemsTest, TheSystemsErrorBecomesAFewWordsForThePlayer) {
    struct Case {
        What what;
        int error;
        const char* line;
    };
    const Case cases[] = {
        {What::Game, ENOSPC, "Could not save the game: the disk is full"},
        {What::Game, EDQUOT, "Could not save the game: the disk is full"},
        {What::Game, EACCES, "Could not save the game: the folder cannot be written"},
        {What::Game, EPERM, "Could not save the game: the folder cannot be written"},
        {What::Game, EROFS, "Could not save the game: the folder cannot be written"},
        {What::Game, EFBIG, "Could not save the game: writing the file failed"},
        {What::Game, EIO, "Could not save the game: writing the file failed"},
        {What::Game, 0, "Could not save the game: writing the file failed"},
        {What::GameRecord, ENOSPC, "Could not add the game to games.pdn: the disk is full"},
        {What::Settings, EROFS, "Could not save the settings: the folder cannot be written"},
        {What::Stages, EIO, "Could not save the stage progress: writing the file failed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveProblems::lineFor(c.what, SaveProblems::causeOf(c.error)), c.line)
            << "error " << c.error;
}

TEST(SaveProblemsTest, ACauseIsNewsOnceUntilAnotherOneOrASuccessComes) {
    struct Step {
        What what;
        // The failure's error number; 0 here for a save that went through.
        int error;
        bool news;
    };
    const Step steps[] = {
        {What::Game, ENOSPC, true},
        {What::Game, ENOSPC, false},  // every turn after: quiet
        {What::Game, ENOSPC, false},
        {What::Settings, ENOSPC, true},  // another kind of save has its own
        {What::Game, EACCES, true},      // another cause
        {What::Game, EPERM, false},      // the same cause in other words
        {What::Game, ENOSPC, true},      // back to the first one: another cause again
        {What::Game, 0, false},          // a save that went through...
        {What::Game, ENOSPC, true},      // ...makes the same cause news again
        {What::Settings, ENOSPC, false},
    };
    SaveProblems problems;
    int index = 0;
    for (const Step& s : steps) {
        if (s.error == 0) {
            problems.succeeded(s.what);
        } else {
            EXPECT_EQ(problems.failed(s.what, s.error), s.news) << "step " << index;
        }
        ++index;
    }
}

TEST(SaveProblemsTest, TheLinesWaitOldestFirstAndOnlyTheLatestOfAKind) {
    SaveProblems problems;
    EXPECT_FALSE(problems.waiting());
    problems.failed(What::Game, ENOSPC);
    problems.failed(What::Stages, EIO);
    problems.failed(What::Game, EACCES);  // the game's first line is out of date
    EXPECT_TRUE(problems.waiting());
    EXPECT_EQ(problems.take(), (std::vector<std::string>{
                                   "Could not save the stage progress: writing the file failed",
                                   "Could not save the game: the folder cannot be written"}));
    EXPECT_FALSE(problems.waiting());
    EXPECT_TRUE(problems.take().empty());
}

}  // namespace
