#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BoardPressFixture.h"
#include "platform/media/DrawList.h"
#include "platform/media/Picture.h"
#include "platform/objects/Transform.h"
#include "platform/view/ImageRenderer.h"

using Assets::Script::CheckersLogic;
using Assets::Script::Position;
using Assets::Script::Role;
using platform::Vec3;

namespace {

// How a played turn is shown: the slide of the moving piece, the shrinking of captured
// pieces, crowning, and what the board does with pauses, drawing order and presses while a
// turn is on its way.
class BoardPresentationTest : public BoardPressFixture {
protected:
    // Frames one step of a slide (and one shrink) lasts at the backend's 60 frames a second.
    static constexpr int kStepFrames =
        static_cast<int>(CheckerBoard::kStepSeconds / platform::HeadlessBackend::kFrame + 0.5f);

    // What one frame showed, read after it was stepped.
    struct Shot {
        std::int64_t frame = 0;
        // The moving view's local position and crown.
        Vec3 at;
        bool crowned = false;
        bool animating = false;
        Role turn = Role::NONE;
        int turnsPlayed = 0;
        std::size_t events = 0;
        int kingSounds = 0;
        // The watched views' local scale (x) and square.
        std::vector<float> scales;
        std::vector<Position> squares;
    };

    // Steps frames one at a time until the board is no longer showing a turn (for at most
    // `maxFrames`), writing down what each frame left behind. The first frame stepped is
    // the one that starts the turn (a press queued before, or the computer's answer).
    std::vector<Shot> film(const CheckerBoard& b, const Piece& mover,
                           const std::vector<Piece*>& watched = {}, int maxFrames = 300) {
        std::vector<Shot> shots;
        for (int i = 0; i < maxFrames; ++i) {
            backend->step();
            Shot s;
            s.frame = world().clock().frameCount();
            s.at = mover.transform().localPosition();
            s.crowned = mover.IsCrowned();
            s.animating = b.IsAnimating();
            s.turn = b.CurrentTurn();
            s.turnsPlayed = b.moveRed() + b.moveBlack();
            s.events = events.size();
            s.kingSounds = backend->audio().playCount("king");
            for (const Piece* p : watched) {
                s.scales.push_back(p->transform().localScale().x);
                s.squares.push_back(p->currentPosOnBoard);
            }
            shots.push_back(std::move(s));
            if (!b.IsAnimating()) break;
        }
        return shots;
    }

    // The frames in which voices of `clip` started, and their clock times, oldest first.
    std::vector<std::int64_t> soundFrames(std::string_view clip) {
        std::vector<std::int64_t> frames;
        for (const auto& v : backend->audio().voices())
            if (v.clip == clip) frames.push_back(v.startFrame);
        return frames;
    }
    std::vector<double> soundTimes(std::string_view clip) {
        std::vector<double> times;
        for (const auto& v : backend->audio().voices())
            if (v.clip == clip) times.push_back(v.startTime);
        return times;
    }

    Vec3 centre(const CheckerBoard& b, int x, int y) const {
        return b.ConvertToBoardPosition({static_cast<float>(x), static_cast<float>(y), 0});
    }

    static float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
    static bool near(Vec3 a, Vec3 b) { return distance(a, b) < 1e-5f; }
    // Whether `p` lies on the segment from `a` to `b`, ends excluded.
    static bool strictlyBetween(Vec3 a, Vec3 b, Vec3 p) {
        const Vec3 ab = b - a;
        const Vec3 ap = p - a;
        const float share = Vec3::dot(ap, ab) / Vec3::dot(ab, ab);
        return Vec3::cross(ab, ap).length() < 1e-4f && share > 1e-6f && share < 1 - 1e-6f;
    }

    // Index of the first shot in which the mover has left `from`, or shots.size().
    static std::size_t firstMoved(const std::vector<Shot>& shots, Vec3 from) {
        for (std::size_t i = 0; i < shots.size(); ++i)
            if (!near(shots[i].at, from)) return i;
        return shots.size();
    }
    // Index of the first shot from `begin` on in which the mover stands on `point`.
    static std::size_t firstAt(const std::vector<Shot>& shots, Vec3 point, std::size_t begin) {
        for (std::size_t i = begin; i < shots.size(); ++i)
            if (near(shots[i].at, point)) return i;
        return shots.size();
    }

    static platform::PictureRef picture(int width) {
        auto p = std::make_shared<platform::Picture>();
        p->width = width;
        p->height = 1;
        return p;
    }
    // Where `p` comes in the last frame's drawing, back to front; -1 when it is not drawn.
    int drawnAt(const platform::PictureRef& p) const {
        const auto& commands = backend->lastFrame().commands();
        for (std::size_t i = 0; i < commands.size(); ++i)
            if (commands[i].picture == p) return static_cast<int>(i);
        return -1;
    }

    static platform::ImageRenderer* crownRenderer(const Piece& p) {
        platform::SceneObject* icon = p.kingIcon.get();
        return icon != nullptr ? icon->component<platform::ImageRenderer>() : nullptr;
    }

    void endBoard() {
        boardObject->destroy();
        backend->step();
        backend->audio().clear();
        events.clear();
    }
};

TEST_F(BoardPresentationTest, ASimpleMoveSlidesOnceAndPassesTheTurnOnlyWhenItLands) {
    CheckerBoard& b = startBoard(GameModeType::TWOPLAYER);
    ASSERT_EQ(b.CurrentTurn(), Role::White);
    clickSquare(1, 5);
    Piece* mover = b.getPiece(1, 5);
    ASSERT_NE(mover, nullptr);
    const Vec3 start = mover->transform().localPosition();
    const Vec3 target = centre(b, 2, 4);
    events.clear();
    backend->audio().clear();

    backend->input().click(centreOf(2, 4));
    const std::vector<Shot> shots = film(b, *mover);
    const std::size_t s0 = firstMoved(shots, start);
    ASSERT_LT(s0, shots.size()) << "the piece never moved";
    RecordProperty("FramesFromDestinationPressToFirstMotion",
                   static_cast<int>(shots[s0].frame - shots.front().frame));

    // One step of 0.4 s: the slide's first frame plus 23 more, and the turn ends in the
    // frame the piece lands, not a frame before.
    const std::size_t last = shots.size() - 1;
    ASSERT_EQ(last, s0 + kStepFrames - 1);
    float gap = distance(start, target);
    for (std::size_t i = 0; i < last; ++i) {
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        EXPECT_TRUE(shots[i].animating);
        EXPECT_EQ(shots[i].turn, Role::White);
        EXPECT_EQ(shots[i].turnsPlayed, 0);
        EXPECT_EQ(shots[i].events, 0u);
        if (i < s0) continue;
        // Straight towards the target, closer every frame, not there yet.
        EXPECT_TRUE(strictlyBetween(start, target, shots[i].at));
        EXPECT_LT(distance(shots[i].at, target), gap);
        gap = distance(shots[i].at, target);
    }
    EXPECT_FLOAT_EQ(shots[last].at.x, target.x);
    EXPECT_FLOAT_EQ(shots[last].at.y, target.y);
    EXPECT_FLOAT_EQ(shots[last].at.z, 0);
    EXPECT_FALSE(shots[last].animating);
    EXPECT_EQ(b.CurrentTurn(), Role::Black);
    EXPECT_EQ(b.moveBlack(), 1);
    EXPECT_EQ(b.moveRed(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"score(12,12)", "moves(0,1)", "turn(1,0)"}));

    // One slide sound, with the first frame of motion; the destination press itself makes
    // no click, and nothing was captured or crowned.
    EXPECT_EQ(soundFrames("slide"), (std::vector<std::int64_t>{shots[s0].frame}));
    EXPECT_EQ(backend->audio().playCount("eat"), 0);
    EXPECT_EQ(backend->audio().playCount("king"), 0);
    EXPECT_EQ(backend->audio().playCount("click"), 0);
}

TEST_F(BoardPresentationTest, ATripleCaptureSlidesStepByStepWhileEachCapturedPieceShrinksInTurn) {
    // The red man zigzags (1,1) -> (3,3) -> (1,5) -> (3,7) over three white men.
    CheckerBoard& b = startBoard(GameModeType::EASY, true,
                                 storedGame({{{1, 1}, Role::Black},
                                             {{2, 2}, Role::White},
                                             {{2, 4}, Role::White},
                                             {{2, 6}, Role::White},
                                             {{7, 1}, Role::White}}));
    Piece* mover = b.getPiece(1, 1);
    const std::vector<Piece*> captured{b.getPiece(2, 2), b.getPiece(2, 4), b.getPiece(2, 6)};
    const std::vector<Position> capturedSquares{{2, 2}, {2, 4}, {2, 6}};
    ASSERT_NE(mover, nullptr);
    for (const Piece* p : captured) ASSERT_NE(p, nullptr);
    const Vec3 start = mover->transform().localPosition();
    const std::vector<Vec3> landing{centre(b, 3, 3), centre(b, 1, 5), centre(b, 3, 7)};
    clickSquare(1, 1);
    backend->audio().clear();

    backend->input().click(centreOf(3, 7));
    const std::vector<Shot> shots = film(b, *mover, captured);
    const std::size_t s0 = firstMoved(shots, start);
    ASSERT_LT(s0, shots.size()) << "the piece never moved";

    // Step j lands exactly 0.4 s after step j - 1 (counted from the frame before the
    // slide's first motion); the turn ends with the last landing.
    std::vector<std::size_t> land;
    for (std::size_t j = 0; j < landing.size(); ++j) {
        land.push_back(firstAt(shots, landing[j], j == 0 ? s0 : land.back() + 1));
        EXPECT_EQ(land[j], s0 + (j + 1) * kStepFrames - 1) << "landing " << j;
    }
    ASSERT_EQ(land.back(), shots.size() - 1);
    // In between, the piece is on the straight line between two landing squares.
    for (std::size_t j = 0; j < landing.size(); ++j) {
        const Vec3 from = j == 0 ? start : landing[j - 1];
        for (std::size_t i = j == 0 ? s0 : land[j - 1] + 1; i < land[j]; ++i)
            EXPECT_TRUE(strictlyBetween(from, landing[j], shots[i].at))
                << "step " << j << " frame " << i;
    }

    // A slide sound at the start of each step: the first with the first frame of motion,
    // each later one in the frame the step before lands, so steps two and three sound
    // exactly 0.4 s (24 frames) apart.
    const std::vector<std::int64_t> slide = soundFrames("slide");
    ASSERT_EQ(slide.size(), 3u);
    EXPECT_EQ(slide[0], shots[s0].frame);
    EXPECT_EQ(slide[1], shots[land[0]].frame);
    EXPECT_EQ(slide[2], shots[land[1]].frame);
    EXPECT_EQ(slide[2] - slide[1], kStepFrames);
    const std::vector<double> slideTimes = soundTimes("slide");
    EXPECT_NEAR(slideTimes[2] - slideTimes[1], CheckerBoard::kStepSeconds, 1e-6);

    // Each captured piece: untouched, then shrinking for 0.4 s with the capture sound at
    // its start, then parked at full size. They go one after another, each in step (to
    // within a frame) with the step that jumps it.
    const std::vector<std::int64_t> eat = soundFrames("eat");
    ASSERT_EQ(eat.size(), 3u);
    std::vector<std::size_t> gone;
    for (std::size_t k = 0; k < captured.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "captured piece " << k);
        std::size_t shrinking = shots.size();
        std::size_t parked = shots.size();
        for (std::size_t i = 0; i < shots.size(); ++i) {
            if (shrinking == shots.size() && shots[i].scales[k] < 1) shrinking = i;
            if (parked == shots.size() && shots[i].squares[k] == Piece::kParked) parked = i;
        }
        ASSERT_LT(shrinking, parked);
        ASSERT_LT(parked, shots.size());
        gone.push_back(parked);
        EXPECT_EQ(eat[k], shots[shrinking].frame) << "capture sound at the shrink's start";
        EXPECT_LE(std::llabs(eat[k] - slide[k]), 1) << "in step with its slide step";
        EXPECT_LE(std::abs(static_cast<int>(parked) - static_cast<int>(land[k])), 1)
            << "gone as the piece lands beyond it";
        if (k > 0) {
            EXPECT_LE(gone[k - 1], shrinking) << "one after another";
            EXPECT_EQ(parked - gone[k - 1], static_cast<std::size_t>(kStepFrames));
        }
        for (std::size_t i = 0; i < shrinking; ++i) {
            EXPECT_EQ(shots[i].scales[k], 1.0f) << "frame " << i;
            EXPECT_EQ(shots[i].squares[k], capturedSquares[k]) << "frame " << i;
        }
        for (std::size_t i = shrinking + 1; i < parked; ++i) {
            EXPECT_LT(shots[i].scales[k], shots[i - 1].scales[k]) << "frame " << i;
            EXPECT_GT(shots[i].scales[k], 0.0f) << "frame " << i;
        }
        for (std::size_t i = parked; i < shots.size(); ++i) {
            EXPECT_EQ(shots[i].squares[k], Piece::kParked) << "frame " << i;
            EXPECT_EQ(shots[i].scales[k], 1.0f) << "frame " << i;
        }
        EXPECT_EQ(captured[k]->transform().localScale(), (Vec3{1, 1, 1}));
        EXPECT_GT(captured[k]->transform().position().x, 90.0f) << "out of sight";
    }
    // Halfway through each step: the piece it jumps is shrinking, those jumped before are
    // gone, those still ahead untouched.
    for (std::size_t j = 0; j < landing.size(); ++j) {
        const Shot& mid = shots.at((j == 0 ? s0 : land[j - 1]) + kStepFrames / 2);
        for (std::size_t k = 0; k < captured.size(); ++k) {
            SCOPED_TRACE(::testing::Message() << "step " << j << ", captured piece " << k);
            if (k < j) {
                EXPECT_EQ(mid.squares[k], Piece::kParked);
            } else if (k == j) {
                EXPECT_GT(mid.scales[k], 0.0f);
                EXPECT_LT(mid.scales[k], 1.0f);
            } else {
                EXPECT_EQ(mid.scales[k], 1.0f);
                EXPECT_EQ(mid.squares[k], capturedSquares[k]);
            }
        }
    }
    EXPECT_EQ(mover->currentPosOnBoard, (Position{3, 7}));
    EXPECT_EQ(b.moveRed(), 1);
    EXPECT_EQ(b.CurrentTurn(), Role::White);
}

TEST_F(BoardPresentationTest, AKingEndingItsTurnWhereItTookAPieceStaysAndTheTakenViewGoes) {
    // A flying king goes round four white men, (7,5) -> (3,1) -> (0,4) -> (2,6) -> (5,3),
    // and ends on the square of the first one it took; a fifth white man keeps the game on.
    CheckerBoard& b = startBoard(GameModeType::EASY, true,
                                 storedGame({{{7, 5}, Role::KING_RED},
                                             {{5, 3}, Role::White},
                                             {{1, 3}, Role::White},
                                             {{1, 5}, Role::White},
                                             {{4, 4}, Role::White},
                                             {{7, 1}, Role::White}}));
    const std::vector<Position> loop{{3, 1}, {0, 4}, {2, 6}, {5, 3}};
    Assets::Script::Turn round;
    for (const Assets::Script::Turn& t : b.logic->GetLegalMoves(Role::Black)) {
        std::vector<Position> landings;
        for (const auto& step : t) landings.push_back(step.to);
        if (landings == loop) round = t;
    }
    ASSERT_FALSE(round.empty()) << "the rules offer the round trip";
    ASSERT_EQ(round.front().killedPieces, (Position{5, 3}));
    Piece* king = b.getPiece(7, 5);
    Piece* firstTaken = b.getPiece(5, 3);
    ASSERT_NE(king, nullptr);
    ASSERT_NE(firstTaken, nullptr);

    b.MakeSequenceMove(round);
    const std::vector<Shot> shots = film(b, *king, {firstTaken});
    ASSERT_FALSE(shots.back().animating) << "the slide ended";
    EXPECT_TRUE(near(king->transform().localPosition(), centre(b, 5, 3)));
    EXPECT_EQ(king->currentPosOnBoard, (Position{5, 3}));
    EXPECT_TRUE(king->IsCrowned());
    EXPECT_EQ(king->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(firstTaken->currentPosOnBoard, Piece::kParked);
    EXPECT_EQ(b.getPiece(5, 3), king);
    EXPECT_EQ(soundFrames("eat").size(), 4u);
    expectViewsMatchEngine(b);
    EXPECT_EQ(b.CurrentTurn(), Role::White);
}

TEST_F(BoardPresentationTest, AManReachingTheFarRowIsCrownedWhenItsSlideEndsAndAKingNeverAgain) {
    struct Case {
        const char* name;
        std::unique_ptr<CheckersLogic> (*position)();
        Position from;
        Position to;
        bool king;
    };
    const Case cases[] = {
        {"man ends a capture run on the far row",
         [] {
             return storedGame({{{3, 3}, Role::Black},
                                {{4, 4}, Role::White},
                                {{4, 6}, Role::White},
                                {{7, 1}, Role::White}});
         },
         {3, 3},
         {3, 7},
         false},
        {"man steps onto the far row",
         [] {
             return storedGame({{{2, 6}, Role::Black}, {{7, 1}, Role::White}});
         },
         {2, 6},
         {3, 7},
         false},
        {"king steps onto the far row",
         [] {
             return storedGame({{{2, 6}, Role::KING_RED}, {{7, 1}, Role::White}});
         },
         {2, 6},
         {3, 7},
         true},
        {"king captures",
         [] {
             return storedGame(
                 {{{2, 2}, Role::KING_RED}, {{3, 3}, Role::White}, {{7, 1}, Role::White}});
         },
         {2, 2},
         {4, 4},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckerBoard& b = startBoard(GameModeType::EASY, true, c.position());
        Piece* mover = b.getPiece(c.from.x, c.from.y);
        ASSERT_NE(mover, nullptr);
        // A stored king is crowned at set-up, silently.
        EXPECT_EQ(mover->IsCrowned(), c.king);
        EXPECT_EQ(backend->audio().playCount("king"), 0);

        clickSquare(c.from.x, c.from.y);
        backend->input().click(centreOf(c.to.x, c.to.y));
        const std::vector<Shot> shots = film(b, *mover);
        ASSERT_GE(shots.size(), 2u);
        const Shot& end = shots.back();
        ASSERT_FALSE(end.animating);
        for (std::size_t i = 0; i + 1 < shots.size(); ++i) {
            EXPECT_EQ(shots[i].crowned, c.king) << "frame " << i;
            EXPECT_EQ(shots[i].kingSounds, 0) << "frame " << i;
        }
        // Crowned in the very frame it lands, with the king sound then, a man only.
        EXPECT_TRUE(near(end.at, centre(b, c.to.x, c.to.y)));
        EXPECT_TRUE(end.crowned);
        EXPECT_EQ(b.logic->PieceAt(c.to.x, c.to.y), Role::KING_RED);
        EXPECT_EQ(soundFrames("king"),
                  c.king ? std::vector<std::int64_t>{} : std::vector<std::int64_t>{end.frame});
        backend->stepFrames(5);
        EXPECT_TRUE(mover->IsCrowned());
        EXPECT_EQ(backend->audio().playCount("king"), c.king ? 0 : 1);
        endBoard();
    }
}

TEST_F(BoardPresentationTest, TheComputersManReachingItsFarRowIsCrownedWhenItsSlideEnds) {
    // Whatever the computer picks, its only man steps onto row 0.
    CheckerBoard& b = startBoard(GameModeType::EASY, true,
                                 storedGame({{{7, 3}, Role::Black}, {{1, 1}, Role::White}}));
    clickSquare(7, 3);
    clickSquare(6, 4);
    ASSERT_TRUE(untilTurnShown(b));
    ASSERT_EQ(b.CurrentTurn(), Role::White);
    Piece* mover = b.getPiece(1, 1);
    ASSERT_NE(mover, nullptr);
    ASSERT_FALSE(mover->IsCrowned());
    ASSERT_TRUE(backend->runUntil([&b] { return b.aiHandOff() != nullptr; }, 1.0));
    ASSERT_TRUE(waitForWorker(*b.aiHandOff()));
    backend->audio().clear();

    const Vec3 start = mover->transform().localPosition();
    const std::vector<Shot> shots = film(b, *mover);
    ASSERT_GE(shots.size(), 2u);
    const std::size_t s0 = firstMoved(shots, start);
    ASSERT_LT(s0, shots.size());
    RecordProperty("FramesFromAnswerPickUpToFirstMotion",
                   static_cast<int>(shots[s0].frame - shots.front().frame));
    const Shot& end = shots.back();
    ASSERT_FALSE(end.animating);
    EXPECT_EQ(shots.size() - 1, s0 + kStepFrames - 1);
    for (std::size_t i = 0; i + 1 < shots.size(); ++i) {
        EXPECT_FALSE(shots[i].crowned) << "frame " << i;
        EXPECT_EQ(shots[i].kingSounds, 0) << "frame " << i;
    }
    EXPECT_TRUE(end.crowned);
    EXPECT_EQ(mover->currentPosOnBoard.y, 0);
    EXPECT_EQ(b.logic->PieceAt(mover->currentPosOnBoard.x, 0), Role::KING_BLACK);
    EXPECT_EQ(soundFrames("king"), (std::vector<std::int64_t>{end.frame}));
    EXPECT_EQ(soundFrames("slide"), (std::vector<std::int64_t>{shots[s0].frame}));
    EXPECT_EQ(b.CurrentTurn(), Role::Black);
}

TEST_F(BoardPresentationTest, APausedSlideStandsStillWhileACaptureUnderWayShrinksOn) {
    CheckerBoard& b = startBoard(
        GameModeType::EASY, true,
        storedGame({{{2, 2}, Role::Black}, {{3, 3}, Role::White}, {{7, 5}, Role::White}}));
    Piece* mover = b.getPiece(2, 2);
    Piece* victim = b.getPiece(3, 3);
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(victim, nullptr);
    const Vec3 start = mover->transform().localPosition();
    const Vec3 target = centre(b, 4, 4);
    clickSquare(2, 2);
    events.clear();
    backend->audio().clear();
    backend->input().click(centreOf(4, 4));
    ASSERT_TRUE(
        backend->runUntil([&] { return !near(mover->transform().localPosition(), start); }, 1.0));
    // Ten frames into the 24-frame slide.
    constexpr int kBefore = 10;
    backend->stepFrames(kBefore - 1);
    b.pauseGame();
    const Vec3 held = mover->transform().localPosition();
    const float scaleAtPause = victim->transform().localScale().x;
    ASSERT_TRUE(strictlyBetween(start, target, held));
    ASSERT_GT(scaleAtPause, 0.0f);
    ASSERT_LT(scaleAtPause, 1.0f);

    float smallest = scaleAtPause;
    for (int i = 0; i < 60; ++i) {
        backend->step();
        SCOPED_TRACE(::testing::Message() << "paused frame " << i);
        EXPECT_EQ(mover->transform().localPosition(), held);
        EXPECT_TRUE(b.IsAnimating());
        EXPECT_EQ(b.CurrentTurn(), Role::Black);
        EXPECT_EQ(b.moveRed(), 0);
        EXPECT_TRUE(events.empty());
        if (victim->currentPosOnBoard != Piece::kParked)
            smallest = std::min(smallest, victim->transform().localScale().x);
    }
    // The capture runs on the normal clock: it shrank on and finished during the pause.
    EXPECT_LT(smallest, scaleAtPause);
    EXPECT_EQ(victim->currentPosOnBoard, Piece::kParked);
    EXPECT_EQ(victim->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(backend->audio().playCount("eat"), 1);

    // Resumed, the slide goes on from where it stood and takes what was left of its 0.4 s.
    b.unpauseGame();
    float gap = distance(held, target);
    for (int i = 0; i < kStepFrames - kBefore - 1; ++i) {
        backend->step();
        SCOPED_TRACE(::testing::Message() << "resumed frame " << i);
        ASSERT_TRUE(b.IsAnimating());
        const Vec3 at = mover->transform().localPosition();
        EXPECT_TRUE(strictlyBetween(held, target, at));
        EXPECT_LT(distance(at, target), gap);
        gap = distance(at, target);
    }
    backend->step();
    EXPECT_FALSE(b.IsAnimating());
    EXPECT_TRUE(near(mover->transform().localPosition(), target));
    EXPECT_EQ(b.CurrentTurn(), Role::White);
    EXPECT_EQ(b.moveRed(), 1);
    EXPECT_EQ(events.at(1), "moves(1,0)");
    // The same slide carried on: no second start.
    EXPECT_EQ(backend->audio().playCount("slide"), 1);
}

TEST_F(BoardPresentationTest, AMovingPieceAndItsCrownAreDrawnOverTheRestingPieces) {
    CheckerBoard& b = startBoard(
        GameModeType::EASY, true,
        storedGame({{{2, 2}, Role::KING_RED}, {{3, 3}, Role::White}, {{7, 5}, Role::White}}));
    Piece* mover = b.getPiece(2, 2);
    Piece* passed = b.getPiece(3, 3);
    Piece* resting = b.getPiece(7, 5);
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(passed, nullptr);
    ASSERT_NE(resting, nullptr);
    platform::ImageRenderer* crown = crownRenderer(*mover);
    ASSERT_NE(crown, nullptr);
    ASSERT_TRUE(mover->IsCrowned());
    // Pictures of their own, to find each view in the draw list.
    const platform::PictureRef moverPicture = picture(11);
    const platform::PictureRef crownPicture = picture(12);
    const platform::PictureRef passedPicture = picture(13);
    const platform::PictureRef restingPicture = picture(14);
    mover->Renderer()->setPicture(moverPicture);
    crown->setPicture(crownPicture);
    passed->Renderer()->setPicture(passedPicture);
    resting->Renderer()->setPicture(restingPicture);

    // At rest the red king, made first, is drawn under the white pieces.
    backend->redraw();
    EXPECT_EQ(mover->DrawingOrder(), Piece::kRestingOrder);
    ASSERT_GE(drawnAt(moverPicture), 0);
    EXPECT_LT(drawnAt(moverPicture), drawnAt(passedPicture));
    EXPECT_LT(drawnAt(moverPicture), drawnAt(restingPicture));
    EXPECT_LT(drawnAt(moverPicture), drawnAt(crownPicture));

    clickSquare(2, 2);
    backend->input().click(centreOf(4, 4));
    int framesOverPassed = 0;
    for (int i = 0; i < 60 && (i == 0 || b.IsAnimating()); ++i) {
        backend->step();
        if (!b.IsAnimating()) break;
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        EXPECT_EQ(mover->DrawingOrder(), Piece::kMovingOrder);
        EXPECT_EQ(crown->drawingOrder(), Piece::kMovingOrder);
        const int m = drawnAt(moverPicture);
        ASSERT_GE(m, 0);
        EXPECT_LT(drawnAt(restingPicture), m);
        EXPECT_GT(drawnAt(crownPicture), m) << "the crown stays on its piece";
        if (drawnAt(passedPicture) >= 0) {
            EXPECT_LT(drawnAt(passedPicture), m);
            ++framesOverPassed;
        }
    }
    EXPECT_GT(framesOverPassed, 0) << "the captured piece was drawn while being passed";

    // Landed: back among the resting pieces, crown included.
    ASSERT_FALSE(b.IsAnimating());
    EXPECT_EQ(mover->DrawingOrder(), Piece::kRestingOrder);
    EXPECT_EQ(crown->drawingOrder(), Piece::kRestingOrder);
    EXPECT_LT(drawnAt(moverPicture), drawnAt(restingPicture));
    EXPECT_LT(drawnAt(moverPicture), drawnAt(crownPicture));
}

TEST_F(BoardPresentationTest, PressesDuringASlideAreNotJudgedAndInputReopensAfterIt) {
    CheckerBoard& b = startBoard(GameModeType::TWOPLAYER);
    clickSquare(1, 5);
    press(centreOf(2, 4));
    release();
    ASSERT_TRUE(b.IsAnimating());
    backend->audio().clear();

    struct Case {
        const char* what;
        Position at;
    };
    // Four presses of two frames each fit well inside the 24-frame slide.
    for (const Case& c :
         {Case{"a piece of the side to move next", {2, 2}},
          Case{"the other destination of the turn being shown", {0, 4}},
          Case{"another piece of the side being shown", {3, 5}}, Case{"an empty square", {4, 4}}}) {
        SCOPED_TRACE(c.what);
        press(centreOf(c.at.x, c.at.y));
        ASSERT_TRUE(b.IsAnimating());
        EXPECT_EQ(b.moveFrom(), (Position{1, 5})) << "the shown turn's selection is kept";
        EXPECT_TRUE(b.errorsHintObject().empty());
        EXPECT_EQ(countLook(b, Look::Selected) + countLook(b, Look::CanMove) +
                      countLook(b, Look::MovePath) + countLook(b, Look::Error),
                  0);
        release();
    }
    EXPECT_EQ(backend->audio().playCount("click"), 0);
    EXPECT_EQ(backend->audio().playCount("error"), 0);
    // Only the shown turn was played.
    EXPECT_EQ(b.logic->histories.size(), 1u);
    EXPECT_EQ(b.logic->PieceAt(0, 4), Role::NONE);
    EXPECT_EQ(b.logic->PieceAt(2, 4), Role::White);

    ASSERT_TRUE(untilTurnShown(b));
    ASSERT_EQ(b.CurrentTurn(), Role::Black);
    EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));
    clickSquare(2, 2);
    EXPECT_EQ(b.moveFrom(), (Position{2, 2}));
    EXPECT_EQ(look(b, 2, 2), Look::Selected);
    EXPECT_EQ(backend->audio().playCount("click"), 1);
}

TEST_F(BoardPresentationTest, AFingerPressesLikeTheMouseAndATouchOffTheBoardIsIgnored) {
    CheckerBoard& b = startBoard(GameModeType::EASY);
    ASSERT_EQ(b.CurrentTurn(), Role::Black);
    platform::ScriptedInput& input = backend->input();

    // A finger that comes down on a movable piece selects it.
    input.pressFinger(0, centreOf(2, 2));
    backend->step();
    EXPECT_EQ(b.moveFrom(), (Position{2, 2}));
    EXPECT_EQ(look(b, 2, 2), Look::Selected);
    EXPECT_EQ(look(b, 3, 3), Look::Selected);
    EXPECT_EQ(gameStartedCount, 1);
    EXPECT_EQ(backend->audio().playCount("click"), 1);
    input.releaseFinger(0);
    backend->step();
    EXPECT_EQ(b.moveFrom(), (Position{2, 2}));

    // A wrong press shows the error marker for as long as that finger stays down.
    input.pressFinger(1, centreOf(4, 4));
    backend->step();
    EXPECT_EQ(look(b, 4, 4), Look::Error);
    EXPECT_EQ(b.moveFrom(), (Position{-1, -1}));
    EXPECT_EQ(backend->audio().playCount("error"), 1);
    backend->stepFrames(10);
    EXPECT_EQ(look(b, 4, 4), Look::Error);
    input.releaseFinger(1);
    backend->step();
    EXPECT_EQ(look(b, 4, 4), Look::Hidden);
    EXPECT_TRUE(b.errorsHintObject().empty());

    // A touch that hits nothing (beyond the board's hit area) is no press at all.
    backend->tap(centreOf(2, 2));
    backend->stepFrames(2);
    ASSERT_EQ(b.moveFrom(), (Position{2, 2}));
    backend->audio().clear();
    backend->tap(screenOf({4.75f, 0.5f}));
    backend->stepFrames(2);
    EXPECT_EQ(b.moveFrom(), (Position{2, 2}));
    EXPECT_EQ(backend->audio().playCount("click"), 0);
    EXPECT_EQ(backend->audio().playCount("error"), 0);
    EXPECT_EQ(look(b, 2, 2), Look::Selected);

    // A tap on the destination plays the turn.
    Piece* mover = b.getPiece(2, 2);
    ASSERT_NE(mover, nullptr);
    const Vec3 start = mover->transform().localPosition();
    backend->tap(centreOf(3, 3));
    const std::vector<Shot> shots = film(b, *mover);
    const std::size_t s0 = firstMoved(shots, start);
    ASSERT_LT(s0, shots.size());
    RecordProperty("FramesFromDestinationTapToFirstMotion",
                   static_cast<int>(shots[s0].frame - shots.front().frame));
    EXPECT_TRUE(near(shots.back().at, centre(b, 3, 3)));
    EXPECT_EQ(b.logic->PieceAt(3, 3), Role::Black);
    EXPECT_EQ(soundFrames("slide"), (std::vector<std::int64_t>{shots[s0].frame}));
}

}  // namespace
