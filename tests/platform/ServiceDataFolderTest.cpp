#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/services/DataFolder.h"

using namespace platform;

namespace {

// An empty command line means that no folder was given there. Each case goes through locate() and
// is compared both by path and by origin, which later decides whether an existing folder may be
// tightened.
TEST(ServiceDataFolderTest, TheCommandLineThenOurVariableThenXdgThenHomeDecide) {
    struct Case {
        const char* commandLine;
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // With all three variables set, the result shows which source wins: "/cli" when the command
    // line names a folder, and "/own" when it does not.
    const std::map<std::string, std::string> all{
        {"CHECKERS_DATA_DIR", "/own"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
    const Case cases[] = {
        {"/cli", all, "/cli"},
        {"", all, "/own"},
        {"", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/checkers/data"},
        {"", {{"XDG_DATA_HOME", "/xdg/"}, {"HOME", "/home/p"}}, "/xdg/checkers/data"},
        // A relative XDG_DATA_HOME is invalid and ignored.
        {"",
         {{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/checkers/data"},
        {"", {{"HOME", "/home/p/"}}, "/home/p/.local/share/checkers/data"},
        // Without HOME the user database's home folder is used (here "/db/p").
        {"", {}, "/db/p/.local/share/checkers/data"},
        {"", {{"XDG_DATA_HOME", "relative"}}, "/db/p/.local/share/checkers/data"},
        // Trailing separators go, whatever the source.
        {"/cli/data//", {}, "/cli/data"},
        {"", {{"CHECKERS_DATA_DIR", "/own/"}}, "/own"},
        {"/", {}, "/"},
        // A relative folder is taken from where the game started (here "/start/here"), its
        // "." steps gone; ".." stays for the file system to follow.
        {"rel", all, "/start/here/rel"},
        {"./rel/./x//", {}, "/start/here/rel/x"},
        {"../up", {}, "/start/here/../up"},
        {"", {{"CHECKERS_DATA_DIR", "own"}, {"HOME", "/home/p"}}, "/start/here/own"},
        {"", {{"CHECKERS_DATA_DIR", "."}}, "/start/here"},
    };
    for (const Case& c : cases) {
        // A variable missing from the map comes back as nullopt and not as an empty string, so a
        // case tells unset from set.
        auto env = [&c](const std::string& name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        // These answers are the same for each case. A path starting with "/db/p" therefore shows
        // that the user database was asked, and one starting with "/start/here" that a relative
        // folder was completed.
        const auto userHome = []() -> std::optional<std::string> { return "/db/p"; };
        const auto here = []() -> std::optional<std::string> { return "/start/here"; };
        const auto located = DataFolder::locate(c.commandLine, env, userHome, here);
        ASSERT_TRUE(located.has_value()) << c.commandLine;
        EXPECT_EQ(located->path(), c.expected) << c.commandLine;
        // Only the usual place is the game's own choice.
        const bool named = *c.commandLine != '\0' || c.env.count("CHECKERS_DATA_DIR") != 0;
        EXPECT_EQ(located->origin(),
                  named ? DataFolder::Origin::Named : DataFolder::Origin::UsualPlace)
            << c.commandLine;
    }
}

// A relative folder cannot be completed when the starting folder is unknown, so locate() gives an
// error. The message must name the source that decided and quote its value. In the first pass that
// is CHECKERS_DATA_DIR with "saves"; in the second the variable is still set, but the command
// line's "mine" comes first and is the one to blame.
TEST(ServiceDataFolderTest, ARelativeFolderWithNoStartingFolderIsRefusedSayingWhy) {
    const auto onlyOurs = [](const std::string& name) -> std::optional<std::string> {
        if (name == "CHECKERS_DATA_DIR") return "saves";
        return std::nullopt;
    };
    const auto userHome = []() -> std::optional<std::string> { return "/db/p"; };
    const auto nowhere = []() -> std::optional<std::string> { return std::nullopt; };
    for (const char* commandLine : {"", "mine"}) {
        SCOPED_TRACE(commandLine);
        const auto located = DataFolder::locate(commandLine, onlyOurs, userHome, nowhere);
        ASSERT_FALSE(located.has_value());
        const std::string& why = located.error().message;
        EXPECT_NE(why.find(*commandLine != '\0' ? "--data-dir" : "CHECKERS_DATA_DIR"),
                  std::string::npos)
            << why;
        EXPECT_NE(why.find(*commandLine != '\0' ? "\"mine\"" : "\"saves\""), std::string::npos)
            << why;
        // The player has to learn the way out, which is to give an absolute folder.
        EXPECT_NE(why.find("absolute"), std::string::npos) << why;
    }
    // An absolute one needs no starting folder.
    EXPECT_EQ(DataFolder::locate("/abs", onlyOurs, userHome, nowhere)->path(), "/abs");
}

// The starting folder is known here, yet it must not serve as a substitute for a home: without a
// home, a usable XDG_DATA_HOME or a named folder there is no result at all.
TEST(ServiceDataFolderTest, WithoutAnyHomeThereIsNoPlaceAndNeverARelativeOne) {
    const auto noEnvironment = [](const std::string&) -> std::optional<std::string> {
        return std::nullopt;
    };
    const auto noUser = []() -> std::optional<std::string> { return std::nullopt; };
    const auto here = []() -> std::optional<std::string> { return "/start"; };
    EXPECT_FALSE(DataFolder::locate("", noEnvironment, noUser, here).has_value());
    // A relative XDG_DATA_HOME does not make up for it.
    const auto relativeXdg = [](const std::string& name) -> std::optional<std::string> {
        if (name == "XDG_DATA_HOME") return "relative";
        return std::nullopt;
    };
    // Unlike a relative folder named by the player, a relative XDG_DATA_HOME is not completed with
    // "/start". It is skipped, and the search ends with the same message as if it were not set.
    const auto refused = DataFolder::locate("", relativeXdg, noUser, here);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message, DataFolder::whereNeeded());
    // The command line and our own variable still decide.
    EXPECT_EQ(DataFolder::locate("/cli", noEnvironment, noUser, here)->path(), "/cli");
    // The message says where a folder can be given.
    const std::string where = DataFolder::whereNeeded();
    EXPECT_NE(where.find("--data-dir"), std::string::npos) << where;
    EXPECT_NE(where.find("CHECKERS_DATA_DIR"), std::string::npos) << where;
}

TEST(ServiceDataFolderTest, TheUserDatabaseKnowsThisUsersHome) {
    // The expected value comes from the system itself, so the test holds for whichever user runs
    // it. An account without an absolute home folder, as some service accounts have, skips the
    // test instead of failing it.
    const passwd* entry = ::getpwuid(::getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/')
        GTEST_SKIP() << "this user has no home folder in the user database";
    // The lookup does not depend on HOME.
    EXPECT_EQ(DataFolder::userDatabaseHome(), std::optional<std::string>(entry->pw_dir));
}

// The root folder already ends in a separator, so adding a file name must not double it: "/" and
// "x.dat" give "/x.dat". A folder built without a path counts as not set.
TEST(ServiceDataFolderTest, FilesAreInsideTheFolder) {
    EXPECT_EQ(DataFolder("/d/checkers/data").file("checkers.log"), "/d/checkers/data/checkers.log");
    EXPECT_EQ(DataFolder("/").file("x.dat"), "/x.dat");
    EXPECT_FALSE(DataFolder().isSet());
}

// While it lives, new files and folders get the usual 022 mask of a desktop session, so that
// a mode check means something whatever mask the test run has.
class UsualMask {
public:
    // umask() sets the new mask and returns the old one in the same call, which is the only moment
    // to save it.
    UsualMask() : previous_(::umask(022)) {}
    // A copy would put the old mask back when it goes, while the first object is still meant to
    // hold 022.
    UsualMask(const UsualMask&) = delete;
    UsualMask& operator=(const UsualMask&) = delete;
    ~UsualMask() { ::umask(previous_); }

private:
    mode_t previous_;
};

// Gives the permission bits without the file type: a plain file's 0100644 becomes 0644. lstat
// looks at a link itself and not at its target. A path that cannot be read gives 0, which equals
// none of the modes expected here, so a missing file fails the check.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

TEST(ServiceDataFolderTest, CreateMakesMissingParentsAndRefusesAFile) {
    // The process id keeps test runs at the same time apart, and remove_all clears what an aborted
    // run with the same id may have left.
    const auto base = std::filesystem::temp_directory_path() /
                      ("checkers-datafolder-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    const DataFolder folder((base / "a/b/checkers/data").string());
    std::string why;
    ASSERT_TRUE(folder.create(&why)) << why;
    EXPECT_TRUE(std::filesystem::is_directory(folder.path()));
    EXPECT_TRUE(folder.create(&why)) << "a second use finds it made";

    // This works only after the create above, which made base as one of the missing parents. The
    // file then stands where a data folder is wanted, and create must report it and not replace
    // it.
    std::ofstream(base / "plain-file") << "x";
    const DataFolder onAFile((base / "plain-file").string());
    EXPECT_FALSE(onAFile.create(&why));
    EXPECT_NE(why.find("plain-file"), std::string::npos) << why;
    int error = 0;
    // The error number is optional and tells the caller the kind of failure, here ENOTDIR, without
    // searching the text.
    EXPECT_FALSE(onAFile.create(&why, &error));
    EXPECT_EQ(error, ENOTDIR);
    EXPECT_FALSE(DataFolder().create(&why));
    std::filesystem::remove_all(base);
}

// Two rules are checked: folders that create() makes are 0700 at every level, and a folder that
// was already there is tightened only when its origin is the usual place.
TEST(ServiceDataFolderTest, TheFoldersItMakesAreTheUsersAloneAndOnlyTheUsualPlaceIsTightened) {
    // Must stand before the first folder is made. Folders are asked for with 0777, and the mask
    // 022 leaves 0755, the open mode that the checks below start from.
    const UsualMask mask;
    const auto base = std::filesystem::temp_directory_path() /
                      ("checkers-datafolder-modes-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    ASSERT_EQ(modeOf(base), 0755u) << "the mask holds";

    // Every folder made on the way, the data folder too.
    const DataFolder made((base / "new/checkers/data").string());
    ASSERT_TRUE(made.create());
    // The parents are checked too: with "new" or "new/checkers" left at 0755, others could look
    // into the folders on the way.
    for (const char* step : {"new", "new/checkers", "new/checkers/data"})
        EXPECT_EQ(modeOf(base / step), 0700u) << step;

    // An existing folder readable by all: the usual place becomes private, a folder the
    // player named keeps its mode (it may be shared on purpose).
    for (const auto origin : {DataFolder::Origin::UsualPlace, DataFolder::Origin::Named}) {
        const bool usual = origin == DataFolder::Origin::UsualPlace;
        SCOPED_TRACE(usual ? "the usual place" : "a named folder");
        const auto old = base / (usual ? "usual" : "named");
        // Made by the standard library before create() sees it, so it is an existing folder with
        // mode 0755 in both passes; only the origin differs.
        std::filesystem::create_directories(old);
        ASSERT_EQ(modeOf(old), 0755u);
        ASSERT_TRUE(DataFolder(old.string(), origin).create());
        EXPECT_EQ(modeOf(old), usual ? 0700u : 0755u);
    }
    std::filesystem::remove_all(base);
}

// Each file stands for one rule: wrong name, right name but open to others, already private, a
// link, and a pipe. The last two carry names from the list, so that only their type can keep them
// from being changed.
TEST(ServiceDataFolderTest, OurFilesLoseTheAccessOfOthersAndNothingElseIsTouched) {
    const UsualMask mask;
    const auto base = std::filesystem::temp_directory_path() /
                      ("checkers-datafolder-files-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "data");
    const DataFolder folder((base / "data").string());
    // The temporary stream closes the file at the end of its statement. The chmod then sets the
    // mode exactly, since the mask would have cut 0664 down to 0644.
    const auto write = [](const std::filesystem::path& path, mode_t mode) {
        std::ofstream(path) << "x";
        ::chmod(path.c_str(), mode);
    };
    write(base / "data/checkers.log", 0644);
    write(base / "data/prefs.sqlite-wal", 0664);
    write(base / "data/games.pdn", 0640);
    write(base / "data/notes.txt", 0644);      // not one of ours
    write(base / "data/snapshot1.dat", 0600);  // private already
    write(base / "outside.txt", 0644);         // what a link of our name points at
    std::filesystem::create_symlink(base / "outside.txt", base / "data/snapshot2.dat");
    ASSERT_EQ(::mkfifo((base / "data/snapshot3.dat").c_str(), 0644), 0);

    // The result counts the files whose mode was changed: checkers.log, prefs.sqlite-wal and
    // games.pdn make 3. snapshot1.dat matches as well but was 0600 already.
    const int changed =
        folder.makeFilesPrivate({"checkers.log", "prefs.sqlite*", "games*.pdn", "snapshot1.dat",
                                 "snapshot2.dat", "snapshot3.dat"});
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(modeOf(base / "data/checkers.log"), 0600u);
    EXPECT_EQ(modeOf(base / "data/prefs.sqlite-wal"), 0600u);
    EXPECT_EQ(modeOf(base / "data/games.pdn"), 0600u);
    EXPECT_EQ(modeOf(base / "data/snapshot1.dat"), 0600u);
    EXPECT_EQ(modeOf(base / "data/notes.txt"), 0644u);
    EXPECT_EQ(modeOf(base / "outside.txt"), 0644u) << "a link is never followed";
    EXPECT_EQ(modeOf(base / "data/snapshot3.dat"), 0644u) << "a named pipe is left alone";
    std::filesystem::remove_all(base);
}

// A pattern must cover the whole name, and the star may stand for no text at all, so "games*.pdn"
// takes "games.pdn". The parts before and after the star may not share characters: "ab*ba" needs
// at least 4, so the 3 of "aba" do not match although it starts with "ab" and ends with "ba".
TEST(ServiceDataFolderTest, APatternHasOneStarForAnyText) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"games.pdn", "games.pdn", true},
        {"games.pdn", "games.pdn.1", false},
        {"games*.pdn", "games-2.pdn", true},
        {"games*.pdn", "games.pdn", true},
        {"games*.pdn", "games.pd", false},
        {"prefs.sqlite*", "prefs.sqlite", true},
        {"prefs.sqlite*", "prefs.sqlite-shm", true},
        {"prefs.sqlite*", "my-prefs.sqlite", false},
        {"ab*ba", "aba", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataFolder::matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

}  // namespace
