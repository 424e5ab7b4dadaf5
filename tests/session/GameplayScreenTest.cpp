/*
 * Plays games on the game screen of a headless backend and checks the screen's texts, the board,
 * the preferences and the saved files against each other. A test first writes the preferences and
 * snapshot files the screen should find, then enters a mode, with a second argument of true for
 * Continue. Turns go through the fixture's helpers; against the computer, a test waits for the
 * person's turn before it relies on the computer's answer. Several tests remove files or clear the
 * log or the sounds midway, so that what they find afterwards stems from the step under test.
 */
#include "SessionFixture.h"
#include "persistence/PrefsExtra.h"

namespace {

using Assets::Script::Role;

class GameplayScreenTest : public SessionFixture {};

TEST_F(GameplayScreenTest, AModeButtonReplacesTheSavedGameAndLeavesItsFileUntilThePersonsTurn) {
    // The computer opens, so the person's first turn comes only after its move.
    prefs().setInt(PrefsKeys::playAsDrop, 1);
    // An 8x8 game with 5 turns of the person, 4 of the computer and 90 seconds on the clock, all
    // unlike a fresh game.
    writeSnapshot(GameModeType::EASY, 8, 5, 4, 90);
    const std::string saved = fileBytes(snapshotFile(GameModeType::EASY));
    enter("EASY");
    EXPECT_EQ(board().moveRed(), 0) << "a fresh game, not the saved one";
    // A full 8x8 side has 12 pieces, so no position was taken over from the file.
    EXPECT_EQ(board().logic->redCount, 12);
    EXPECT_EQ(board().CurrentTurn(), Role::White);
    EXPECT_FALSE(screen().snapshot.has_value());
    EXPECT_EQ(text(screen().AiModeTxt), "EASY");
    EXPECT_TRUE(screen().AiMode->activeSelf());
    EXPECT_EQ(fileBytes(snapshotFile(GameModeType::EASY)), saved) << "untouched so far";

    ASSERT_TRUE(untilPersonToMove());
    EXPECT_NE(fileBytes(snapshotFile(GameModeType::EASY)), saved);
    // Level 0 is the easy game's file. Its counts show that only the computer has moved: black
    // stands at 1, red, the person's count, at 0.
    auto reread = GameProgressUtils::LoadSnapShot(0);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->moveBlack, 1);
    EXPECT_EQ(reread->moveRed, 0);
}

TEST_F(GameplayScreenTest, TheContinueButtonRestoresPositionCountsAndClock) {
    writeSnapshot(GameModeType::HARD, 8, 5, 4, 75.5f);
    // Read before the screen opens, to have the saved position on its own for comparing square by
    // square; level 2 is the hard game.
    const auto saved = GameProgressUtils::LoadSnapShot(2);
    ASSERT_TRUE(saved);
    enter("HARD", true);
    // The wish to continue is used up by entering, so the next start does not continue by itself.
    EXPECT_FALSE(PrefsExtra::GetBool(prefs(), PrefsKeys::Continued));
    EXPECT_EQ(board().moveRed(), 5);
    EXPECT_EQ(board().moveBlack(), 4);
    EXPECT_EQ(text(screen().MoveCountPlayer), "Move: 5");
    EXPECT_EQ(text(screen().MoveCountAI), "Move: 4");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(board().logic->PieceAt(x, y), saved->logic.PieceAt(x, y)) << x << "," << y;
    EXPECT_FLOAT_EQ(manager().GameTime(), 75.5f);
    // The clock's text is read after a step. 75.5 seconds show as 01:15, the fraction dropped.
    backend->step();
    EXPECT_EQ(text(screen().timeTxt), "Time : 01:15");
    // The kept snapshot is a copy: the board's moves do not change it.
    ASSERT_TRUE(screen().snapshot.has_value());
    EXPECT_NE(&screen().snapshot->logic, board().logic.get());
    // A turn empties at least one square and fills another, so the board must now differ from the
    // snapshot; if both shared one position, the count would stay 0.
    playFirstLegalTurn();
    int differing = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            differing += board().logic->PieceAt(x, y) != screen().snapshot->logic.PieceAt(x, y);
    EXPECT_GT(differing, 0);
}

// A game an earlier version saved beside the data folder: Continue plays it on, and its
// first save puts it inside the folder and takes the old file away.
TEST_F(GameplayScreenTest, AGameSavedBesideTheFolderIsContinuedAndMovedInside) {
    // The position has one turn of Black behind it, while the counts 6 and 5 are set by hand and
    // serve only to recognise this game again.
    Assets::Script::CheckersLogic logic(8, Assets::Script::RuleSet{});
    logic.MakeMoveSeq(logic.GetLegalMoves(Role::Black).front());
    const GameProgressUtils::GameSnapshot old{.gameMode = GameModeType::HARD,
                                              .level = 0,
                                              .gameTime = 33,
                                              .logic = logic.Clone(),
                                              .moveRed = 6,
                                              .moveBlack = 5};
    // There is no separator before the name: for a folder "x/data" this gives
    // "x/datasnapshot2.dat", a neighbour of the folder and not a file in it.
    const std::string beside = dataFolder() + "snapshot2.dat";
    ASSERT_TRUE(GameProgressUtils::WriteFile(beside, old));
    // Nothing lies inside the folder yet, so a file found there later was put there after the
    // screen was entered.
    ASSERT_FALSE(std::filesystem::exists(snapshotFile(GameModeType::HARD)));

    enter("HARD", true);
    EXPECT_EQ(board().moveRed(), 6);
    EXPECT_EQ(board().moveBlack(), 5);
    EXPECT_EQ(text(screen().MoveCountPlayer), "Move: 6");
    // The test plays no turn itself before this read. The file is read by its path inside the
    // folder, so a game found only beside it would not pass.
    const auto moved = GameProgressUtils::ReadFile(snapshotFile(GameModeType::HARD).string());
    ASSERT_TRUE(moved) << moved.error().describe();
    EXPECT_EQ(moved->moveRed, 6);
    EXPECT_FALSE(std::filesystem::exists(beside)) << "the old file stayed beside the folder";
}

TEST_F(GameplayScreenTest, AContinueThatFindsNoFittingGameStartsAFreshOne) {
    struct Case {
        const char* name;
        // Writes what lies in the data folder for the Medium level.
        std::function<void(SessionFixture&)> prepare;
        // Whether the log has to name the saved game as unreadable.
        bool logged;
    };
    // Only the damaged file is reported. A missing file, or a game on 10x10 while the board is
    // 8x8, is passed over without a word.
    const Case cases[] = {
        {"no file", [](SessionFixture&) {}, false},
        {"another board size",
         [](SessionFixture& f) { f.writeSnapshot(GameModeType::MEDIUM, 10, 3, 3, 20); }, false},
        {"a damaged file",
         [](SessionFixture& f) {
             // The stream is a temporary, closed at the end of the statement, so the text is on
             // disk before the screen looks for it.
             std::ofstream(f.snapshotFile(GameModeType::MEDIUM), std::ios::binary) << "not a game";
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away what the round before left; removing a file that does not exist does no harm.
        std::filesystem::remove(snapshotFile(GameModeType::MEDIUM));
        c.prepare(*this);
        const bool hadFile = std::filesystem::exists(snapshotFile(GameModeType::MEDIUM));
        // The bytes are kept to show that a game which does not fit is left as it was, and not
        // overwritten by the fresh one.
        const std::string before = hadFile ? fileBytes(snapshotFile(GameModeType::MEDIUM)) : "";
        // The person does not open, so nothing is saved before the computer has moved.
        prefs().setInt(PrefsKeys::playAsDrop, 1);
        // Without this a warning from an earlier round could answer for this one.
        backend->clearLog();
        enter("MEDIUM", true);
        EXPECT_EQ(board().logic->BoardSize(), 8);
        EXPECT_EQ(board().moveRed() + board().moveBlack(), 0);
        EXPECT_EQ(text(screen().MoveCountPlayer), "Move: 0");
        EXPECT_FALSE(screen().snapshot.has_value());
        EXPECT_EQ(backend->logged("saved MEDIUM game cannot be read"), c.logged);
        if (hadFile) {
            EXPECT_EQ(fileBytes(snapshotFile(GameModeType::MEDIUM)), before) << "left alone";
        }
    }
}

TEST_F(GameplayScreenTest, ATwoPlayerGameReadsAndWritesNoFile) {
    // A saved easy game lies ready and Continue is asked for, so a two-player start that read the
    // file would show 5 turns instead of 0.
    writeSnapshot(GameModeType::EASY, 8, 5, 4, 10);
    const std::string saved = fileBytes(snapshotFile(GameModeType::EASY));
    enter("TWOPLAYER", true);
    EXPECT_EQ(board().Mode, CheckerBoard::GameType::PvP);
    EXPECT_EQ(board().moveRed(), 0);
    EXPECT_EQ(text(screen().PlayerHeader), "Player : 1");
    EXPECT_EQ(text(screen().AIHeader), "Player : 2");
    EXPECT_FALSE(screen().AiMode->activeSelf());
    // Both sides are played by hand here, so there is no computer to wait for between the turns.
    playFirstLegalTurn();
    playFirstLegalTurn();
    screen().onHome();
    // Starts at 1 because level 0 is the easy game written above; that file has to exist and is
    // compared byte for byte instead.
    for (int level = 1; level <= 5; ++level)
        EXPECT_FALSE(
            std::filesystem::exists(dataFolder() + "/snapshot" + std::to_string(level) + ".dat"));
    EXPECT_EQ(fileBytes(snapshotFile(GameModeType::EASY)), saved);
}

TEST_F(GameplayScreenTest, AnUnknownOrMissingModeStartsAnEasyGame) {
    for (const char* stored : {"", "CHAMPION"}) {
        SCOPED_TRACE(stored);
        // Cleared in each round, so the log check at the end speaks of this start alone.
        backend->clearLog();
        enter(stored, true);
        EXPECT_EQ(info().CurrentMode(), GameModeType::EASY);
        EXPECT_EQ(board().Mode, CheckerBoard::GameType::VsRobot);
        EXPECT_EQ(board().AILevel, 0);
        // The unknown name has to turn up in the log when it was stored, and must not turn up in
        // the other round.
        EXPECT_EQ(backend->logged("CHAMPION"), std::string(stored) == "CHAMPION");
    }
}

TEST_F(GameplayScreenTest, CountsAndBadgeFollowTheReports) {
    enter("EXPERT");
    EXPECT_EQ(text(screen().AiModeTxt), "EXPERT");
    EXPECT_EQ(text(screen().PieceCountPlayer), "Pieces: 12");
    EXPECT_EQ(text(screen().PieceCountAi), "Pieces: 12");
    // The reports are made by hand with different numbers for the two sides: the person's comes
    // first, so swapped cards would show.
    screen().UpdateMoveCountVisually(3, 2);
    screen().UpdatePiecestVisually(12, 9);
    EXPECT_EQ(text(screen().MoveCountPlayer), "Move: 3");
    EXPECT_EQ(text(screen().MoveCountAI), "Move: 2");
    EXPECT_EQ(text(screen().PieceCountPlayer), "Pieces: 12");
    EXPECT_EQ(text(screen().PieceCountAi), "Pieces: 9");
}

TEST_F(GameplayScreenTest, TheMarkerFollowsTheSideToMove) {
    enter("EASY");
    // The headers' places serve as fixed marks, while the marker is read anew at each call of the
    // lambda.
    const float player = shownX(screen().PlayerHeader.get());
    const float opponent = shownX(screen().AIHeader.get());
    const auto marker = [this] { return shownX(screen().TurnImg.get()); };
    // The first report moves the marker a little later.
    backend->run(0.2);
    EXPECT_NEAR(marker(), player, 0.01f);
    playFirstLegalTurn();
    EXPECT_NEAR(marker(), opponent, 0.01f) << "the computer's turn";
    ASSERT_TRUE(untilPersonToMove());
    EXPECT_NEAR(marker(), player, 0.01f);
}

TEST_F(GameplayScreenTest, TwoPlayersMarkerFollowsTheSideToMoveAlsoAfterUndoAndInTheNextGame) {
    enter("TWOPLAYER");
    const float one = shownX(screen().PlayerHeader.get());
    const float two = shownX(screen().AIHeader.get());
    const auto marker = [this] { return shownX(screen().TurnImg.get()); };
    backend->run(0.2);
    ASSERT_EQ(board().CurrentTurn(), Role::White);
    EXPECT_NEAR(marker(), two, 0.01f) << "player two (the black pieces) opens";
    // Three turns, the marker going with them.
    const float expected[] = {one, two, one};
    // Player two opens, so after the first turn the marker goes to one, after the second to two
    // and after the third to one again.
    for (float at : expected) {
        playFirstLegalTurn();
        EXPECT_NEAR(marker(), at, 0.01f);
    }
    // Undo takes back two turns with a single report: player one is to move again.
    screen().twoPayerUndoClick();
    // Three turns less two leave one, the opening turn of player two, so it is player one's move.
    ASSERT_EQ(board().CurrentTurn(), Role::Black);
    EXPECT_NEAR(marker(), one, 0.01f);
    playFirstLegalTurn();
    EXPECT_NEAR(marker(), two, 0.01f);
    EXPECT_EQ(screen().playerTurn, 2);
    // The next game starts with player two again, whatever the last game's count.
    screen().regenBoard();
    // The last game ended with player two to move, as the new one begins, so the turn played below
    // shows that the count goes on rightly from there.
    ASSERT_EQ(board().CurrentTurn(), Role::White);
    EXPECT_NEAR(marker(), two, 0.01f);
    playFirstLegalTurn();
    EXPECT_NEAR(marker(), one, 0.01f);
    EXPECT_EQ(screen().playerTurn, 1);
}

TEST_F(GameplayScreenTest, TheMarkerBobsAndTurnsForEver) {
    enter("EASY");
    platform::SceneObject& marker = screen().TurnImg->object();
    // Taken before the time runs, as the height from which the rise is measured.
    const float restY = marker.transform().localPosition().y;
    // After about 0.35 s the marker is near the top of its bob, and the same quarter of a second
    // again brings it more than halfway down.
    backend->run(0.1 + 0.25);
    const float top = marker.transform().localPosition().y;
    const float rise = marker.component<Turn>()->riseInLocalUnits();
    EXPECT_GT(rise, 0.0f);
    EXPECT_NEAR(top, restY + rise, rise * 0.1f);
    backend->run(0.25);
    EXPECT_LT(marker.transform().localPosition().y, top - rise * 0.5f) << "and back down";
    // The runs so far add up to 1.5 s: 0.1 + 0.25 + 0.25 + 0.9.
    backend->run(0.9);
    const float turned = marker.transform().localEulerAngles().y;
    EXPECT_NEAR(turned, 100, 2) << "turned over after 1.5 s";
    // At 2.5 s the angle has to be smaller again, which tells a turn to and fro from one that goes
    // on round.
    backend->run(1.0);
    EXPECT_LT(marker.transform().localEulerAngles().y, turned - 20) << "and turning back";
}

TEST_F(GameplayScreenTest, ShowPageFadesOnePageInAndHidesTheOthers) {
    enter("EASY");
    // Page 5 is beyond the three looked at below, so after it all of them have to be hidden with
    // an alpha of 0.
    for (int page : {1, 2, 5}) {
        SCOPED_TRACE(page);
        screen().showPage(page);
        // Gives the fade time to finish, since the alphas are compared with exactly 1 and 0.
        backend->run(0.35);
        for (int i = 0; i < 3; ++i) {
            const platform::FadeGroup& group = *screen().Page[static_cast<std::size_t>(i)];
            EXPECT_EQ(group.object().activeSelf(), i == page) << i;
            EXPECT_FLOAT_EQ(group.alpha(), i == page ? 1.0f : 0.0f) << i;
        }
    }
}

TEST_F(GameplayScreenTest, PicturesComeFromTheStoredIndicesAndFallBackToTheFirst) {
    struct Case {
        int bg, board;
        int bgWidth, boardWidth;
        bool logged;
    };
    // The width tells which picture is shown: 202 is background 2 and 101 is board 1. The indices
    // 7 and 5 have no picture, so the first ones show, 200 and 100 wide.
    const Case cases[] = {{2, 1, 202, 101, false}, {7, 5, 200, 100, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bg);
        prefs().setInt(PrefsKeys::Bg, c.bg);
        prefs().setInt(PrefsKeys::Board, c.board);
        backend->clearLog();
        enter("EASY");
        EXPECT_EQ(screen().Bg->picture()->width, c.bgWidth);
        EXPECT_EQ(screen().Board->picture()->width, c.boardWidth);
        // The settings pictures are filled by this command; the board comes first there and the
        // background second.
        screen().gameBtn("InitSettings");
        EXPECT_EQ(screen().settingsImage[0]->picture()->width, c.boardWidth);
        EXPECT_EQ(screen().settingsImage[1]->picture()->width, c.bgWidth);
        int warnings = 0;
        // Both lists fall back on the screen and again in the settings pictures, yet each may warn
        // only once, so two lines are expected and not four.
        for (const auto& line : backend->logLines())
            warnings += line.text.find("picture 0 shows instead") != std::string::npos ? 1 : 0;
        EXPECT_EQ(warnings, c.logged ? 2 : 0) << "once for each list";
    }
}

TEST_F(GameplayScreenTest, ButtonsGoHomeRateAndUndo) {
    enter("EASY");
    // Rate: the store page of the game's package.
    screen().gameBtn("RateBtn");
    ASSERT_EQ(webPages().opened().size(), 1u);
    EXPECT_EQ(webPages().opened()[0],
              "https://play.google.com/store/apps/details?id=com.checkers.draughts");
    // With an address that is not a web page the button opens nothing, so the count stays at the
    // one page from before.
    screen().storeAddress = "file:///etc";
    screen().gameBtn("RateBtn");
    EXPECT_EQ(webPages().opened().size(), 1u) << "only web addresses";
    screen().gameBtn("NoSuchButton");
    screen().gameBtn("");

    // Undo: two turns back, with a click.
    playFirstLegalTurn();
    // Undo takes back two turns, so the computer's answer has to be on the board first; the counts
    // then go from 1 and 1 to 0.
    ASSERT_TRUE(untilPersonToMove());
    // Drops the sounds of the turns played, so that the one click counted is the undo's.
    backend->audio().clear();
    screen().onePayerUndoClick();
    EXPECT_EQ(backend->audio().playCount("click"), 1);
    EXPECT_EQ(board().moveRed() + board().moveBlack(), 0);

    // Home: straight to the menu, every animation stopped, nothing saved.
    std::filesystem::remove(snapshotFile(GameModeType::EASY));
    screen().gameBtn("HomeBtn");
    // Checked before the step, while the game scene has not yet given way to the menu.
    EXPECT_EQ(world().tweens().count(), 0u);
    backend->step();
    EXPECT_NE(world().findScene("MenuScene"), nullptr);
    EXPECT_EQ(world().findScene("GameScene"), nullptr);
    EXPECT_EQ(world().findScene("Loading"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(snapshotFile(GameModeType::EASY)));
    EXPECT_EQ(GamePlayController::instance, nullptr);
}

TEST_F(GameplayScreenTest, TheBackKeySavesAndReturnsToTheMenuThroughTheLoadingScene) {
    struct Case {
        const char* mode;
        bool saved;
    };
    for (const Case c : {Case{"MEDIUM", true}, Case{"TWOPLAYER", false}}) {
        SCOPED_TRACE(c.mode);
        // Clears the files of levels 0 to 4, so neither an earlier test step nor the round before
        // leaves a save behind.
        for (int level = 0; level < 5; ++level)
            std::filesystem::remove(dataFolder() + "/snapshot" + std::to_string(level) + ".dat");
        // Set by hand before entering, because the back key makes this the last scene's name,
        // which is checked below.
        GameController::Instance().CurrentSceneName(ScenceName::MainPlayGame);
        enter(c.mode);
        playFirstLegalTurn();
        // With two players nobody answers by itself, so waiting is only for the game against the
        // computer.
        if (std::string(c.mode) != "TWOPLAYER") {
            ASSERT_TRUE(untilPersonToMove());
        }
        // The turn itself already saved the game. Without that file, one found later can only come
        // from the back key.
        std::filesystem::remove(snapshotFile(GameModeType::MEDIUM));
        // A value set by hand, which the file has to carry, shows that the save takes the clock as
        // it stands at the key press.
        manager().gameTime = 12;
        backend->audio().clear();
        backend->pressBack();
        backend->step();
        EXPECT_EQ(backend->audio().playCount("click"), 2);
        EXPECT_EQ(GameController::Instance().CurrentSceneName(), ScenceName::MenuScene);
        EXPECT_EQ(GameController::Instance().LastSceneName(), ScenceName::MainPlayGame);
        EXPECT_NE(world().findScene("Loading"), nullptr) << "through the loading scene";
        EXPECT_EQ(std::filesystem::exists(snapshotFile(GameModeType::MEDIUM)), c.saved);
        if (c.saved) {
            // Level 1 is the medium game, the only one of the two cases that is saved.
            const auto reread = GameProgressUtils::LoadSnapShot(1);
            ASSERT_TRUE(reread);
            EXPECT_FLOAT_EQ(reread->gameTime, 12.0f);
            EXPECT_EQ(reread->moveRed, 1);
        }
        // The game scene outlives the step with the key press and goes only when the menu has
        // loaded, so the test waits up to 2 seconds for it.
        EXPECT_TRUE(
            backend->runUntil([this] { return world().findScene("GameScene") == nullptr; }, 2.0));
        EXPECT_NE(world().findScene("MenuScene"), nullptr);
    }
}

TEST_F(GameplayScreenTest, TheSettingsLayerPausesAndTheGameResumesOrRestarts) {
    enter("EASY");
    playFirstLegalTurn();
    ASSERT_TRUE(untilPersonToMove());
    backend->audio().clear();
    screen().onePayerSettingClick();
    EXPECT_EQ(backend->audio().playCount("click"), 1);
    // The pause has to reach both the clock, kept by the manager, and the board.
    EXPECT_FALSE(manager().isPlaying);
    EXPECT_FALSE(board().isPlaying());
    EXPECT_EQ(GameController::Instance().CurrentSceneName(), ScenceName::Settings);
    ASSERT_TRUE(backend->runUntil([this] { return world().findScene("Menu") != nullptr; }, 2.0));
    EXPECT_NE(world().findScene("GameScene"), nullptr) << "the layer lies over the game";

    // Closing the layer without a restart: the same game, new rules, going on.
    const CheckerBoard* game = &board();
    // Changed while the game is paused; the running game takes the new rule over on resuming,
    // without losing its turn.
    info().CurrentCaptureType(GameCaptureType::NotMandatory);
    MessageEvent::MessageEventMgr::Default()
        .BroadcastEvent<MessageEvent::IMessageEventPauseGamePlay>(
            [](auto& l) { l.onResumeGamePlay(false); });
    // The same address means the board was kept and not rebuilt; it is compared again after the
    // restart, where it has to differ.
    EXPECT_EQ(&board(), game);
    EXPECT_TRUE(board().isPlaying());
    EXPECT_FALSE(board().logic->captureMandatory);
    EXPECT_EQ(board().moveRed(), 1);

    // A new board size restarts on the new size, the clock at 0.
    manager().gameTime = 20;
    // The size is changed first and the game paused again, then resumed with true, which asks for
    // a restart. The 20 seconds set above make the 0 afterwards mean something.
    info().CurrentBoardSize(GameBoardSizeType::Size6x6);
    screen().onPause();
    MessageEvent::MessageEventMgr::Default()
        .BroadcastEvent<MessageEvent::IMessageEventPauseGamePlay>(
            [](auto& l) { l.onResumeGamePlay(true); });
    EXPECT_NE(&board(), game);
    EXPECT_EQ(board().logic->BoardSize(), 6);
    EXPECT_EQ(manager().GameTime(), 0.0f);
    EXPECT_TRUE(board().isPlaying());
}

TEST_F(GameplayScreenTest, TheNewGameWindowStartsTheChosenMode) {
    enter("HARD");
    struct Case {
        const char* command;
        GameModeType mode;
        CheckerBoard::GameType type;
        bool badge;
        // The cards' headers, the person's first.
        const char* playerHeader;
        const char* opponentHeader;
    };
    // The rows build on each other: "Close" names no mode and keeps the one before it, so it has
    // to follow the two-player row.
    const Case cases[] = {
        {"TWOPLAYER", GameModeType::TWOPLAYER, CheckerBoard::GameType::PvP, false, "Player : 1",
         "Player : 2"},
        {"Close", GameModeType::TWOPLAYER, CheckerBoard::GameType::PvP, false, "Player : 1",
         "Player : 2"},
        // Back to the computer, the cards name the person and the computer again.
        {"MEDIUM", GameModeType::MEDIUM, CheckerBoard::GameType::VsRobot, true, "You", "Computer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Hiding this window brings up the new game window, which the next lines need to be active
        // after 1.2 s.
        LoseWindow::instance->hide();
        backend->run(1.2);
        ASSERT_TRUE(scene.newGame->activeSelf());
        const CheckerBoard* before = &board();
        // Counted anew in each round, so exactly one advertisement is asked for each choice,
        // "Close" included.
        const int adsBefore = ads().interstitials();
        NewGameWindow::instnace->MenuBtns(c.command);
        EXPECT_NE(&board(), before) << "a new game";
        EXPECT_EQ(info().CurrentMode(), c.mode);
        EXPECT_EQ(board().Mode, c.type);
        EXPECT_EQ(screen().AiMode->activeSelf(), c.badge);
        EXPECT_EQ(text(screen().PlayerHeader), c.playerHeader);
        EXPECT_EQ(text(screen().AIHeader), c.opponentHeader);
        // The command is stored as it was given, so after "Close" this preference reads "Close"
        // while the next one still names the two-player mode.
        EXPECT_EQ(prefs().getString(PrefsKeys::Mode), c.command);
        // The mode is written for Continue and the screen's next start; "Close" keeps it.
        EXPECT_EQ(prefs().getString(PrefsKeys::GameType), GameModeTypeName(c.mode));
        EXPECT_EQ(ads().interstitials(), adsBefore + 1);
        // A snapshot need not exist at this point, but one that does must belong to the new game
        // and not to the one left behind.
        if (screen().snapshot) {
            EXPECT_EQ(screen().snapshot->gameMode, c.mode);
        }
        // The window is given half a second to go away before it is checked to be inactive and the
        // board to be showing.
        backend->run(0.5);
        EXPECT_FALSE(scene.newGame->activeSelf());
        EXPECT_TRUE(manager().myBoard->activeSelf());
    }
    // Read after the last row, since the badge is hidden in the two-player rounds.
    EXPECT_EQ(text(screen().AiModeTxt), "MEDIUM");
}

}  // namespace
