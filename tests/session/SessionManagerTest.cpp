/*
 * Drives a running game session through its settings, clock, result windows and questions, and
 * checks what each step leaves behind. Settings and preferences are written first, then enter()
 * opens the game in a mode, and the manager carries them into its board and rules. Simulated time
 * moves with backend->run and backend->step, so fades, computer turns and rating requests show
 * their effect only after such a call. EndGame on the board leads to the manager, the best times
 * and a result window, whose buttons lead to the next game. In games against the computer
 * Role::Black is the person, whose turns moveRed() counts; Role::White is the computer, counted by
 * moveBlack().
 */
#include <cmath>
#include <limits>

#include "SessionFixture.h"
#include "persistence/PrefsExtra.h"
#include "platform/view/HitArea2D.h"

namespace {

using Assets::Script::Role;
using Assets::Script::RuleSet;

class SessionManagerTest : public SessionFixture {};

// Each case takes the settings to the rules by three routes: a new board, a pause and resume, and
// a direct call to ApplyNewRules. All three must agree, or a game would change its rules merely by
// being paused.
TEST_F(SessionManagerTest, SettingsMapToTheRulesAtStartAndOnResume) {
    struct Case {
        GameKingType king;
        GameCaptureType capture;
        bool captureBackward;
        int kingPriority;
        RuleSet expected;
    };
    // Plain Mandatory also demands the capture of the most men, while MandatoryChooseAny keeps the
    // duty to capture but drops that demand. FlyingKingButStop sets flyingKing as well as the
    // stop, so the stop never stands alone.
    const Case cases[] = {
        {GameKingType::NoFlying,
         GameCaptureType::Mandatory,
         false,
         0,
         {false, false, false, false, true, true}},
        {GameKingType::FlyingKing,
         GameCaptureType::MandatoryChooseAny,
         true,
         1,
         {true, true, false, true, true, false}},
        {GameKingType::FlyingKingButStop,
         GameCaptureType::NotMandatory,
         true,
         0,
         {true, true, true, false, false, false}},
    };
    // Compares field by field, so a failure names the rule that differs and, through `where`, the
    // route by which it arrived.
    auto expectRules = [](const RuleSet& r, const RuleSet& e, const char* where) {
        EXPECT_EQ(r.captureBackward, e.captureBackward) << where;
        EXPECT_EQ(r.flyingKing, e.flyingKing) << where;
        EXPECT_EQ(r.flyingKingStopAfterCapture, e.flyingKingStopAfterCapture) << where;
        EXPECT_EQ(r.kingCapturePriority, e.kingCapturePriority) << where;
        EXPECT_EQ(r.captureMandatory, e.captureMandatory) << where;
        EXPECT_EQ(r.captureMandatoryMaxMen, e.captureMandatoryMaxMen) << where;
    };
    for (const Case& c : cases) {
        // Tells the cases apart in a failure: the king type is multiplied by ten and the capture
        // type added to it.
        SCOPED_TRACE(static_cast<int>(c.king) * 10 + static_cast<int>(c.capture));
        // At game start.
        info().CurrentKingType(c.king);
        info().CurrentCaptureType(c.capture);
        info().KingPriority(c.kingPriority);
        PrefsExtra::SetBool(prefs(), PrefsKeys::CaptureBackward, c.captureBackward);
        // The game is entered in the first round only, after the settings are written. Later
        // rounds stay in the same scene and get their rules through RegenBoard alone.
        if (!scene.manager) enter("EASY");
        manager().RegenBoard();
        expectRules(manager().Rules, c.expected, "manager at start");
        expectRules(board().logic->Rules(), c.expected, "board at start");

        // On resume from the settings: the running game takes the new rules, nothing else.
        const auto* before = board().logic.get();
        // This pair differs from every case in at least one checked rule: the first case loses
        // captureMandatory, the third loses flyingKing and the second loses both. A resume that
        // ignored the settings would therefore fail in each round.
        info().CurrentKingType(GameKingType::NoFlying);
        info().CurrentCaptureType(GameCaptureType::NotMandatory);
        screen().onPause();
        // False continues the running game, so the logic object must stay the same one and only
        // its rules may change.
        screen().onResumeGamePlay(false);
        EXPECT_EQ(board().logic.get(), before) << "the same game goes on";
        EXPECT_TRUE(board().isPlaying());
        EXPECT_FALSE(board().logic->Rules().flyingKing);
        EXPECT_FALSE(board().logic->Rules().captureMandatory);
        // ... and back again through the same mapping.
        info().CurrentKingType(c.king);
        info().CurrentCaptureType(c.capture);
        // Backward capture and king priority were not touched since the start of the round, so
        // restoring the two types is enough to expect the full rule set again.
        manager().ApplyNewRules(info());
        expectRules(board().logic->Rules(), c.expected, "board on resume");
    }
}

TEST_F(SessionManagerTest, SecondPlaceOpeningLetsTheComputerOpenWithThePersonStillRed) {
    // Has to be set before enter(), since the opening side is already checked right after it,
    // before any time has passed.
    prefs().setInt(PrefsKeys::playAsDrop, 1);
    enter("EASY");
    // PlayAs tells who opens, not which side the person has: it turns White while PlayerSide
    // remains Black.
    EXPECT_EQ(manager().PlayAs, Role::White);
    EXPECT_EQ(board().PlayerSide, Role::Black);
    EXPECT_EQ(board().CurrentTurn(), Role::White) << "the computer opens";
    ASSERT_TRUE(untilPersonToMove());
    EXPECT_EQ(board().moveBlack(), 1);
    EXPECT_EQ(board().moveRed(), 0);
}

TEST_F(SessionManagerTest, EachBoardSizeSizesFrameHitAreaAndCamera) {
    struct Case {
        GameBoardSizeType setting;
        int n;
    };
    const Case cases[] = {{GameBoardSizeType::Size6x6, 6},
                          {GameBoardSizeType::Size8x8, 8},
                          {GameBoardSizeType::Size10x10, 10}};
    enter("EASY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        info().CurrentBoardSize(c.setting);
        // True, unlike the false of a plain resume, brings in a board of the newly chosen size
        // without leaving the scene.
        screen().onResumeGamePlay(true);
        EXPECT_EQ(manager().BoardSize, c.n);
        EXPECT_EQ(board().boardSize, c.n);
        EXPECT_EQ(board().logic->BoardSize(), c.n);
        const platform::Vec2 frame = board().Border->drawingSize();
        // The frame is twice as wide as high and has 0.1 added both ways, the hit area has no such
        // margin: for n = 8 the frame is 16.1 by 8.1 and the area 16 by 8.
        EXPECT_FLOAT_EQ(frame.x, 0.1f + 2.0f * c.n);
        EXPECT_FLOAT_EQ(frame.y, 0.1f + c.n);
        const platform::Vec2 area = manager().boardBoxCollider->size();
        EXPECT_FLOAT_EQ(area.x, 2.0f * c.n);
        EXPECT_FLOAT_EQ(area.y, static_cast<float>(c.n));
        // The camera shows exactly n units across.
        const platform::Camera& camera = *scene.camera;
        // orthographicSize is half the visible height, so doubling it and multiplying by the
        // aspect gives the visible width. With an aspect of 0.5, a board of 8 would need a size of
        // 8.
        EXPECT_NEAR(camera.orthographicSize() * 2 * camera.aspect(), c.n, 1e-4);
        // The board stands on its display placement, shown.
        EXPECT_EQ(manager().myBoard->transform().position().y, 0.5f);
        EXPECT_TRUE(manager().myBoard->activeSelf());
    }
}

TEST_F(SessionManagerTest, ClockLabelShowsMinutesAndSecondsWithoutHours) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded, and whole hours drop out: 3725 s is 1 h 2 min 5 s and
    // reads 02:05. At the upper stop, 2147483 s is 596 hours and 1883 s, which reads 31:23.
    const Case cases[] = {{0, "Time : 00:00"},
                          {59.9f, "Time : 00:59"},
                          {75, "Time : 01:15"},
                          {3599, "Time : 59:59"},
                          {3725, "Time : 02:05"},
                          {7200.5f, "Time : 00:00"},
                          // A saved game's clock may read anything: the label stops at
                          // 2147483 s (24.8 days), never a negative or garbled time.
                          {-3, "Time : 00:00"},
                          {std::numeric_limits<float>::max(), "Time : 31:23"}};
    for (const Case& c : cases) EXPECT_EQ(GameManager::FormatTime(c.seconds), c.text) << c.seconds;

    enter("EASY");
    manager().gameTime = 3725;
    backend->step();
    EXPECT_EQ(text(screen().timeTxt), "Time : 02:05") << "the scene's label follows";
}

TEST_F(SessionManagerTest, ClockRunsFromTheFirstSelectionThroughTheComputersTurns) {
    prefs().setInt(PrefsKeys::playAsDrop, 1);
    enter("EASY");
    // The computer's opening turn does not start the clock.
    ASSERT_TRUE(untilPersonToMove());
    backend->run(1.0);
    // Exact equality is meant: not even one frame may be counted before the person's first
    // selection.
    EXPECT_EQ(manager().GameTime(), 0.0f);
    EXPECT_EQ(text(screen().timeTxt), "Time : 00:00");

    // The first selection starts it; it goes on while the computer thinks and moves.
    playFirstLegalTurn();
    EXPECT_TRUE(manager().gameStarted);
    ASSERT_TRUE(untilPersonToMove());
    const float afterComputer = manager().GameTime();
    // The computer waits kAiDelay before it moves, so a clock that stood still during its turn
    // would not get past that value.
    EXPECT_GT(afterComputer, CheckerBoard::kAiDelay);

    // Paused (the settings button), it stands still.
    screen().onPause();
    backend->run(2.0);
    EXPECT_EQ(manager().GameTime(), afterComputer);
    screen().onResumeGamePlay(false);
    backend->run(1.0);
    // Time advances in whole frames, so a second of running is compared with a tolerance, whereas
    // a stopped clock above must match exactly.
    EXPECT_NEAR(manager().GameTime(), afterComputer + 1.0f, 0.05f);

    // The draw question stops it too, and the end of the game for good.
    board().SuggestDrawGame();
    // Read after the question is up, so that the comparison covers only the time during which it
    // is being asked.
    const float asked = manager().GameTime();
    backend->run(1.0);
    EXPECT_EQ(manager().GameTime(), asked);
    ASSERT_NE(world().findComponent<MsgBox>(), nullptr);
    world().findComponent<MsgBox>()->onNoClick();
    backend->run(0.5);
    EXPECT_GT(manager().GameTime(), asked);
    board().EndGame(Role::White);
    const float ended = manager().GameTime();
    backend->run(1.0);
    EXPECT_EQ(manager().GameTime(), ended);
}

TEST_F(SessionManagerTest, BestTimesAreWholeSecondsReplacedOnlyByFasterWinsAndSurviveARestart) {
    const std::string folder = (data.root() / "prefs").string();
    // A real store on disk replaces the fixture's preferences. The controller is dropped after
    // that and before enter(), so the one created next works with this store.
    world().setPrefs(std::make_unique<platform::PreferenceStore>(folder));
    GameController::DestroyInstanceForTests();
    enter("MEDIUM");
    struct Win {
        float seconds;
        int shownTime;
        int best;
    };
    // Times are cut to whole seconds and kept in milliseconds. Thus 59.9 and 59.2 both give 59000
    // and tie, 61.0 is shown as 61000 but leaves the best at 59000, and 58.0 replaces it with
    // 58000.
    const Win wins[] = {
        {59.9f, 59000, 59000}, {59.2f, 59000, 59000}, {61.0f, 61000, 59000}, {58.0f, 58000, 58000}};
    for (const Win& w : wins) {
        SCOPED_TRACE(w.seconds);
        manager().gameTime = w.seconds;
        board().EndGame(Role::Black);
        EXPECT_EQ(info().BestTimeMedium(), w.best);
        EXPECT_EQ(text(WinController::instance->currentTimeTxt), std::to_string(w.shownTime));
        EXPECT_EQ(text(WinController::instance->newTimeBest), std::to_string(w.best));
        // Closes the window and starts a game, so that the next round ends a running one.
        WinController::instance->NewGame();
        backend->step();
    }
    EXPECT_EQ(info().BestTimeEasy(), GameInfo::NO_BEST_TIME) << "other levels untouched";

    // A loss and a two-player game never touch best times.
    manager().gameTime = 10;
    // Ten seconds would beat 58000 easily, so an unchanged best time shows that the result is
    // looked at, not just the clock.
    board().EndGame(Role::White);
    EXPECT_EQ(info().BestTimeMedium(), 58000);

    // A new store on the same folder, and a new controller reading it.
    world().setPrefs(std::make_unique<platform::PreferenceStore>(folder));
    GameController::DestroyInstanceForTests();
    // The value can come only from the folder here, as both the store and the controller that held
    // it have been replaced.
    EXPECT_EQ(GameController::Instance().MyGameInfo().BestTimeMedium(), 58000);
}

TEST_F(SessionManagerTest, EndOfGameOpensTheWindowOfTheResult) {
    struct Case {
        const char* mode;
        Role winner;
        bool winWindow, loseWindow, twoPlayersWindow;
        const char* twoPlayersText;
    };
    // The two-player texts speak from the side of Role::Black, who is Player One: a win for White
    // is told as a loss.
    const Case cases[] = {
        {"HARD", Role::Black, true, false, false, ""},
        {"HARD", Role::White, false, true, false, ""},
        {"TWOPLAYER", Role::Black, false, false, true, "Player One Win !"},
        {"TWOPLAYER", Role::White, false, false, true, "Player One Lose !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(static_cast<int>(c.winner)));
        enter(c.mode);
        backend->step();
        // The count runs on across the cases, so each one checks the increase and not the total.
        const int adsBefore = ads().interstitials();
        board().EndGame(c.winner);
        EXPECT_FALSE(manager().isPlaying);
        EXPECT_FALSE(board().isPlaying());
        EXPECT_FALSE(manager().myBoard->activeSelf()) << "the board is hidden";
        EXPECT_EQ(scene.win->activeSelf(), c.winWindow);
        EXPECT_EQ(scene.lose->activeSelf(), c.loseWindow);
        EXPECT_EQ(scene.twoPlayers->activeSelf(), c.twoPlayersWindow);
        if (c.twoPlayersWindow) {
            EXPECT_EQ(text(TowPlayersWindow::instance->Top), c.twoPlayersText);
        }
        // Every result asks for one interstitial: the manager for a loss, the windows else.
        EXPECT_EQ(ads().interstitials(), adsBefore + 1);
        // Gives the window time to finish its opening, after which it must be fully opaque and at
        // full size.
        backend->run(0.6);
        platform::FadeGroup* popup = c.winWindow    ? WinController::instance->popup.get()
                                     : c.loseWindow ? LoseWindow::instance->popup.get()
                                                    : TowPlayersWindow::instance->popup.get();
        EXPECT_FLOAT_EQ(popup->alpha(), 1.0f);
        EXPECT_FLOAT_EQ(popup->object().transform().localScale().x, 1.0f);
        // Let the advert cool-down (none here) run out before the next case.
        backend->step();
    }
}

TEST_F(SessionManagerTest, WindowButtonsStartANewGameOrOpenTheNewGameWindow) {
    enter("EASY");
    // Win: a new game with the same settings, the window gone.
    playFirstLegalTurn();
    manager().gameTime = 42;
    // Kept only to tell by its address whether the board was replaced; nothing is read through it
    // after the new game.
    const CheckerBoard* won = &board();
    board().EndGame(Role::Black);
    WinController::instance->NewGame();
    EXPECT_FALSE(scene.win->activeSelf());
    EXPECT_NE(&board(), won);
    EXPECT_EQ(manager().GameTime(), 0.0f);
    EXPECT_TRUE(manager().myBoard->activeSelf());
    EXPECT_EQ(board().moveRed(), 0);

    // Loss: closing the window leads to the new-game window, not to a game.
    backend->run(1.0);
    const CheckerBoard* lost = &board();
    board().EndGame(Role::White);
    // Closing takes time: the board shows at once, and the new-game window follows only when the
    // fade is over. Both moments are checked.
    LoseWindow::instance->hide();
    EXPECT_TRUE(manager().myBoard->activeSelf()) << "shown while the window goes";
    backend->run(0.6);
    EXPECT_FALSE(scene.lose->activeSelf());
    EXPECT_TRUE(scene.newGame->activeSelf());
    EXPECT_EQ(&board(), lost) << "no game started yet";
    EXPECT_FALSE(manager().myBoard->activeSelf()) << "the new-game window hides the board";
    backend->run(1.0);
    EXPECT_FLOAT_EQ(NewGameWindow::instnace->popup->alpha(), 1.0f);
    for (const auto& b : NewGameWindow::instnace->buttons)
        EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.0f);

    // Two players: the window's button starts the next game once it has gone.
    NewGameWindow::instnace->MenuBtns("TWOPLAYER");
    backend->run(0.5);
    const CheckerBoard* drawn = &board();
    board().EndGame(Role::Black);
    // The board is replaced after the fade and not within the call, unlike the win window's
    // NewGame, which has a new board ready on return.
    TowPlayersWindow::instance->Hide();
    EXPECT_EQ(&board(), drawn);
    backend->run(0.5);
    EXPECT_NE(&board(), drawn);
    EXPECT_FALSE(scene.twoPlayers->activeSelf());
    EXPECT_TRUE(manager().myBoard->activeSelf());
}

TEST_F(SessionManagerTest, TheThirdWinAsksForARatingAndNoOtherDoes) {
    enter("EASY");
    struct Step {
        int win;
        int ticketRequests;
        std::size_t launched;
    };
    // Requests and launches are running totals: the third win raises both from 0 to 1, and the
    // fourth leaves them at 1.
    const Step steps[] = {{1, 0, 0}, {2, 0, 0}, {3, 1, 1}, {4, 1, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.win);
        board().EndGame(Role::Black);
        EXPECT_EQ(prefs().getInt("winCounter"), s.win);
        // The request, then the launch, complete on later frames, after the window closed.
        WinController::instance->NewGame();
        backend->stepFrames(4);
        EXPECT_EQ(review().ticketRequests(), s.ticketRequests);
        EXPECT_EQ(review().launched().size(), s.launched);
        // Holds in every round: no ticket is left over, whether none was requested or the one
        // received has been used.
        EXPECT_FALSE(WinController::instance->reviewTicket.has_value());
    }
}

TEST_F(SessionManagerTest, AFailedRatingRequestIsNotRepeated) {
    // Starting from two, the first win in the loop is the third and makes the request that fails.
    // The next win must not try again, though the counter goes on to 4.
    prefs().setInt("winCounter", 2);
    review().setTicketOutcome(platform::ReviewError::NetworkError);
    enter("EASY");
    for (int win = 3; win <= 4; ++win) {
        board().EndGame(Role::Black);
        WinController::instance->NewGame();
        backend->stepFrames(4);
    }
    EXPECT_EQ(review().ticketRequests(), 1);
    EXPECT_TRUE(review().launched().empty());
    EXPECT_EQ(prefs().getInt("winCounter"), 4);
}

TEST_F(SessionManagerTest, TheDrawQuestionRestartsOnYesAndResumesOnNo) {
    enter("EASY");
    playFirstLegalTurn();
    ASSERT_TRUE(untilPersonToMove());
    // Taken on the person's turn, so that the moves offered after "No" can be compared with those
    // offered before the question.
    const int hintsBefore = static_cast<int>(board().legalsMoves().size());

    // No: the same game goes on, clock and hints back.
    board().SuggestDrawGame();
    EXPECT_TRUE(MsgBox::isShow);
    EXPECT_FALSE(board().isPlaying());
    auto* box = world().findComponent<MsgBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text(box->txtTile), "Draw Game?");
    EXPECT_EQ(text(box->txtTexMessage), "Do you want to start a new game?");
    const CheckerBoard* same = &board();
    box->onNoClick();
    EXPECT_FALSE(MsgBox::isShow);
    EXPECT_EQ(&board(), same);
    EXPECT_TRUE(board().isPlaying());
    EXPECT_TRUE(manager().isPlaying);
    EXPECT_EQ(static_cast<int>(board().legalsMoves().size()), hintsBefore);
    // isShow falls at the click, but the box itself stays until its closing has run, so it can be
    // looked for only now.
    backend->run(0.5);
    EXPECT_EQ(world().findComponent<MsgBox>(), nullptr) << "the box has gone";

    // Yes: a fresh game with the clock at 0; nothing recorded.
    manager().gameTime = 33;
    board().SuggestDrawGame();
    // Looked up again because the earlier box is gone and the second question has a box of its
    // own.
    world().findComponent<MsgBox>()->onYesClick();
    EXPECT_NE(&board(), same);
    EXPECT_EQ(manager().GameTime(), 0.0f);
    EXPECT_EQ(board().moveRed(), 0);
    // A restart by agreement is no win, so the 33 seconds must not become a best time.
    EXPECT_EQ(info().BestTimeEasy(), GameInfo::NO_BEST_TIME);
}

}  // namespace
