#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assetgen/AssetGenerator.h"
#include "assetgen/AssetTable.h"
#include "support/TempAssets.h"
#include "tools/AssetTestSupport.h"

namespace {

namespace fs = std::filesystem;
using assetgen::AssetGenerator;
using assetgen::AssetTable;
using assetgen::GenerationReport;

// The pictures directly inside a folder (a folder load does not descend), by file stem.
std::set<std::string> picturesIn(const fs::path& folder) {
    // The set sorts as text, with "10" before "2", so callers should rely on its size and
    // membership, not on its order. A missing folder makes the iterator throw, which fails the
    // test.
    std::set<std::string> stems;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            stems.insert(entry.path().stem().string());
        }
    }
    return stems;
}

// Checks that the stems are exactly 0 … count − 1, so numeric name order is skin index order.
void expectNumberedFromZero(const std::set<std::string>& stems, const std::string& folder) {
    // The stems are distinct, so n of them that include each of 0 … n - 1 leave no room for
    // another name: {0, 1, 3} fails because 2 is missing. An empty set passes, which is why the
    // caller checks the least count as well.
    for (std::size_t i = 0; i < stems.size(); ++i) {
        EXPECT_EQ(stems.count(std::to_string(i)), 1u) << folder << " lacks picture " << i;
    }
}

TEST(AssetGenerator, WritesEveryResourceTheGameLoads) {
    TempAssets out;
    const GenerationReport report = AssetGenerator::run(out.root());
    ASSERT_TRUE(report.errors.empty()) << report.errors.front();
    const fs::path root = out.root();

    // Single pictures and sounds loaded by name.
    std::vector<std::string> named = {
        "skin/hints/can_move.png",  "skin/hints/error.png",
        "skin/hints/move_path.png", "skin/hints/selected_destination.png",
        "UI/StageBox_1.png",        "UI/StageBox_2.png",
        "skin/crown.png",           "UI/Star_Full.png",
        "UI/Star_Empty.png",        "UI/Dot_Full.png",
        "UI/Dot_Empty.png",         "UI/Panel.png",
        "UI/Button_Green.png",      "UI/Confetti.png"};
    for (const char* sound :
         {"click", "lose", "winmaster", "slide", "queen2", "win", "eat", "king", "error"}) {
        named.push_back(std::string("Sounds/") + sound + ".wav");
    }
    for (const std::string& file : named) EXPECT_TRUE(fs::is_regular_file(root / file)) << file;

    // The three skin folders, and the numbered icon and full-size pictures of every index.
    struct Skin {
        std::string folder;
        std::size_t atLeast;
        std::string icon;  // prefixes, number appended
        std::string image;
    };
    const Skin skins[] = {
        {"skin/Backgrounds", 3, "skin/background/icon/bg_", "skin/background/img/img_"},
        {"skin/board", 3, "skin/board/icon/board_", "skin/board/img/board_"},
        {"skin/piece", 4, "skin/pice/icon/pice_", "skin/pice/img/pice_"},
    };
    for (const Skin& skin : skins) {
        const std::set<std::string> stems = picturesIn(root / skin.folder);
        EXPECT_GE(stems.size(), skin.atLeast) << skin.folder;
        expectNumberedFromZero(stems, skin.folder);
        for (std::size_t i = 0; i < stems.size(); ++i) {
            EXPECT_TRUE(fs::is_regular_file(root / (skin.icon + std::to_string(i) + ".png")))
                << skin.icon << i;
            EXPECT_TRUE(fs::is_regular_file(root / (skin.image + std::to_string(i) + ".png")))
                << skin.image << i;
        }
    }

    // Exactly the table's files, all counted, and nothing else besides the run's list.
    const std::vector<std::string> files = AssetTable::files();
    EXPECT_EQ(static_cast<std::size_t>(report.pictures + report.sounds), files.size());
    std::size_t onDisk = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) ++onDisk;
    }
    EXPECT_EQ(onDisk, files.size() + 1);  // + the list of written files

    // Every picture loads, has a sane size and shows something in its middle; the pictures of
    // one skin folder share their size, so any skin can stand in for another.
    // Frames and ring-shaped glyphs are meant to be empty in the middle, and so is the mark
    // that points at a piece from round it.
    const std::set<std::string> hollow = {"skin/board_frame.png", "skin/game_frame.png",
                                          "UI/Select_Frame.png",  "UI/Hud_Card_Glow.png",
                                          "UI/Icon_Settings.png", "UI/Icon_Undo.png",
                                          "skin/reason_mark.png"};
    std::map<std::string, std::pair<int, int>> folderSize;
    for (const std::string& file : files) {
        if (fs::path(file).extension() != ".png") continue;
        const assetgen_test::Surface picture = assetgen_test::loadRgba(root / file);
        ASSERT_TRUE(picture) << file;
        EXPECT_GE(picture->w, 16) << file;
        EXPECT_GE(picture->h, 16) << file;
        EXPECT_LE(picture->w, 2048) << file;
        EXPECT_LE(picture->h, 2048) << file;
        const std::string folder = fs::path(file).parent_path().string();
        if (folder.rfind("skin/", 0) == 0) {
            const auto [it, first] = folderSize.try_emplace(folder, picture->w, picture->h);
            EXPECT_EQ(it->second, std::make_pair(picture->w, picture->h)) << file;
        }
        if (hollow.count(file) != 0) continue;
        int visible = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (assetgen_test::pixelAt(*picture, picture->w / 2 + dx, picture->h / 2 + dy).a >
                    0) {
                    ++visible;
                }
            }
        }
        EXPECT_GT(visible, 0) << file << " is empty in the middle";
    }
}

TEST(AssetGenerator, RunningAgainWritesTheSameBytes) {
    TempAssets out;
    const auto pictures = assetgen_test::picturesUnder({"skin/piece/", "skin/hints/", "UI/Star"});
    const auto sounds = assetgen_test::soundsUnder({"Sounds/"});
    ASSERT_TRUE(AssetGenerator::run(out.root(), pictures, sounds).errors.empty());
    std::map<std::string, std::string> first;
    // The second run writes to the same paths, so the first run's bytes have to be kept in memory.
    for (const std::string& file : AssetTable::files(pictures, sounds)) {
        first[file] = assetgen_test::readFile(out.root() / file);
        // readFile also gives an empty string for a missing file; without this check two missing
        // files would compare as equal.
        ASSERT_FALSE(first[file].empty()) << file;
    }

    // With a single worker this time: the order the jobs run in must not change a byte.
    const GenerationReport again = AssetGenerator::run(out.root(), pictures, sounds, 1);
    ASSERT_TRUE(again.errors.empty());
    // Both runs were given the same rows, so no file counts as dropped.
    EXPECT_TRUE(again.removed.empty());
    for (const auto& [file, bytes] : first) {
        // Compared inside EXPECT_TRUE so that a difference does not print two whole binary files.
        EXPECT_TRUE(assetgen_test::readFile(out.root() / file) == bytes) << file << " changed";
    }
}

TEST(AssetGenerator, RemovesOnlyFilesAnEarlierRunWroteAndTheTableDropped) {
    TempAssets out;
    const auto hints = assetgen_test::picturesUnder({"skin/hints/"});
    // Stops the test before front() and begin() + 1 are used on a list of another size.
    ASSERT_EQ(hints.size(), 4u);
    ASSERT_TRUE(AssetGenerator::run(out.root(), hints, {}).errors.empty());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next run looks at the folder.
    std::ofstream(out.root() / "skin/hints/notes.txt") << "not ours";

    // Leaving out the first row makes its picture the one file that was written earlier and is no
    // longer wanted.
    const std::vector<assetgen::PictureAsset> fewer(hints.begin() + 1, hints.end());
    const GenerationReport report = AssetGenerator::run(out.root(), fewer, {});
    ASSERT_TRUE(report.errors.empty());
    // Paths in the table carry no extension, and the report lists removed files relative to the
    // output folder, with the extension.
    const std::string dropped = hints.front().files.front().path + ".png";
    EXPECT_EQ(report.removed, std::vector<std::string>{dropped});
    EXPECT_FALSE(fs::exists(out.root() / dropped));
    EXPECT_TRUE(fs::exists(out.root() / "skin/hints/notes.txt"));
    for (const std::string& file : AssetTable::files(fewer, {})) {
        EXPECT_TRUE(fs::exists(out.root() / file)) << file;
    }
}

TEST(AssetGenerator, ReportsAnOutputFolderThatCannotBeCreated) {
    TempAssets out;
    // A regular file stands where the output folder should go, so creating the folder fails even
    // for a user with full rights.
    const fs::path blocked = out.root() / "file";
    std::ofstream(blocked) << "x";
    const GenerationReport report =
        AssetGenerator::run(blocked, assetgen_test::picturesUnder({"UI/White"}), {});
    // The size is asserted first because front() needs an element.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors.front().find(blocked.string()), std::string::npos)
        << report.errors.front();
    EXPECT_EQ(report.pictures, 0);
}

}  // namespace
