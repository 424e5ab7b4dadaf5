// A save the game cannot write, as the player meets it: one short line over the screen, once
// for each cause, while the game goes on; a save that went through in between, or the way
// home, tells it again, over the menu.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "persistence/AtomicFileTestSupport.h"
#include "persistence/GameProgressUtils.h"
#include "platform/core/Log.h"
#include "platform/media/DrawList.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/services/SaveProblems.h"
#include "platform/services/Services.h"
#include "scenes/SaveNoticeTemplate.h"
#include "screens/MenuAndGameFixture.h"
#include "shell/SaveNotice.h"

namespace {

class SaveNoticeTest : public MenuAndGameFixture {
public:
    void SetUp() override {
        MenuAndGameFixture::SetUp();
        // As the start-up hook makes it: from its template, kept across scene changes.
        platform::SceneObject* object = world().templates().create(SaveNoticeTemplate::kPath);
        ASSERT_NE(object, nullptr);
        object->keepAcrossScenes();
        notice = object->component<SaveNotice>();
        ASSERT_TRUE(notice);
    }

    // The line of the notice in the last frame drawn ("" when none shows). `onTop` tells
    // whether it was the last thing drawn, over everything of the screen.
    std::string lineShown(bool* onTop = nullptr) {
        backend->step();
        const auto& commands = backend->lastFrame().commands();
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const platform::DrawCommand& c = commands[i];
            if (c.kind != platform::DrawCommand::Kind::Text || !c.text.starts_with("Could not"))
                continue;
            if (onTop != nullptr) *onTop = i + 1 == commands.size();
            return c.text;
        }
        return {};
    }
    int warningsWith(const std::string& part) {
        int n = 0;
        for (const auto& line : world().log().lines())
            n += line.level == platform::Log::Level::Warning &&
                 line.text.find(part) != std::string::npos;
        return n;
    }
    int savedMoves() {
        const auto saved = GameProgressUtils::ReadFile(saveOf(GameModeType::EASY));
        return saved ? saved->moveRed : -1;
    }

    // Plays with saves failing while `failing` lives (made by `fail`), and checks that the
    // player hears of it as `line` says, once, with the game going on.
    void expectToldOnceWhilePlaying(const std::function<std::shared_ptr<void>()>& fail,
                                    const std::string& line) {
        menuPopup("Easy");
        if (HasFatalFailure()) return;
        ASSERT_EQ(savedMoves(), 0) << "the first turn's save went through";
        EXPECT_EQ(lineShown(), "");

        std::shared_ptr<void> failing = fail();
        playATurn();
        if (HasFatalFailure()) return;
        bool onTop = false;
        EXPECT_EQ(lineShown(&onTop), line);
        EXPECT_TRUE(onTop) << "the line lies under something of the game screen";
        EXPECT_EQ(warningsWith("The game could not be saved"), 1);
        EXPECT_EQ(savedMoves(), 0) << "the saved game is the last one written";

        // It goes after its seconds, and the same cause at the next turn is not told again;
        // the game goes on all the same.
        run(SaveNotice::kShownSeconds + 0.5);
        EXPECT_EQ(lineShown(), "");
        playATurn();
        if (HasFatalFailure()) return;
        for (int frame = 0; frame < 30; ++frame) ASSERT_EQ(lineShown(), "") << "frame " << frame;
        EXPECT_EQ(warningsWith("The game could not be saved"), 1);
        EXPECT_EQ(board()->moveRed(), 2);

        // A save that goes through, then the same cause again on the way home: told again,
        // over the menu.
        failing.reset();
        playATurn();
        if (HasFatalFailure()) return;
        EXPECT_EQ(savedMoves(), 3);
        failing = fail();
        clickOn(under(find("Top Bar"), "Home"));
        ASSERT_TRUE(backend->runUntil([this] { return menuReady(); }, 3));
        onTop = false;
        EXPECT_EQ(lineShown(&onTop), line);
        EXPECT_TRUE(onTop) << "the line lies under something of the menu";
        EXPECT_EQ(warningsWith("The game could not be saved"), 2);
        EXPECT_EQ(savedMoves(), 3);
    }

    platform::Handle<SaveNotice> notice;
};

TEST_F(SaveNoticeTest, ASaveBeyondTheFileSizeLimitIsToldOnceAndPlayGoesOn) {
    // A condition no user can write past, root included.
    expectToldOnceWhilePlaying([] { return std::make_shared<save_test::FileSizeLimit>(64); },
                               "Could not save the game: writing the file failed");
}

TEST_F(SaveNoticeTest, AReadOnlyDataFolderIsToldOnceAndPlayGoesOn) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, whom a folder's permissions do not stop from writing";
    const std::string folder = world().services().dataFolder().path();
    expectToldOnceWhilePlaying(
        [folder] {
            ::chmod(folder.c_str(), 0500);
            return std::shared_ptr<void>(nullptr,
                                         [folder](void*) { ::chmod(folder.c_str(), 0700); });
        },
        "Could not save the game: the folder cannot be written");
}

// Each kind of save has its own line, and a cause is told once for each kind; the lines
// waiting are shown one after another.
TEST_F(SaveNoticeTest, LinesWaitTheirTurn) {
    platform::SaveProblems& problems = world().services().saveProblems();
    EXPECT_TRUE(problems.failed(platform::SaveProblems::What::GameRecord, ENOSPC));
    EXPECT_TRUE(problems.failed(platform::SaveProblems::What::Settings, ENOSPC));
    EXPECT_EQ(lineShown(), "Could not add the game to games.pdn: the disk is full");
    run(SaveNotice::kShownSeconds - 0.5);
    EXPECT_EQ(lineShown(), "Could not add the game to games.pdn: the disk is full");
    run(1);
    EXPECT_EQ(lineShown(), "Could not save the settings: the disk is full");
    run(SaveNotice::kShownSeconds + 0.5);
    EXPECT_EQ(lineShown(), "");
}

}  // namespace
