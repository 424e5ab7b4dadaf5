/*
 * Checks how the data folder is chosen, joined with file names and created on disk. Each choice is
 * made by handing DataFolder::locate a command line value and two lookups, one for variables and
 * one for the user's home, so the real environment plays no part in it. The result is an optional
 * that stays empty when no source gives a usable place. Two tests do touch the machine: one
 * compares with the real user database, the other works in a temporary folder named after the
 * process id.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/services/DataFolder.h"

using namespace platform;

namespace {

TEST(ServiceDataFolderTest, TheCommandLineThenOurVariableThenXdgThenHomeDecide) {
    struct Case {
        const char* commandLine;
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // With all three variables set, the first two rows show precedence alone: "/cli" beats them
    // all, and an empty command line counts as not given, so "/own" wins.
    const std::map<std::string, std::string> all{
        {"CHECKERS_DATA_DIR", "/own"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
    // The command line and CHECKERS_DATA_DIR name the folder itself, while the other sources name
    // a base that gets a suffix: "/xdg" becomes "/xdg/checkers/data". A lone "/" keeps its
    // separator, since trimming it would leave an empty path.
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
    };
    for (const Case& c : cases) {
        auto env = [&c](const std::string& name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        const auto userHome = []() -> std::optional<std::string> { return "/db/p"; };
        const auto located = DataFolder::locate(c.commandLine, env, userHome);
        // This check has to be fatal, because reading an empty optional on the next line would be
        // undefined.
        ASSERT_TRUE(located.has_value()) << c.commandLine;
        EXPECT_EQ(located->path(), c.expected) << c.commandLine;
    }
}

TEST(ServiceDataFolderTest, WithoutAnyHomeThereIsNoPlaceAndNeverARelativeOne) {
    const auto noEnvironment = [](const std::string&) -> std::optional<std::string> {
        return std::nullopt;
    };
    const auto noUser = []() -> std::optional<std::string> { return std::nullopt; };
    EXPECT_FALSE(DataFolder::locate("", noEnvironment, noUser).has_value());
    // A relative XDG_DATA_HOME does not make up for it.
    const auto relativeXdg = [](const std::string& name) -> std::optional<std::string> {
        if (name == "XDG_DATA_HOME") return "relative";
        return std::nullopt;
    };
    EXPECT_FALSE(DataFolder::locate("", relativeXdg, noUser).has_value());
    // The command line and our own variable still decide.
    EXPECT_EQ(DataFolder::locate("/cli", noEnvironment, noUser)->path(), "/cli");
    // The message says where a folder can be given.
    const std::string where = DataFolder::whereNeeded();
    EXPECT_NE(where.find("--data-dir"), std::string::npos) << where;
    EXPECT_NE(where.find("CHECKERS_DATA_DIR"), std::string::npos) << where;
}

TEST(ServiceDataFolderTest, TheUserDatabaseKnowsThisUsersHome) {
    const passwd* entry = ::getpwuid(::getuid());
    // A user id may have no entry at all, so the pointers are tested before the first character is
    // read.
    if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] != '/')
        GTEST_SKIP() << "this user has no home folder in the user database";
    // The lookup does not depend on HOME.
    EXPECT_EQ(DataFolder::userDatabaseHome(), std::optional<std::string>(entry->pw_dir));
}

TEST(ServiceDataFolderTest, FilesAreInsideTheFolder) {
    EXPECT_EQ(DataFolder("/d/checkers/data").file("checkers.log"), "/d/checkers/data/checkers.log");
    // The root already ends in a separator, so joining must not give "//x.dat".
    EXPECT_EQ(DataFolder("/").file("x.dat"), "/x.dat");
    EXPECT_FALSE(DataFolder().isSet());
}

TEST(ServiceDataFolderTest, CreateMakesMissingParentsAndRefusesAFile) {
    const auto base = std::filesystem::temp_directory_path() /
                      ("checkers-datafolder-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    const DataFolder folder((base / "a/b/checkers/data").string());
    std::string why;
    ASSERT_TRUE(folder.create(&why)) << why;
    EXPECT_TRUE(std::filesystem::is_directory(folder.path()));
    EXPECT_TRUE(folder.create(&why)) << "a second use finds it made";

    // The temporary stream closes at the end of this statement, so the file is on disk before
    // create looks at it. Its parent exists because the first create made it.
    std::ofstream(base / "plain-file") << "x";
    const DataFolder onAFile((base / "plain-file").string());
    EXPECT_FALSE(onAFile.create(&why));
    EXPECT_NE(why.find("plain-file"), std::string::npos) << why;
    EXPECT_FALSE(DataFolder().create(&why));
    std::filesystem::remove_all(base);
}

}  // namespace
