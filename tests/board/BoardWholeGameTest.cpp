#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BoardPressFixture.h"
#include "board/Hint.h"
#include "platform/core/FrameClock.h"
#include "platform/objects/Transform.h"
#include "platform/view/HitArea2D.h"

using Assets::Script::CheckersLogic;
using Assets::Script::Position;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::Turn;

namespace {

// One whole game: who plays, on which board, and which side the person chose.
struct GameCase {
    GameModeType mode;
    int size;
    // Black: the person opens ("First"); White: the computer opens ("Second").
    Role playAs;
};

const char* modeName(GameModeType mode) {
    switch (mode) {
        case GameModeType::EASY:
            return "EASY";
        case GameModeType::MEDIUM:
            return "MEDIUM";
        case GameModeType::HARD:
            return "HARD";
        case GameModeType::EXPERT:
            return "EXPERT";
        case GameModeType::TWOPLAYER:
            return "TWOPLAYER";
        case GameModeType::MASTER:
            return "MASTER";
    }
    return "?";
}

const char* sideName(Role side) {
    return side == Role::White ? "White" : side == Role::Black ? "Black" : "none";
}

std::string caseName(const ::testing::TestParamInfo<GameCase>& info) {
    const GameCase& c = info.param;
    std::string name =
        std::string(modeName(c.mode)) + "_" + std::to_string(c.size) + "x" + std::to_string(c.size);
    if (c.mode != GameModeType::TWOPLAYER) name += c.playAs == Role::Black ? "_First" : "_Second";
    return name;
}

// What the timing wrapper around the worker's search has seen. Written on the workers,
// read on the test thread, so every field is atomic.
struct AnswerTimes {
    std::atomic<long long> worstNanos{0};
    std::atomic<int> answers{0};
};

// A game pressed square by square through the real input path (screen point, main camera,
// the board's own hit area, board-local point, square) on an n x n board, each turn start
// checked against an engine replayed beside the board.
class BoardWholeGameTest : public BoardPressFixture,
                           public ::testing::WithParamInterface<GameCase> {
protected:
    // Games that have not ended after this many turns fail.
    static constexpr int kTurnCap = 400;

    // The board's agent sets the process-wide search depth; later tests start from the old.
    ~BoardWholeGameTest() override {
        Assets::Script::SearchDepthLimit::shared()->store(previousDepth);
    }

    CheckerBoard& startGame(const GameCase& c) {
        n = c.size;
        vsComputer = c.mode != GameModeType::TWOPLAYER;
        // One square and a margin of one square around the grid on an 800 x 800 screen.
        camera->setOrthographicSize(static_cast<float>(n) / 2 + 1);
        CheckerBoard& b = makeBoard(n);
        b.GameStarted = [this] { ++gameStartedCount; };
        b.StoreSnapshot = [this](const CheckersLogic& snapshot, int r, int k) {
            note("snapshot", r, k);
            lastSnapshot = std::make_unique<CheckersLogic>(snapshot.Clone());
        };
        // The hit area is wider than the grid, as in the game screen.
        boardObject->component<platform::HitArea2D>()->setSize(
            {static_cast<float>(n) + 1, static_cast<float>(n) + 1});
        // The board's own entry point, timed. Master counts a few positions rather than
        // thinking half a second a turn, which would make these games slow.
        b.AiThreadStart = [times = this->times](std::shared_ptr<AiHandOff> block) {
            if (block->agent.aiLevel == Assets::Script::MinimaxAgents::kMasterLevel)
                block->agent.masterLimits = {.timeMs = 0, .maxNodes = 20'000};
            const auto began = std::chrono::steady_clock::now();
            block->calculateNextMoveAi();
            const long long took = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now() - began)
                                       .count();
            long long worst = times->worstNanos.load();
            while (took > worst && !times->worstNanos.compare_exchange_weak(worst, took)) {
            }
            times->answers.fetch_add(1, std::memory_order_release);
        };
        b.Set(c.mode, RuleSet{}, c.playAs, nullptr, 0, 0);
        replay = std::make_unique<CheckersLogic>(n, RuleSet{});
        toMove = vsComputer && c.playAs == Role::Black ? Role::Black : Role::White;
        turnStartedAt = world().clock().time();
        b.GenerateBoard();
        return b;
    }

    platform::Vec2 centreOn(int x, int y) {
        const float half = static_cast<float>(n) / 2;
        return screenOf({static_cast<float>(x) - half + 0.5f, static_cast<float>(y) - half + 0.5f});
    }
    void click(Position at) {
        press(centreOn(at.x, at.y));
        release();
    }

    bool computersTurn() const { return vsComputer && toMove == Role::White; }

    int shownMarkers(const CheckerBoard& b) const {
        int shown = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) shown += look(b, x, y) != Look::Hidden ? 1 : 0;
        return shown;
    }

    // The engine of the board holds exactly the replayed position.
    void expectEngineIsTheReplay(const CheckerBoard& b) const {
        ASSERT_EQ(b.logic->BoardSize(), n);
        int red = 0;
        int black = 0;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const Role r = replay->PieceAt(x, y);
                EXPECT_EQ(b.logic->PieceAt(x, y), r) << x << "," << y;
                red += Assets::Script::SideOf(r) == Role::Black ? 1 : 0;
                black += Assets::Script::SideOf(r) == Role::White ? 1 : 0;
            }
        }
        EXPECT_EQ(b.logic->redCount, red);
        EXPECT_EQ(b.logic->blackCount, black);
        EXPECT_EQ(b.logic->histories.size(), static_cast<std::size_t>(turnsPlayed));
    }

    // Every piece of the engine has one view of its colour on its square, crowned exactly
    // when it is a king (the shared check), and beyond that: no two views share a square,
    // and every view, parked or not, is at rest at full size on its square's centre.
    void expectViewsMatchEngineAtRest(const CheckerBoard& b) const {
        const std::size_t perSide = static_cast<std::size_t>((n / 2) * (n / 2 - 1));
        ASSERT_EQ(b.redPieces().size(), perSide);
        ASSERT_EQ(b.blackPieces().size(), perSide);
        expectViewsMatchEngine(b);
        const float half = static_cast<float>(n) / 2;
        std::set<std::pair<int, int>> taken;
        for (const auto* views : {&b.redPieces(), &b.blackPieces()}) {
            for (const Piece* p : *views) {
                const Position at = p->currentPosOnBoard;
                const platform::Vec3 local = p->transform().localPosition();
                EXPECT_NEAR(local.x, static_cast<float>(at.x) - half + 0.5f, 1e-4);
                EXPECT_NEAR(local.y, static_cast<float>(at.y) - half + 0.5f, 1e-4);
                EXPECT_FLOAT_EQ(p->transform().localScale().x, 1);
                if (at == Piece::kParked) continue;
                EXPECT_TRUE(taken.insert({at.x, at.y}).second)
                    << "two views on " << at.x << "," << at.y;
                EXPECT_EQ(p->DrawingOrder(), Piece::kRestingOrder);
            }
        }
    }

    // The start of a turn: the events since the last one, in order and with the board's
    // values; the counters; the views; the markers. Returns the winner, if any.
    Role checkTurnStart(const CheckerBoard& b) {
        SCOPED_TRACE(::testing::Message()
                     << "turn " << turnsPlayed << ", " << sideName(toMove) << " to move");
        EXPECT_EQ(b.CurrentTurn(), toMove);
        EXPECT_EQ(b.moveRed(), redTurns);
        EXPECT_EQ(b.moveBlack(), blackTurns);
        expectEngineIsTheReplay(b);
        expectViewsMatchEngineAtRest(b);

        std::vector<std::string> expected;
        auto add = [&expected](const char* what, int x, int y) {
            expected.push_back(std::string(what) + "(" + std::to_string(x) + "," +
                               std::to_string(y) + ")");
        };
        add("score", replay->redCount, replay->blackCount);
        add("moves", redTurns, blackTurns);
        const Role winner = replay->CheckEndGameGetWinner(toMove);
        if (winner != Role::NONE) {
            // The side to move lost: it has no piece or no turn left.
            EXPECT_EQ(winner, Assets::Script::Opponent(toMove));
            const int left = toMove == Role::Black ? replay->redCount : replay->blackCount;
            EXPECT_TRUE(left == 0 || replay->GetLegalMoves(toMove).empty());
            add("end", static_cast<int>(winner), 0);
            EXPECT_EQ(shownMarkers(b), 0);
            EXPECT_FALSE(b.CanUndo());
        } else if (computersTurn()) {
            add("turn", 0, 1);
            EXPECT_EQ(shownMarkers(b), 0) << "no markers on the computer's turn";
            EXPECT_FALSE(b.CanUndo());
        } else {
            add("turn", 1, 0);
            if (vsComputer) {
                add("snapshot", redTurns, blackTurns);
                EXPECT_NE(lastSnapshot, nullptr);
                if (lastSnapshot != nullptr) {
                    for (int y = 0; y < n; ++y)
                        for (int x = 0; x < n; ++x)
                            EXPECT_EQ(lastSnapshot->PieceAt(x, y), replay->PieceAt(x, y))
                                << "snapshot " << x << "," << y;
                }
            }
            EXPECT_TRUE(b.CanUndo());
            EXPECT_EQ(b.legalsMoves(), replay->GetLegalMoves(toMove));
            // The can-move markers, exactly on the pieces that have a turn.
            std::set<std::pair<int, int>> movable;
            for (const Turn& t : b.legalsMoves())
                movable.insert({t.front().from.x, t.front().from.y});
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    EXPECT_EQ(look(b, x, y), movable.count({x, y}) ? Look::CanMove : Look::Hidden)
                        << x << "," << y;
        }
        EXPECT_EQ(events, expected);
        events.clear();
        lastSnapshot.reset();
        return winner;
    }

    // The person's turn: a turn chosen by the person's policy, pressed as its piece's square
    // and then its final square.
    void playPersonTurn(CheckerBoard& b) {
        // Turns are told apart by start and final square only; the board plays the first
        // legal turn with both.
        std::vector<std::pair<Position, Position>> choices;
        for (const Turn& t : b.legalsMoves()) {
            const std::pair<Position, Position> ends{t.front().from, t.back().to};
            if (std::find(choices.begin(), choices.end(), ends) == choices.end())
                choices.push_back(ends);
        }
        ASSERT_FALSE(choices.empty());
        const auto [from, to] =
            choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(person)];
        const Turn expected = *std::find_if(
            b.legalsMoves().begin(), b.legalsMoves().end(),
            [&](const Turn& t) { return t.front().from == from && t.back().to == to; });

        EXPECT_EQ(gameStartedCount, anySelection ? 1 : 0);
        click(from);
        anySelection = true;
        EXPECT_EQ(gameStartedCount, 1) << "raised once, at the first selection";
        ASSERT_EQ(b.moveFrom(), from);
        EXPECT_EQ(look(b, from.x, from.y), Look::Selected);
        EXPECT_EQ(look(b, to.x, to.y), Look::Selected);
        EXPECT_FALSE(b.IsAnimating());

        press(centreOn(to.x, to.y));
        // The engine has the turn at once; the views follow.
        EXPECT_TRUE(b.IsAnimating());
        ASSERT_EQ(b.logic->histories.size(), static_cast<std::size_t>(turnsPlayed + 1));
        EXPECT_EQ(b.logic->histories.back().from, from);
        EXPECT_EQ(b.logic->histories.back().to, to);
        release();
        replay->MakeMoveSeq(expected);
    }

    // The computer's turn: its delay in game time, no markers meanwhile, its answer legal
    // and played as given.
    void playComputerTurn(CheckerBoard& b) {
        int markersWhileWaiting = 0;
        ASSERT_TRUE(backend->runUntil(
            [&] {
                markersWhileWaiting += shownMarkers(b);
                return b.aiHandOff() != nullptr;
            },
            1.0));
        EXPECT_EQ(markersWhileWaiting, 0);
        const double waited = world().clock().time() - turnStartedAt;
        EXPECT_GE(waited, CheckerBoard::kAiDelay - 1e-4);
        EXPECT_LT(waited, CheckerBoard::kAiDelay + platform::HeadlessBackend::kFrame + 1e-4);
        const std::shared_ptr<AiHandOff> block = b.aiHandOff();
        ASSERT_TRUE(waitForWorker(*block));
        ++computerTurns;
        const Turn answer = block->AiMoves;
        const std::vector<Turn> legal = replay->GetLegalMoves(Role::White);
        ASSERT_NE(std::find(legal.begin(), legal.end(), answer), legal.end())
            << "the computer's answer is one of its legal turns";
        backend->step();
        EXPECT_EQ(b.aiHandOff(), nullptr);
        EXPECT_TRUE(b.IsAnimating());
        replay->MakeMoveSeq(answer);
    }

    // Plays the board's game to its end; fails past kTurnCap turns.
    void playToEnd(CheckerBoard& b) {
        for (;;) {
            winner = checkTurnStart(b);
            if (::testing::Test::HasFailure()) return;
            if (winner != Role::NONE) return;
            ASSERT_LT(turnsPlayed, kTurnCap) << "the game did not end";
            if (computersTurn())
                playComputerTurn(b);
            else
                playPersonTurn(b);
            if (::testing::Test::HasFatalFailure()) return;
            // Nothing is reported while the turn is shown; then the next turn starts.
            ASSERT_TRUE(events.empty()) << events.front();
            ASSERT_TRUE(backend->runUntil([this] { return !events.empty(); },
                                          CheckerBoard::kStepSeconds * 40));
            EXPECT_FALSE(b.IsAnimating());
            turnStartedAt = world().clock().time();
            ++turnsPlayed;
            (toMove == Role::Black ? redTurns : blackTurns) += 1;
            toMove = Assets::Script::Opponent(toMove);
        }
    }

    // The worst time the computer took for one answer, once every answer has been timed.
    double worstAnswerMs() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (times->answers.load(std::memory_order_acquire) < computerTurns &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return static_cast<double>(times->worstNanos.load()) / 1e6;
    }

    int n = 8;
    bool vsComputer = true;
    std::unique_ptr<CheckersLogic> replay;
    std::unique_ptr<CheckersLogic> lastSnapshot;
    Role toMove = Role::Black;
    Role winner = Role::NONE;
    int turnsPlayed = 0;
    int redTurns = 0;
    int blackTurns = 0;
    int computerTurns = 0;
    bool anySelection = false;
    double turnStartedAt = 0;
    // The person's policy: a random choice among the distinct (start, final square) pairs,
    // from a fixed seed, so every game is the same on every run and ends well within the cap.
    std::mt19937 person{20240611};
    std::shared_ptr<AnswerTimes> times = std::make_shared<AnswerTimes>();
    int previousDepth = Assets::Script::SearchDepthLimit::shared()->load();
};

TEST_P(BoardWholeGameTest, EveryTurnPressedToTheEndAgreesWithTheEngineAtItsStart) {
    const GameCase& c = GetParam();
    CheckerBoard& board = startGame(c);
    playToEnd(board);
    if (HasFailure()) return;

    // Over: nothing more is reported, no computer turn begins, no marker shows.
    backend->run(1.0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(board.aiHandOff(), nullptr);
    EXPECT_EQ(shownMarkers(board), 0);
    EXPECT_EQ(board.moveRed() + board.moveBlack(), turnsPlayed);

    if (vsComputer) {
        std::printf(
            "[ figures  ] %s %dx%d, %s first: %d answers, worst %.3f ms, %d turns, winner %s\n",
            modeName(c.mode), n, n, c.playAs == Role::Black ? "person" : "computer", computerTurns,
            worstAnswerMs(), turnsPlayed, sideName(winner));
        EXPECT_EQ(computerTurns, board.moveBlack());
        // Even on a small count of positions Master does not lose to random play.
        if (c.mode == GameModeType::MASTER) {
            EXPECT_EQ(winner, Role::White);
        }
    } else {
        std::printf("[ figures  ] %s %dx%d: %d turns, winner %s\n", modeName(c.mode), n, n,
                    turnsPlayed, sideName(winner));
    }
}

std::vector<GameCase> allGames() {
    std::vector<GameCase> games;
    for (const int size : {6, 8, 10}) {
        for (const GameModeType level :
             {GameModeType::EASY, GameModeType::MEDIUM, GameModeType::HARD, GameModeType::EXPERT})
            for (const Role playAs : {Role::Black, Role::White})
                games.push_back({level, size, playAs});
        games.push_back({GameModeType::TWOPLAYER, size, Role::Black});
    }
    games.push_back({GameModeType::MASTER, 8, Role::Black});
    games.push_back({GameModeType::MASTER, 10, Role::White});
    return games;
}

INSTANTIATE_TEST_SUITE_P(Games, BoardWholeGameTest, ::testing::ValuesIn(allGames()), caseName);

}  // namespace
