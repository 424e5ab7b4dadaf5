// The line under the board that says why a press was refused, as the game screen lays it out
// in the default 540 x 960 window on every board size: each reason the board can give fits
// on one line inside the line's pill, clear of its round ends, measured with the font and
// the text drawing of the SDL backend.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/CheckerBoard.h"
#include "persistence/PrefsKeys.h"
#include "persistence/TextPrefs.h"
#include "platform/media/DrawList.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/view/FrameDrawing.h"
#include "rules/WhyNot.h"
#include "scenes/GameScene.h"
#include "scenes/SceneRegistry.h"
#include "session/GameManager.h"
#include "session/ReasonToast.h"
#include "shell/Boot.h"
#include "shell/GameController.h"

using Assets::Script::Position;
using Assets::Script::PressReason;
using Assets::Script::PressVerdict;
using platform::DrawCommand;
using platform::ScreenRect;

namespace {

// Every answer the board gives, with one piece and with several, and the longest capture's
// count as large as a side's pieces on the board.
std::vector<PressVerdict> everyAnswer(int boardSize) {
    std::vector<PressVerdict> all;
    const std::vector<Position> one{{0, 0}};
    const std::vector<Position> several{{0, 0}, {2, 0}, {4, 0}};
    for (const PressReason reason :
         {PressReason::ComputersTurn, PressReason::EmptySquare, PressReason::OpponentsPiece,
          PressReason::NoMove, PressReason::CaptureCompulsory, PressReason::LongestCaptureOnly,
          PressReason::KingCaptureFirst, PressReason::ManForwardOnly, PressReason::NotOnPath}) {
        for (const auto* pieces : {&one, &several}) {
            PressVerdict v;
            v.reason = reason;
            v.pieces = *pieces;
            v.longest = static_cast<std::size_t>((boardSize / 2) * (boardSize / 2 - 1));
            all.push_back(v);
        }
    }
    return all;
}

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

class AppReasonLineTest : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void SetUp() override {
        data = std::filesystem::temp_directory_path() /
               ("checkers-reason-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
        std::filesystem::create_directories(data);
        GameController::DestroyInstanceForTests();
        platform::SdlBackendOptions o;
        o.paced = false;
        o.mute = true;
        o.fixedStep = true;
        o.logSink = [](platform::Log::Level, const std::string&) {};
        backend = std::make_unique<platform::SdlBackend>(o);
        platform::World& w = backend->world();
        w.services().setDataFolder(platform::DataFolder(data.string()));
        w.resources().setRoot(CHECKERS_ASSETS_DIR);
        const int sizeIndex = GetParam() == 6 ? 0 : GetParam() == 8 ? 1 : 2;
        TextPrefs::SetInt(w.prefs(), PrefsKeys::kBoardSize, sizeIndex);
        w.prefs().setString(PrefsKeys::GameType, "EASY");
        w.prefs().setInt(PrefsKeys::Continued, 0);
        Scenes::registerAll(w);
        backend->setFrameBuilder([](platform::World& world, platform::DrawList& list) {
            platform::FrameDrawing::build(world, list);
        });
        Boot::Execute(w);
        w.scenes().load(GameScene::kSceneName);
    }

    void TearDown() override {
        backend.reset();
        GameController::DestroyInstanceForTests();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    // The text command drawing `text`, and the pill picture it stands in.
    struct Line {
        std::optional<DrawCommand> text;
        std::optional<DrawCommand> pill;
    };
    Line find(const std::string& text) {
        platform::DrawList list;
        platform::FrameDrawing::build(backend->world(), list);
        Line line;
        for (const DrawCommand& c : list.commands()) {
            if (c.kind == DrawCommand::Kind::Text && c.text == text) line.text = c;
        }
        if (!line.text) return line;
        const float mx = line.text->dest.x + line.text->dest.width / 2;
        const float my = line.text->dest.y + line.text->dest.height / 2;
        for (const DrawCommand& c : list.commands()) {
            if (c.kind != DrawCommand::Kind::Picture || c.picture == nullptr ||
                c.picture->path != "UI/Hud_Pill")
                continue;
            const ScreenRect& r = c.dest;
            if (mx >= r.x && mx <= r.x + r.width && my >= r.y && my <= r.y + r.height)
                line.pill = c;
        }
        return line;
    }

    std::filesystem::path data;
    std::unique_ptr<platform::SdlBackend> backend;
};

TEST_P(AppReasonLineTest, EveryReasonFitsOnOneLineInsideThePill) {
    const int n = GetParam();
    platform::World& w = backend->world();
    CheckerBoard* board = nullptr;
    for (int frame = 0; frame < 120 && board == nullptr; ++frame) {
        backend->frame();
        if (GameManager* m = w.findComponent<GameManager>(true)) board = m->checkerBoard.get();
    }
    ASSERT_NE(board, nullptr) << "the game did not start";
    ASSERT_EQ(board->boardSize, n);
    ReasonToast* toast = w.findComponent<ReasonToast>(true);
    ASSERT_NE(toast, nullptr);
    ASSERT_EQ(w.screen().width, 540);
    ASSERT_EQ(w.screen().height, 960);

    for (const PressVerdict& verdict : everyAnswer(n)) {
        const std::string words = Assets::Script::DescribeVerdictForBoard(verdict);
        SCOPED_TRACE(words);
        toast->Show(verdict);
        backend->frame();
        ASSERT_TRUE(toast->Showing());
        const Line line = find(words);
        ASSERT_TRUE(line.text) << "the line is not drawn";
        ASSERT_TRUE(line.pill) << "the line stands in no pill";
        const ScreenRect& box = line.text->dest;
        const ScreenRect& pill = line.pill->dest;
        // The text's box keeps clear of the pill's round ends: half its height each side.
        EXPECT_TRUE(inside(box, pill));
        EXPECT_GE(box.x - pill.x, pill.height / 2 - 1);
        EXPECT_GE(pill.x + pill.width - (box.x + box.width), pill.height / 2 - 1);
        // What is drawn fits the box, on a single line.
        const platform::Vec2 drawn = backend->textSize(*line.text);
        DrawCommand oneLine = *line.text;
        oneLine.text = "Ag";
        const platform::Vec2 lineSize = backend->textSize(oneLine);
        ASSERT_GT(drawn.x, 0);
        EXPECT_LE(drawn.x, box.width) << "wider than its box";
        EXPECT_LE(drawn.y, box.height) << "taller than its box";
        EXPECT_EQ(drawn.y, lineSize.y) << "broken into lines";
        // And the pill stays on the screen, clear of its edges.
        EXPECT_GE(pill.x, 8);
        EXPECT_LE(pill.x + pill.width, 540 - 8);
    }
}

INSTANTIATE_TEST_SUITE_P(EachBoardSize, AppReasonLineTest, ::testing::Values(6, 8, 10));

}  // namespace
