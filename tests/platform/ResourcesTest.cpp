#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/media/Resources.h"
#include "platform/objects/World.h"
#include "support/NotRegularFiles.h"
#include "support/TempAssets.h"

using namespace platform;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        world.log().setSink([](Log::Level, const std::string&) {});
        world.log().keepLines(true);
        resources().setRoot(assets.root());
    }

    Resources& resources() { return world.resources(); }

    // Log lines that mention `fragment`.
    int linesMentioning(const std::string& fragment) {
        int n = 0;
        for (const Log::Line& line : world.log().lines())
            n += line.text.find(fragment) != std::string::npos ? 1 : 0;
        return n;
    }

    static std::vector<std::string> paths(const std::vector<PictureRef>& pictures) {
        std::vector<std::string> out;
        for (const PictureRef& p : pictures) out.push_back(p ? p->path : "<null>");
        return out;
    }

    TempAssets assets;
    World world;
};

TEST_F(ResourcesTest, PictureSizeComesFromThePngHeaderAndLoadsAreCached) {
    const auto file = assets.writePng("skin/piece/0.png", 37, 21);
    const PictureRef p = resources().loadPicture("skin/piece/0");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->path, "skin/piece/0");
    EXPECT_EQ(p->file, file.string());
    EXPECT_EQ(p->width, 37);
    EXPECT_EQ(p->height, 21);
    EXPECT_EQ(resources().loadPicture("skin/piece/0"), p);
    // A folder load hands out the same picture as a single load of its path.
    EXPECT_EQ(resources().loadPictures("skin/piece"), std::vector<PictureRef>{p});

    // A new asset folder forgets the old one's pictures.
    resources().setRoot(assets.root() / "elsewhere");
    EXPECT_EQ(resources().loadPicture("skin/piece/0"), nullptr);
}

TEST_F(ResourcesTest, FolderPicturesComeInNaturalNameOrderWithoutSubFoldersOrOtherFiles) {
    for (const char* name : {"10", "b", "a10", "2", "a2", "1", "01", "a02x"})
        assets.writePng(std::string("skin/board/") + name + ".png", 4, 4);
    assets.writePng("skin/board/icon/board_0.png", 4, 4);
    assets.writeBytes("skin/board/readme.txt", {'h', 'i'});
    assets.writeBytes("skin/board/broken.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});

    const std::vector<std::string> expected = {"skin/board/01",  "skin/board/1",  "skin/board/2",
                                               "skin/board/10",  "skin/board/a2", "skin/board/a02x",
                                               "skin/board/a10", "skin/board/b"};
    EXPECT_EQ(paths(resources().loadPictures("skin/board")), expected);
    // The same order on every load, with or without a trailing slash.
    EXPECT_EQ(paths(resources().loadPictures("skin/board/")), expected);
    // The broken file is left out and reported once.
    EXPECT_EQ(linesMentioning("skin/board/broken"), 1);
}

TEST(ResourcesNaturalOrder, DigitRunsCompareAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
    };
    // Each pair is in order: a < b and not b < a.
    const Case cases[] = {
        {"1", "2"},           {"2", "10"},
        {"9", "10"},          {"a2", "a10"},
        {"a", "a1"},          {"a9b", "a10a"},
        {"x1y2", "x1y10"},    {"01", "1"},
        {"1", "1a"},          {"bg_2", "bg_12"},
        {"10", "a"},          {"", "0"},
        {"img_007", "img_8"}, {"99999999999999999999", "100000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " < " + c.b);
        EXPECT_TRUE(Resources::naturalLess(c.a, c.b));
        EXPECT_FALSE(Resources::naturalLess(c.b, c.a));
    }
    EXPECT_FALSE(Resources::naturalLess("a10", "a10"));
}

TEST_F(ResourcesTest, MissingPathsGiveNothingAndAreLoggedOncePerPath) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(resources().loadPicture("skin/hints/none"), nullptr);
        EXPECT_TRUE(resources().loadPictures("skin/nothing_here").empty());
        EXPECT_EQ(resources().loadAudio("Sounds/none"), nullptr);
        EXPECT_EQ(resources().loadPicture(""), nullptr);
    }
    EXPECT_EQ(linesMentioning("skin/hints/none"), 1);
    EXPECT_EQ(linesMentioning("skin/nothing_here"), 1);
    EXPECT_EQ(linesMentioning("Sounds/none"), 1);
    EXPECT_EQ(world.log().lines().size(), 4u);
    // A second missing path gets its own line.
    EXPECT_EQ(resources().loadPicture("skin/hints/other"), nullptr);
    EXPECT_EQ(linesMentioning("skin/hints/other"), 1);
}

TEST_F(ResourcesTest, BrokenFilesLoadAsNothing) {
    std::vector<std::uint8_t> png = TempAssets::png(8, 8);
    std::vector<std::uint8_t> badChunk = png;
    badChunk[12] = 'X';  // the first chunk is not IHDR
    std::vector<std::uint8_t> zeroWidth = TempAssets::png(0, 8);
    std::vector<std::uint8_t> wav = TempAssets::wav(100, 8000, 1);
    std::vector<std::uint8_t> noData(wav.begin(), wav.begin() + 36);
    std::vector<std::uint8_t> zeroRate = TempAssets::wav(100, 0, 1);

    assets.writeBytes("p/short.png", std::vector<std::uint8_t>(png.begin(), png.begin() + 20));
    assets.writeBytes("p/chunk.png", badChunk);
    assets.writeBytes("p/zero.png", zeroWidth);
    assets.writeBytes("p/empty.png", {});
    assets.writePng("p/folder.png/inner.png", 4, 4);  // a folder named like a picture
    assets.writeBytes("s/nodata.wav", noData);
    assets.writeBytes("s/rate.wav", zeroRate);
    assets.writeBytes("s/riff.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '});
    assets.writePng("s/picture.wav", 4, 4);

    for (const char* path : {"p/short", "p/chunk", "p/zero", "p/empty", "p/folder"}) {
        EXPECT_EQ(resources().loadPicture(path), nullptr) << path;
        EXPECT_EQ(linesMentioning(path), 1) << path;
    }
    for (const char* path : {"s/nodata", "s/rate", "s/riff", "s/picture"}) {
        EXPECT_EQ(resources().loadAudio(path), nullptr) << path;
        EXPECT_EQ(linesMentioning(path), 1) << path;
    }
}

TEST_F(ResourcesTest, SoundLengthComesFromTheWaveHeader) {
    // A "LIST" chunk of odd length (padded) before the data must be stepped over.
    const std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    std::vector<std::uint8_t> cut = TempAssets::wav(8000, 8000, 1);
    cut.resize(44 + 4000);  // the data chunk claims 16000 bytes; 4000 are there

    struct Case {
        const char* path;
        std::vector<std::uint8_t> bytes;
        float seconds;
    };
    const Case cases[] = {
        {"Sounds/click", TempAssets::wav(4000, 8000, 1), 0.5f},
        {"Sounds/stereo", TempAssets::wav(44100 * 3 / 2, 44100, 2), 1.5f},
        {"Sounds/listed", TempAssets::wav(2000, 8000, 1, list), 0.25f},
        {"Sounds/cut", cut, 0.25f},
        {"Sounds/silent", TempAssets::wav(0, 8000, 1), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto file = assets.writeBytes(std::string(c.path) + ".wav", c.bytes);
        const AudioClipRef clip = resources().loadAudio(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->seconds, c.seconds, 1e-6f);
        EXPECT_EQ(clip->path, c.path);
        EXPECT_EQ(clip->name, std::string(c.path).substr(7));
        EXPECT_EQ(clip->file, file.string());
        EXPECT_EQ(resources().loadAudio(c.path), clip);
    }
    EXPECT_TRUE(world.log().lines().empty());
}

}  // namespace

namespace {

// A PNG of one pixel whose header claims `width` x `height`: a few dozen bytes that a
// decoder trusting the header would make room for at 4 bytes a pixel.
std::vector<std::uint8_t> pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = TempAssets::png(1, 1);
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return png;
}

// A BMP header (file header and a 40-byte information header) claiming `width` x `height`.
std::vector<std::uint8_t> bmpClaiming(std::int32_t width, std::int32_t height) {
    std::vector<std::uint8_t> bmp = {'B', 'M'};
    auto put32 = [&bmp](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put32(58);  // file size
    put32(0);   // reserved
    put32(54);  // where the pixels start
    put32(40);  // information header size
    put32(static_cast<std::uint32_t>(width));
    put32(static_cast<std::uint32_t>(height));
    bmp.insert(bmp.end(), {1, 0, 32, 0});  // one plane, 32 bits a pixel
    for (int i = 0; i < 6; ++i) put32(0);
    put32(0);
    return bmp;
}

TEST_F(ResourcesTest, APictureClaimingMoreThan8192PixelsASideIsRefusedUnread) {
    const auto huge = pngClaiming(100000, 100000);
    EXPECT_LT(huge.size(), 100u);
    assets.writeBytes("p/huge.png", huge);
    assets.writeBytes("p/wide.png", pngClaiming(8193, 1));
    assets.writeBytes("p/tall.png", pngClaiming(1, 8193));
    assets.writeBytes("p/largest.png", pngClaiming(8192, 8192));

    for (const char* path : {"p/huge", "p/wide", "p/tall"}) {
        EXPECT_EQ(resources().loadPicture(path), nullptr) << path;
        EXPECT_EQ(linesMentioning(path), 1) << path;
        EXPECT_EQ(linesMentioning("pictures may be at most 8192 pixels a side"),
                  static_cast<int>(world.log().lines().size()));
    }
    EXPECT_EQ(linesMentioning("claims 100000 x 100000 pixels"), 1);
    // Up to the limit the header is believed (the backend decodes it when it is drawn).
    const PictureRef largest = resources().loadPicture("p/largest");
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->width, 8192);
    // In a folder the refused picture is left out like a broken one.
    EXPECT_EQ(paths(resources().loadPictures("p")), (std::vector<std::string>{"p/largest"}));
}

TEST_F(ResourcesTest, TheDecodersCheckReadsPngAndBmpHeaders) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* problem;  // "" when the file may be decoded
    };
    const Case cases[] = {
        {"small.png", TempAssets::png(3, 2), ""},
        {"huge.png", pngClaiming(100000, 100000), "claims 100000 x 100000 pixels"},
        {"small.bmp", bmpClaiming(5, -7), ""},
        {"huge.bmp", bmpClaiming(9000, 10), "claims 9000 x 10 pixels"},
        {"upside-down.bmp", bmpClaiming(10, -9000), "claims 10 x 9000 pixels"},
        {"zero.bmp", bmpClaiming(0, 10), "not a PNG or BMP file"},
        {"text.png", {'h', 'e', 'l', 'l', 'o'}, "not a PNG or BMP file"},
    };
    for (const Case& c : cases) {
        const auto file = assets.writeBytes(std::string("d/") + c.name, c.bytes);
        const std::string problem = Resources::checkPictureFile(file);
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "") << c.name;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
        }
    }
    EXPECT_EQ(Resources::readPictureSize(assets.root() / "d/small.bmp"), (std::pair{5, 7}));
}

// A named pipe in the asset folder, as a picture or a sound or behind a link: the header
// readers give nothing at once instead of waiting for a writer, the loaders log the path
// once, and the pipe stays.
TEST_F(ResourcesTest, PipesInTheAssetFolderAreRefusedWithoutWaiting) {
    assets.writePng("p/real.png", 2, 2);
    const std::string pipe = assets.file("p/pipe.png");
    const std::string linked = assets.file("p/linked.png");
    const std::string sound = assets.file("s/pipe.wav");
    ASSERT_TRUE(TestSupport::makeNotRegular(TestSupport::NotRegular::Fifo, pipe));
    ASSERT_TRUE(TestSupport::makeNotRegular(TestSupport::NotRegular::LinkToFifo, linked));
    std::filesystem::create_directories(assets.root() / "s");
    ASSERT_TRUE(TestSupport::makeNotRegular(TestSupport::NotRegular::Fifo, sound));
    for (const std::string& file : {pipe, TestSupport::linkTargetOf(linked)}) {
        SCOPED_TRACE(file);
        const std::string via = file == pipe ? pipe : linked;
        ASSERT_TRUE(TestSupport::ReturnsWithin(
            [&] {
                EXPECT_EQ(Resources::readPngSize(via), std::nullopt);
                EXPECT_EQ(Resources::readPictureSize(via), std::nullopt);
                EXPECT_NE(Resources::checkPictureFile(via), "");
                EXPECT_EQ(Resources::readWavSeconds(via), std::nullopt);
            },
            file))
            << "a header read blocked";
    }
    ASSERT_TRUE(TestSupport::ReturnsWithin(
        [&] {
            EXPECT_EQ(resources().loadPicture("p/pipe"), nullptr);
            EXPECT_EQ(resources().loadAudio("s/pipe"), nullptr);
            EXPECT_EQ(paths(resources().loadPictures("p")), std::vector<std::string>{"p/real"});
        },
        pipe));
    EXPECT_EQ(linesMentioning(pipe), 1);
    EXPECT_EQ(linesMentioning(sound), 1);
    EXPECT_EQ(TestSupport::stateOf(pipe), "a named pipe");
    EXPECT_EQ(TestSupport::stateOf(sound), "a named pipe");
}

}  // namespace
