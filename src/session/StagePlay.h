#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/Translation.h"
#include "persistence/GameTypes.h"
#include "persistence/StageCatalogue.h"
#include "platform/core/Handle.h"
#include "platform/objects/Component.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "session/StageRun.h"

namespace platform {
class FadeGroup;
class SceneObject;
class UiLabel;
class World;
}  // namespace platform
class GameController;
class GameManager;

// A stage of the catalogue played on the game screen: the stage's position on a board of its
// size under its rules, its goal in one line above the board, the computer of its level
// replying (in a shot, the solution's own replies), and at the end the stage window: the stars
// earned with "Next stage" and "Stage list", or "Try again". A reached goal goes to the stage
// store at once (the better stars, done, the best time; the next stage unlocks). While a stage
// is played the session manager keeps no snapshot and writes neither the level's saved game
// nor the game file: the stage is a game of its own, outside the level's game.
class StagePlay : public platform::Component {
public:
    // The window's texts.
    static constexpr const char* kReachedTitle = checkers::trMark("Stage complete!");
    static constexpr const char* kFailedTitle = checkers::trMark("Not this time");
    static constexpr const char* kComputerWon = checkers::trMark("The computer won the game.");
    static constexpr const char* kNotTheShot = checkers::trMark("That was not the winning shot.");
    static constexpr const char* kLastStage =
        checkers::trMark("The last stage of the level is done!");

    // The application controller (the level shown, the way to the stage screen) and the
    // session manager whose board the stage is played on; set by the scene, never null.
    GameController* app = nullptr;
    platform::Handle<GameManager> manager;
    // The goal line above the board: its panel (shown while a stage is played) and its text.
    platform::Handle<platform::SceneObject> goalPanel;
    platform::Handle<platform::UiLabel> goalText;
    // The stage window: its object, its content, the title, the stage and its goal, the
    // filled stars (first to third), the time and turns, the reason of a failed attempt,
    // and its buttons.
    platform::Handle<platform::SceneObject> window;
    platform::Handle<platform::FadeGroup> popup;
    platform::Handle<platform::UiLabel> titleText;
    platform::Handle<platform::UiLabel> stageText;
    std::array<platform::Handle<platform::SceneObject>, 3> stars;
    platform::Handle<platform::UiLabel> timeText;
    platform::Handle<platform::UiLabel> turnsText;
    platform::Handle<platform::UiLabel> reasonText;
    platform::Handle<platform::SceneObject> nextButton;
    platform::Handle<platform::SceneObject> againButton;
    platform::Handle<platform::SceneObject> listButton;

    // The catalogue of the asset folder of `world`, read once for that folder; null (the
    // reason logged once) when it cannot be read.
    static const StageCatalogue* Catalogue(platform::World& world);
    // Forgets the catalogue read, so the next call reads the file again.
    static void ForgetCatalogue();

    // Plays stage `number` of `level` on a new board; false (logged, nothing changed) when
    // the catalogue has no such stage.
    bool begin(GameModeType level, int number);
    // The stage is over for good: a game of the level replaces it.
    void stop();
    // A stage is being played (also while its window is open).
    bool running() const { return run_ != nullptr; }
    // The attempt under way; null while no stage is played.
    const StageRun* run() const { return run_.get(); }
    // The stage window is open: the attempt ended.
    bool ended() const { return outcome_ != StageRun::Verdict::Going; }
    // The stars of the last reached goal (0 before one).
    int starsEarned() const { return starsEarned_; }

    // The board's events, through the session manager.
    void turnOpened(int personTurns);
    void personTurnPlayed(const Assets::Script::CheckersLogic& position);
    void gameEnded(Assets::Script::Role winner);
    void drawOffered();
    // The coach was asked for a turn.
    void coachAsked();

    // The window's buttons: the next stage of the level, the same stage again, the stage
    // screen.
    void NextStage();
    void TryAgain();
    void StageList();

private:
    void finish(StageRun::Verdict verdict);
    void record(int stars, std::int32_t milliseconds);
    void showWindow();
    void hideWindow();
    std::string stageLine() const;

    std::unique_ptr<StageRun> run_;
    StageRun::Verdict outcome_ = StageRun::Verdict::Going;
    int starsEarned_ = 0;
    int turnsPlayed_ = 0;
    std::int32_t milliseconds_ = 0;
};
