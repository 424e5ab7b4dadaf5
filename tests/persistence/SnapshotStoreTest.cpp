/*
 * Saves, loads and removes games by level through GameProgressUtils in a real scratch folder, then
 * compares both the game that comes back and the files left on disk. SaveSnapshot, LoadSnapShot
 * and RemoveSnapshot are given a level and no path, so they depend on a living World whose
 * services name the data folder; the fixture sets that up. ReadFile and WriteFile take a path and
 * work without a World. States that a normal save does not produce are made by hand, as raw bytes
 * or by changing a SnapshotRecord and sending it through NrbfSnapshot::toGraph and NrbfWriter.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "AtomicFileTestSupport.h"
#include "NrbfTestSupport.h"
#include "persistence/AtomicFile.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfSnapshot.h"
#include "persistence/nrbf/NrbfWriter.h"
#include "platform/core/Log.h"
#include "platform/objects/World.h"
#include "platform/services/Services.h"
#include "rules/BoardText.h"
#include "support/ErrorText.h"
#include "support/TempAssets.h"

namespace {

using Assets::Script::CheckersLogic;
using Assets::Script::RuleSet;
using GameSnapshot = GameProgressUtils::GameSnapshot;
using persistence::nrbf::NrbfReader;
using persistence::nrbf::NrbfSnapshot;
using persistence::nrbf::NrbfWriter;
using persistence::nrbf::SnapshotRecord;
using save_test::bytesOf;
using test_support::errorText;

// What the gameplay screen asks of a load: a game to continue, or a file that is there but
// unusable (no file at all is neither).
bool found(const GameProgressUtils::LoadResult& loaded) {
    return loaded.has_value();
}
bool failed(const GameProgressUtils::LoadResult& loaded) {
    // A missing file makes both this and found() false, which is why the tests check the two
    // separately.
    return !loaded && !loaded.error().absent();
}

// A game of size n from the row notation (empty rows: the starting position).
CheckersLogic game(int n, const std::string& rows, const std::string& rules) {
    // The rules text has to be valid, because the result is used without a check.
    const RuleSet ruleSet = *Assets::Script::BoardText::ParseRules(rules);
    if (rows.empty()) return CheckersLogic(n, ruleSet);
    auto parsed = Assets::Script::BoardText::ParseBoard(n, rows, ruleSet);
    EXPECT_TRUE(parsed) << errorText(parsed);
    return std::move(*parsed);
}

// The second field, the level inside the snapshot, is fixed at 0. It is separate from the level
// number passed to SaveSnapshot, which picks the file: a game saved as level 2 here still carries
// level 0.
GameSnapshot snapshotOf(GameModeType mode, float time, CheckersLogic logic, int red, int black) {
    return GameSnapshot{mode, 0, time, logic.Clone(), red, black};
}

// Every field, the grid square by square through the whole board.
void expectSameGame(const GameSnapshot& got, const GameSnapshot& want) {
    EXPECT_EQ(got.gameMode, want.gameMode);
    // Compared with a plain 0 because snapshotOf puts 0 into each game that is checked here.
    EXPECT_EQ(got.level, 0);
    // Exact equality with no tolerance: the clock must come back as the same float.
    EXPECT_EQ(got.gameTime, want.gameTime);
    EXPECT_EQ(got.moveRed, want.moveRed);
    EXPECT_EQ(got.moveBlack, want.moveBlack);
    const CheckersLogic& a = got.logic;
    const CheckersLogic& b = want.logic;
    // The loops below index both boards by the wanted size, so a different size has to stop the
    // comparison here. ASSERT leaves this function alone; the calling test runs on, marked as
    // failed.
    ASSERT_EQ(a.boardSize, b.boardSize);
    EXPECT_EQ(a.Board.size(), b.boardSize);
    for (int x = 0; x < b.boardSize; ++x)
        for (int y = 0; y < b.boardSize; ++y)
            EXPECT_EQ(a.PieceAt(x, y), b.PieceAt(x, y)) << "square " << x << "," << y;
    EXPECT_EQ(a.redCount, b.redCount);
    EXPECT_EQ(a.blackCount, b.blackCount);
    EXPECT_EQ(Assets::Script::BoardText::FormatRules(a.Rules()),
              Assets::Script::BoardText::FormatRules(b.Rules()));
    // The games compared here are set up from a position and have played no turn, so a loaded
    // history would be an invention.
    EXPECT_TRUE(a.histories.empty());
}

// A world whose data folder is <scratch>/data, where the snapshots go; earlier versions
// put them beside it, in <scratch>, their names run on from the folder's.
class SnapshotStoreTest : public ::testing::Test {
protected:
    SnapshotStoreTest() {
        // The folder must exist before tests write files into it by hand. Line keeping is switched
        // on here, ahead of the test body, so that logged() can search what a load reported.
        std::filesystem::create_directory(dataFolder());
        world.services().setDataFolder(platform::DataFolder(dataFolder()));
        world.log().keepLines(true);
    }
    std::string dataFolder() const { return scratch.file("data"); }
    // A level's file, relative to the scratch folder.
    static std::string nameOf(int level) {
        // Kept relative because scratch.writeBytes takes names inside the scratch folder; fileOf
        // turns the same name into a full path. Level 2 gives "data/snapshot2.dat".
        return "data/snapshot" + std::to_string(level) + ".dat";
    }
    std::string fileOf(int level) const { return scratch.file(nameOf(level)); }
    // Where an earlier version kept it.
    std::string formerFileOf(int level) const {
        // The folder's name and the file's name are joined with no slash between them: level 1
        // gives "datasnapshot1.dat", next to the folder "data".
        return scratch.file("datasnapshot" + std::to_string(level) + ".dat");
    }
    bool logged(const std::string& part) {
        // Looks for the part anywhere in a line, so a test can search for a path without knowing
        // the wording around it.
        for (const auto& line : world.log().lines())
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }

    // Declared before the World, so it is destroyed after it: the folder is still there while the
    // World shuts down.
    TempAssets scratch;
    platform::World world;
};

// Ten rows of ten squares, parted by slashes, with ten pieces among them. The piece digits 1 to 4
// all occur, so a save that mixes up two kinds of piece shows when the squares are compared.
const std::string kMidgame10 =
    "0000000001/0000000030/0000000100/0000000000/0100030000/0000200000/0000000000/"
    "0040002000/0002000000/2000000000";

TEST_F(SnapshotStoreTest, NothingBeforeASaveThenEveryFieldBack) {
    struct Case {
        const char* what;
        GameSnapshot snapshot;
    };
    // The cases differ in board size, rules, mode, clock and move counters, so a field that is
    // dropped or left at a default shows up in at least one of them.
    const Case cases[] = {
        {"6x6 start, no flags", snapshotOf(GameModeType::HARD, 3.0f, game(6, "", "none"), 1, 1)},
        {"8x8 start, default flags", snapshotOf(GameModeType::EASY, 12.5f,
                                                game(8, "",
                                                     "captureBackward,flyingKing,"
                                                     "captureMandatory,captureMandatoryMaxMen"),
                                                0, 0)},
        {"10x10 with kings",
         snapshotOf(GameModeType::EXPERT, 125.25f,
                    game(10, kMidgame10,
                         "captureBackward,flyingKing,kingCapturePriority,captureMandatory,"
                         "captureMandatoryMaxMen"),
                    14, 13)},
    };
    // Before the first save the level is neither a game nor a failure: a missing file must not be
    // reported as a broken one.
    const auto before = GameProgressUtils::LoadSnapShot(2);
    EXPECT_FALSE(found(before));
    EXPECT_FALSE(failed(before));
    // The cases share level 2, so the second and third also replace an older, smaller game.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&c.snapshot, 2)), "");
        // The file lies inside the data folder, and nothing beside it.
        EXPECT_TRUE(std::filesystem::is_regular_file(fileOf(2)));
        // The scratch folder must hold the data folder and nothing else, so neither a file in the
        // former place nor a temporary one may be left beside it.
        EXPECT_EQ(save_test::namesIn(scratch.root().string()), std::vector<std::string>{"data"});
        const auto loaded = GameProgressUtils::LoadSnapShot(2);
        ASSERT_TRUE(found(loaded)) << errorText(loaded);
        expectSameGame(*loaded, c.snapshot);
    }
}

TEST_F(SnapshotStoreTest, EachLevelHasItsOwnFile) {
    const GameSnapshot easy = snapshotOf(GameModeType::EASY, 1.0f, game(8, "", "none"), 2, 3);
    const GameSnapshot expert =
        snapshotOf(GameModeType::EXPERT, 9.0f, game(10, kMidgame10, "flyingKing"), 4, 5);
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&easy, 0)), "");
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&expert, 3)), "");
    // Kept to show that the second save to level 0 leaves level 3 the same byte for byte.
    const auto expertBytes = bytesOf(fileOf(3));

    // Differs from the first level 0 game in size, clock and counters, so loading the older one by
    // mistake would be noticed.
    const GameSnapshot easyAgain = snapshotOf(GameModeType::EASY, 7.0f, game(6, "", "none"), 0, 0);
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&easyAgain, 0)), "");
    EXPECT_EQ(bytesOf(fileOf(3)), expertBytes);
    // Level 1 was not saved, and must not be answered with the game of a neighbouring level.
    EXPECT_FALSE(found(GameProgressUtils::LoadSnapShot(1)));
    EXPECT_FALSE(std::filesystem::exists(fileOf(1)));
    expectSameGame(GameProgressUtils::LoadSnapShot(0).value(), easyAgain);
    expectSameGame(GameProgressUtils::LoadSnapShot(3).value(), expert);
}

TEST_F(SnapshotStoreTest, ASmallerGameSavedOverALargerOneLoadsAsItselfWithNoOldBytes) {
    const GameSnapshot large =
        snapshotOf(GameModeType::MEDIUM, 50.0f, game(10, "", "captureMandatory"), 8, 9);
    const GameSnapshot small =
        snapshotOf(GameModeType::MEDIUM, 5.0f, game(8, "", "captureMandatory"), 1, 0);
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&large, 1)), "");
    // The order matters: the 10x10 game goes first, so that writing the 8x8 game over it without
    // cutting the file would leave old bytes at the end.
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&small, 1)), "");
    expectSameGame(GameProgressUtils::LoadSnapShot(1).value(), small);

    // The same small game written to a path with no earlier file serves as the measure. A loader
    // might ignore leftover bytes, so a correct load is not enough and the two files are compared
    // as well.
    const std::string alone = scratch.file("alone.dat");
    ASSERT_EQ(errorText(GameProgressUtils::WriteFile(alone, small)), "");
    EXPECT_EQ(bytesOf(fileOf(1)), bytesOf(alone));
}

TEST_F(SnapshotStoreTest, ANullSnapshotWritesNothing) {
    // A null snapshot is not an error: the call reports success and creates no file.
    EXPECT_EQ(errorText(GameProgressUtils::SaveSnapshot(nullptr, 1)), "");
    EXPECT_FALSE(std::filesystem::exists(fileOf(1)));

    const GameSnapshot saved = snapshotOf(GameModeType::MEDIUM, 2.5f, game(8, "", "none"), 1, 2);
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&saved, 1)), "");
    const auto bytes = bytesOf(fileOf(1));
    // With a game already there, null must neither empty nor delete it. The bytes are compared,
    // since a file that merely exists could have been rewritten.
    EXPECT_EQ(errorText(GameProgressUtils::SaveSnapshot(nullptr, 1)), "");
    EXPECT_EQ(bytesOf(fileOf(1)), bytes);
}

TEST_F(SnapshotStoreTest, ARemovedGameIsGoneAndTheOtherLevelsStay) {
    const GameSnapshot easy = snapshotOf(GameModeType::EASY, 1.0f, game(8, "", "none"), 2, 3);
    const GameSnapshot expert =
        snapshotOf(GameModeType::EXPERT, 9.0f, game(10, kMidgame10, "flyingKing"), 4, 5);
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&easy, 0)), "");
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&expert, 3)), "");
    const auto expertBytes = bytesOf(fileOf(3));

    EXPECT_EQ(errorText(GameProgressUtils::RemoveSnapshot(0)), "");
    EXPECT_FALSE(std::filesystem::exists(fileOf(0)));
    const auto loaded = GameProgressUtils::LoadSnapShot(0);
    EXPECT_FALSE(found(loaded));
    // After removal the level reads as absent, just like one that was never saved, so the game
    // screen has nothing to complain about.
    EXPECT_FALSE(failed(loaded)) << "no game, as before the first save";
    EXPECT_EQ(bytesOf(fileOf(3)), expertBytes);
    EXPECT_EQ(errorText(GameProgressUtils::RemoveSnapshot(0)), "") << "nothing left to remove";

    // Something the file system will not remove stays, and says so.
    std::filesystem::create_directory(fileOf(1));
    // A folder with something in it cannot be deleted by a plain, non-recursive remove. The file
    // inside is what makes the removal fail, whatever rights the test runs with.
    std::ofstream(scratch.file(nameOf(1) + "/inside")) << "a file";
    const auto refused = GameProgressUtils::RemoveSnapshot(1);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, checkers::Error::Kind::Unreadable);
    // The message has to name the file that stayed. The relative name is enough for the search,
    // since it is the tail of the full path.
    EXPECT_NE(refused.error().message.find(nameOf(1)), std::string::npos)
        << refused.error().message;
    EXPECT_TRUE(std::filesystem::exists(fileOf(1)));
}

// A game an earlier version saved beside the data folder goes on: it is found while the
// folder holds none of that level, and the next save writes inside and takes the old file
// away. A file inside wins over one beside, and an ended game leaves neither.
TEST_F(SnapshotStoreTest, AnEarlierVersionsSaveBesideTheFolderGoesOnAndMovesInside) {
    // The two games differ in clock and counters, 30 with 6 and 5 against 35 with 7 and 6, so the
    // comparisons below can tell which file was read.
    const GameSnapshot old = snapshotOf(GameModeType::MEDIUM, 30.0f, game(8, "", "none"), 6, 5);
    const GameSnapshot next = snapshotOf(GameModeType::MEDIUM, 35.0f, game(8, "", "none"), 7, 6);
    // WriteFile takes any path, which lets the test put a file where SaveSnapshot no longer
    // writes.
    ASSERT_EQ(errorText(GameProgressUtils::WriteFile(formerFileOf(1), old)), "");

    const auto continued = GameProgressUtils::LoadSnapShot(1);
    ASSERT_TRUE(continued) << errorText(continued);
    expectSameGame(*continued, old);
    // Going on from the old place leaves a log line that names the file used.
    EXPECT_TRUE(logged(formerFileOf(1)));
    EXPECT_FALSE(std::filesystem::exists(fileOf(1))) << "reading moves nothing";

    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&next, 1)), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(fileOf(1)));
    EXPECT_FALSE(std::filesystem::exists(formerFileOf(1))) << "the old file stayed beside";
    expectSameGame(GameProgressUtils::LoadSnapShot(1).value(), next);

    // A stale file beside the folder next to a newer one inside it: the inside one counts,
    // and the next save clears the other away.
    ASSERT_EQ(errorText(GameProgressUtils::WriteFile(formerFileOf(1), old)), "");
    // Both files are valid games of the same level at this point, so the result depends on the
    // order in which the two places are tried.
    expectSameGame(GameProgressUtils::LoadSnapShot(1).value(), next);
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&next, 1)), "");
    EXPECT_FALSE(std::filesystem::exists(formerFileOf(1)));

    // The game ends: its old file must not offer it again.
    ASSERT_EQ(errorText(GameProgressUtils::WriteFile(formerFileOf(3), old)), "");
    // Level 3 has a file beside the data folder and none inside. Removal has to look in the former
    // place even when the usual one is empty, or the ended game would be found again at the next
    // load.
    EXPECT_EQ(errorText(GameProgressUtils::RemoveSnapshot(3)), "");
    EXPECT_FALSE(std::filesystem::exists(formerFileOf(3)));
    EXPECT_TRUE(GameProgressUtils::LoadSnapShot(3).error().absent());
}

// With the usual mask of a desktop session (022) a save is the player's alone: the data
// folder, made when missing, has mode 0700, and the file 0600 even where an earlier
// version's file was readable by all.
TEST_F(SnapshotStoreTest, ASaveIsReadableByItsOwnerOnly) {
    // The mask belongs to the whole process, so the old one is kept and put back at the end. Under
    // 022 a folder asked for with 0777 gets 0755 and a file asked for with 0666 gets 0644, so the
    // modes expected below come from the save itself and not from the mask.
    const mode_t mask = ::umask(022);
    const auto modeOf = [](const std::string& path) {
        struct stat info {};
        // The and with 07777 drops the file type and leaves the permission bits: 0100600 becomes
        // 0600. A path that cannot be examined gives 0, which matches no expected mode. lstat
        // looks at the path itself and does not follow a link.
        return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    };
    // The fixture has already made this folder with ordinary rights, so it is removed to make the
    // save create it.
    std::filesystem::remove_all(dataFolder());
    const GameSnapshot saved = snapshotOf(GameModeType::EASY, 1.0f, game(8, "", "none"), 0, 0);
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&saved, 0)), "");
    EXPECT_EQ(modeOf(dataFolder()), 0700u);
    EXPECT_EQ(modeOf(fileOf(0)), 0600u);

    // The temporary stream closes at the end of the statement, so the file is complete before its
    // mode is set to 0644.
    std::ofstream(fileOf(2)) << "an earlier file";
    ::chmod(fileOf(2).c_str(), 0644);
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&saved, 2)), "");
    // Replacing the file must not carry over the 0644 of the one it replaces.
    EXPECT_EQ(modeOf(fileOf(2)), 0600u);
    ::umask(mask);
}

// A plain TEST without the fixture, whose World would supply a data folder. With no folder, a save
// reports an error because the game would be lost, while load and remove simply find nothing.
TEST(SnapshotStoreWithoutFolder, SavesNothingAndFindsNothing) {
    const GameSnapshot saved = snapshotOf(GameModeType::EASY, 1.0f, game(8, "", "none"), 0, 0);
    for (bool withWorld : {false, true}) {
        SCOPED_TRACE(withWorld ? "a world without a data folder" : "no world");
        // The optional holds the World for one round of the loop, so the first round runs with
        // none and the second with one whose data folder was not set.
        std::optional<platform::World> world;
        if (withWorld) world.emplace();
        EXPECT_NE(errorText(GameProgressUtils::SaveSnapshot(&saved, 0)), "");
        const auto loaded = GameProgressUtils::LoadSnapShot(0);
        EXPECT_FALSE(found(loaded));
        EXPECT_FALSE(failed(loaded));
        EXPECT_EQ(errorText(GameProgressUtils::RemoveSnapshot(0)), "") << "nothing to remove";
    }
}

// The files the other runtime's serializer wrote read as the same content the codec sees
// in them, and that content survives our own write and read.
TEST(SnapshotStoreFixtures, ReadTheOtherRuntimesFilesAndWriteThemBack) {
    // No World is needed here, because ReadFile and WriteFile are given full paths.
    TempAssets scratch;
    for (const char* name : {"snapshot-start-8x8.dat", "snapshot-midgame-10x10.dat",
                             "snapshot-with-history-6x6.dat"}) {
        SCOPED_TRACE(name);
        const auto loaded = GameProgressUtils::ReadFile(nrbf_test::fixturePath(name));
        ASSERT_TRUE(found(loaded)) << errorText(loaded);
        // A second way to the same content: bytes to graph to record, without GameProgressUtils.
        // It gives the record that the loaded game is measured against.
        const auto graph = NrbfReader::read(bytesOf(nrbf_test::fixturePath(name)));
        ASSERT_TRUE(graph.has_value());
        const SnapshotRecord expected = NrbfSnapshot::fromGraph(**graph).value();
        EXPECT_EQ(GameProgressUtils::ToRecord(*loaded), expected);

        ASSERT_EQ(errorText(GameProgressUtils::WriteFile(scratch.file("again.dat"), *loaded)), "");
        const auto again = GameProgressUtils::ReadFile(scratch.file("again.dat"));
        ASSERT_TRUE(found(again)) << errorText(again);
        // Records are compared and not bytes, so the rewritten file must hold equal content but
        // need not be encoded alike.
        EXPECT_EQ(GameProgressUtils::ToRecord(*again), expected);
    }
    // The start position is the rules engine's own.
    const auto start =
        GameProgressUtils::ReadFile(nrbf_test::fixturePath("snapshot-start-8x8.dat"));
    // Compares the boards alone, so the rules stored in the fixture play no part.
    EXPECT_TRUE(start->logic.Board == CheckersLogic(8, RuleSet{}).Board);
    const auto history =
        GameProgressUtils::ReadFile(nrbf_test::fixturePath("snapshot-with-history-6x6.dat"));
    // The size is asserted first because the next line reads the second turn, the one that
    // captured the black piece on (4,2).
    ASSERT_EQ(history->logic.histories.size(), 2u);
    const auto& killed = history->logic.histories[1].killedPieces;
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0].position, Assets::Script::Position(4, 2));
    EXPECT_EQ(killed[0].role, Assets::Script::Role::Black);
}

TEST_F(SnapshotStoreTest, AFileThatCannotBeReadIsAnErrorNotAGame) {
    const auto fixture = bytesOf(nrbf_test::fixturePath("snapshot-start-8x8.dat"));
    // A fixed seed gives the same 600 bytes on each run, so a failure can be repeated. The cast
    // keeps the low eight bits of each number.
    std::mt19937 random(7);
    std::vector<std::uint8_t> noise(600);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());

    struct Case {
        const char* what;
        // Makes the file of the given name in the scratch folder.
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"random bytes", [&](const std::string& name) { scratch.writeBytes(name, noise); }},
        {"cut short",
         [&](const std::string& name) {
             // Keeps the first 400 bytes, so the file starts as a real snapshot and breaks off
             // part way.
             scratch.writeBytes(name, {fixture.begin(), fixture.begin() + 400});
         }},
        {"empty", [&](const std::string& name) { scratch.writeBytes(name, {}); }},
        {"a stage table",
         [&](const std::string& name) {
             // Bytes from a fixture of another kind: the loader has to refuse content that is not
             // a snapshot, not just damaged bytes.
             scratch.writeBytes(name, bytesOf(nrbf_test::fixturePath("stages-progress.dat")));
         }},
        {"a folder",
         [&](const std::string& name) { std::filesystem::create_directory(scratch.file(name)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one name, so what the last one made has to go first; create_directory
        // would fail on a name already taken by a file.
        std::filesystem::remove_all(fileOf(2));
        c.make(nameOf(2));
        const auto loaded = GameProgressUtils::LoadSnapShot(2);
        EXPECT_FALSE(found(loaded));
        // The file is there, so the error must not count as absent; otherwise a damaged save would
        // look like no save.
        EXPECT_TRUE(failed(loaded));
    }
}

TEST_F(SnapshotStoreTest, ContentThatMakesNoGameIsAnError) {
    const auto graph =
        NrbfReader::read(bytesOf(nrbf_test::fixturePath("snapshot-with-history-6x6.dat")));
    ASSERT_TRUE(graph.has_value());
    const SnapshotRecord valid = NrbfSnapshot::fromGraph(**graph).value();
    // Index of Board[x, y] in a 6 x 6 record.
    const auto at = [](int x, int y) { return static_cast<std::size_t>(x * 6 + y); };

    struct Case {
        const char* what;
        std::function<void(SnapshotRecord&)> spoil;
        const char* errorMentions;
    };
    // Each case breaks one rule and keeps the rest in order, with values close to the limit where
    // there is one: on a 6x6 board coordinates run from 0 to 5, so toY = 6 is the first one
    // outside.
    const Case cases[] = {
        {"board size 7",
         [](SnapshotRecord& r) {
             r.boardSize = 7;
             // An empty 7 x 7 board with both counts at 0 agrees with itself, so the size is the
             // one thing left to refuse.
             r.board.assign(49, 0);
             r.redCount = r.blackCount = 0;
         },
         "board size"},
        {"board size 12",
         [](SnapshotRecord& r) {
             r.boardSize = 12;
             // 12 is even, unlike 7, so this case fails for being too large and a mere test for
             // odd sizes would not catch it.
             r.board.assign(144, 0);
             r.redCount = r.blackCount = 0;
         },
         "board size"},
        {"a piece off the playable squares",
         [&](SnapshotRecord& r) {
             // 2 + 3 is odd, while pieces stand on squares whose coordinates add up to an even
             // number, such as (4,2) or (0,0).
             r.board[at(2, 3)] = 1;
             // The count goes up with the added piece, so the refusal is about the square and not
             // about the totals.
             ++r.blackCount;
         },
         "never played on"},
        {"a red piece too many in the count", [](SnapshotRecord& r) { ++r.redCount; }, "counts"},
        {"a black piece missing from the count", [](SnapshotRecord& r) { --r.blackCount; },
         "counts"},
        {"clock not a number",
         [](SnapshotRecord& r) { r.gameTime = std::numeric_limits<float>::quiet_NaN(); }, "clock"},
        {"clock before the start", [](SnapshotRecord& r) { r.gameTime = -1.0f; }, "clock"},
        {"negative move counter", [](SnapshotRecord& r) { r.moveBlack = -1; }, "counter"},
        {"history by no side", [](SnapshotRecord& r) { r.histories[0].side = 0; }, "no side"},
        {"history off the board", [](SnapshotRecord& r) { r.histories[0].toY = 6; },
         "off the board"},
        {"history captures nothing",
         [](SnapshotRecord& r) { r.histories[1].killedPieces[0].role = 0; }, "captures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy of the valid record each time, so that faults do not pile up from case to
        // case.
        SnapshotRecord spoiled = valid;
        c.spoil(spoiled);
        const auto written = NrbfWriter::write(NrbfSnapshot::toGraph(spoiled));
        // The writer has to accept the spoiled record, which shows that the checks on the game's
        // content belong to the load.
        ASSERT_TRUE(written.has_value());
        scratch.writeBytes(nameOf(2), *written);
        const auto loaded = GameProgressUtils::LoadSnapShot(2);
        EXPECT_FALSE(found(loaded));
        // Checks the reason as well as the refusal, since a file turned down for something else
        // would prove nothing about this rule.
        EXPECT_NE(loaded.error().message.find(c.errorMentions), std::string::npos)
            << errorText(loaded);
    }
}

TEST_F(SnapshotStoreTest, OnlyGamesAgainstTheComputerAtItsFiveLevelsLoad) {
    const auto graph = NrbfReader::read(bytesOf(nrbf_test::fixturePath("snapshot-start-8x8.dat")));
    ASSERT_TRUE(graph.has_value());
    const SnapshotRecord valid = NrbfSnapshot::fromGraph(**graph).value();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The shared end of the messages about the mode. The accepted numbers have a gap: 0 to 3 and 5
    // load, while 4 lies between them and is refused, so a simple range check would not do.
    const std::string notComputer =
        ", not a game against the computer (0 EASY to 3 EXPERT, 5 MASTER)";

    struct Case {
        std::int32_t gameMode;
        std::int32_t level;
        // Empty: the game loads; else what the refusal says.
        std::string error;
    };
    // Each limit is tried from both sides, and the extreme 32-bit values show that a number far
    // outside is refused and reported unchanged, not wrapped into the range.
    const Case cases[] = {
        // The edges that load: EASY, EXPERT and MASTER, levels 0 and 4.
        {0, 0, ""},
        {3, 0, ""},
        {5, 0, ""},
        {0, 4, ""},
        {3, 3, ""},
        // A mode no computer plays: two players (never saved), past MASTER, before EASY.
        {4, 0, "the game mode is 4" + notComputer},
        {6, 0, "the game mode is 6" + notComputer},
        {-1, 0, "the game mode is -1" + notComputer},
        {kMin, 0, "the game mode is -2147483648" + notComputer},
        {kMax, 0, "the game mode is 2147483647" + notComputer},
        // A level no computer has.
        {1, 5, "the level is 5, not a computer level from 0 to 4"},
        {1, -1, "the level is -1, not a computer level from 0 to 4"},
        {1, kMax, "the level is 2147483647, not a computer level from 0 to 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gameMode " + std::to_string(c.gameMode) + " level " +
                     std::to_string(c.level));
        SnapshotRecord record = valid;
        record.gameMode = c.gameMode;
        record.level = c.level;
        const auto written = NrbfWriter::write(NrbfSnapshot::toGraph(record));
        ASSERT_TRUE(written.has_value());
        scratch.writeBytes(nameOf(2), *written);
        const auto loaded = GameProgressUtils::LoadSnapShot(2);
        // For a game that loads, errorText gives an empty string, so this one comparison covers
        // both outcomes and checks the whole message, not a part of it.
        EXPECT_EQ(errorText(loaded), c.error);
        if (c.error.empty()) {
            ASSERT_TRUE(found(loaded));
            EXPECT_EQ(static_cast<std::int32_t>(loaded->gameMode), c.gameMode);
            // This is where a level other than 0 is followed through a load, as snapshotOf fixes
            // it at 0 elsewhere.
            EXPECT_EQ(loaded->level, c.level);
        } else {
            EXPECT_TRUE(failed(loaded));
            EXPECT_EQ(loaded.error().kind, checkers::Error::Kind::Malformed);
        }
    }
}

TEST_F(SnapshotStoreTest, ACrashOrAFailedSaveKeepsThePreviousGame) {
    const GameSnapshot first = snapshotOf(GameModeType::HARD, 4.0f, game(8, "", "none"), 3, 3);
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&first, 2)), "");

    // A save that died before its rename leaves a partial temporary file beside the game.
    scratch.writeBytes(nameOf(2) + persistence::AtomicFile::kTemporaryInfix + "99-0-0",
                       {0, 1, 0, 0, 0});
    // The load goes by the exact file name, so a leftover whose name merely begins the same way is
    // passed over.
    expectSameGame(GameProgressUtils::LoadSnapShot(2).value(), first);

    // A save that runs out of disk space part way.
    const GameSnapshot second =
        snapshotOf(GameModeType::HARD, 8.0f, game(10, kMidgame10, "none"), 6, 6);
    std::string error;
    {
        // The limit sits in a block of its own so that it ends before the game is loaded and saved
        // again below; the error text is declared outside to outlive it.
        save_test::FileSizeLimit limit(64);
        error = errorText(GameProgressUtils::SaveSnapshot(&second, 2));
    }
    EXPECT_NE(error, "");
    // The failed save must not have touched the real file: the earlier game still loads in full.
    expectSameGame(GameProgressUtils::LoadSnapShot(2).value(), first);

    // The same save goes through once the limit is gone, so neither the failed attempt nor the
    // leftover file stands in its way.
    ASSERT_EQ(errorText(GameProgressUtils::SaveSnapshot(&second, 2)), "");
    expectSameGame(GameProgressUtils::LoadSnapShot(2).value(), second);
}

}  // namespace
