/*
 * Plays one catalogue stage from its first turn to its result window. begin finds the stage in a
 * cached catalogue, puts a StageRun in run_ and sets up the manager's level, size, rules and
 * board. Board events then arrive through turnOpened, personTurnPlayed and gameEnded; the last two
 * can pass a verdict to finish, which stores the outcome, records a reached goal and opens the
 * window. outcome_ is the gate: once it leaves Going, later turns, hints and game ends are ignored
 * until begin or stop resets it.
 */
#include "session/StagePlay.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <utility>

#include "board/CheckerBoard.h"
#include "persistence/StageManager.h"
#include "platform/core/Log.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiLabel.h"
#include "session/GameManager.h"
#include "session/MsgBox.h"
#include "shell/GameController.h"
#include "shell/SoundController.h"

using Assets::Script::CheckersLogic;
using Assets::Script::Role;

namespace {

// The catalogue read last, and the asset folder it was read from.
struct CatalogueSlot {
    std::string path;
    bool read = false;
    std::optional<StageCatalogue> catalogue;
};

// One slot serves every StagePlay. Pointers returned by Catalogue point into it, so they last only
// until another folder is read or ForgetCatalogue is called; don't store them.
CatalogueSlot& catalogueSlot() {
    static CatalogueSlot slot;
    return slot;
}

void setText(const platform::Handle<platform::UiLabel>& label, const std::string& text) {
    if (platform::UiLabel* l = label.get()) l->setText(text);
}

void setActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (platform::SceneObject* o = object.get()) o->setActive(active);
}

// Milliseconds as the clock shows them, minutes and seconds.
std::string clockText(std::int32_t milliseconds) {
    const std::int32_t seconds = milliseconds / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", (seconds / 60) % 60, seconds % 60);
    return text;
}

// The clock's whole seconds as milliseconds, never negative and never past an int32.
std::int32_t wholeMilliseconds(float seconds) {
    // 2,147,483 seconds, the largest whole count whose milliseconds still fit: 2,147,483,000.
    constexpr std::int32_t kMostSeconds = std::numeric_limits<std::int32_t>::max() / 1000;
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(seconds > 0)) return 0;
    // Checked before the cast, because converting a float too large for the integer type is
    // undefined. Below the cap the fraction is dropped: 65.9 gives 65,000.
    if (seconds >= static_cast<float>(kMostSeconds)) return kMostSeconds * 1000;
    return static_cast<std::int32_t>(seconds) * 1000;
}

// The level as a word of a sentence: "Easy", "Medium", ..., in the player's language.
std::string levelName(GameModeType level) {
    std::string name = GameModeTypeName(level);
    // Starts at 1 to keep the first letter as it is. The cast to unsigned char is needed because
    // tolower is undefined for negative char values.
    for (std::size_t i = 1; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return checkers::tr(name);
}

void playClick() {
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
}

}  // namespace

const StageCatalogue* StagePlay::Catalogue(platform::World& world) {
    CatalogueSlot& slot = catalogueSlot();
    const std::string path = StageCatalogue::PathIn(world.resources().root().string());
    if (!slot.read || slot.path != path) {
        slot.path = path;
        // Set before loading, so a failed read is remembered too: later calls for the same folder
        // return null without reading or warning again.
        slot.read = true;
        slot.catalogue.reset();
        checkers::Result<StageCatalogue> loaded = StageCatalogue::Load(path);
        if (loaded) {
            slot.catalogue = std::move(*loaded);
        } else {
            world.log().warning("The stages cannot be played: " + loaded.error().describe());
        }
    }
    return slot.catalogue ? &*slot.catalogue : nullptr;
}

void StagePlay::ForgetCatalogue() {
    catalogueSlot() = CatalogueSlot{};
}

std::string StagePlay::stageLine() const {
    if (!run_) return {};
    const CatalogueStage& stage = run_->stage();
    // TRANSLATORS: the first %s is the stage's number, the second its goal.
    return checkers::filled(
        checkers::filled(checkers::tr("Stage %s: %s"), std::to_string(stage.number)),
        stage.goalTextShown());
}

bool StagePlay::begin(GameModeType level, int number) {
    GameManager* m = manager.get();
    if (m == nullptr) return false;
    const StageCatalogue* catalogue = Catalogue(world());
    const CatalogueStage* stage = catalogue != nullptr ? catalogue->stage(level, number) : nullptr;
    if (stage == nullptr) {
        world().log().warning("There is no stage " + std::to_string(number) + " of " +
                              GameModeTypeName(level) + " to play");
        return false;
    }
    // The run holds its own copy of the stage, so it stays valid if the catalogue slot is refilled
    // later. From here on the previous attempt, with its undos and hints, is gone.
    run_ = std::make_unique<StageRun>(*stage);
    app->StagePlayed(level, number);
    outcome_ = StageRun::Verdict::Going;
    starsEarned_ = 0;
    hideWindow();

    // The stage's own board and rules, the person opening against the computer of its level;
    // nothing of it is saved as the level's game.
    app->setCurrentMode(level);
    m->GameMode = level;
    m->BoardSize = stage->boardSize;
    m->Rules = stage->ruleSet();
    m->PlayAs = Role::Black;
    // The hold goes on before the stage's board is made, so that step is already covered by it.
    // stop releases it; finishing a stage does not, since the window may lead to another attempt.
    m->session().holdSnapshotWrites = true;
    m->GenerateStageBoard(std::make_unique<CheckersLogic>(stage->startPosition()));
    // In a shot the computer defends as the solution does.
    if (stage->goal == StageGoal::WinningShot) {
        // The board is fetched after GenerateStageBoard so that the scripted computer goes to the
        // stage's board. It answers with the odd entries of solutionTurns (1, 3, ...) and falls
        // back to the normal search when the position is not on the solution.
        if (CheckerBoard* board = m->checkerBoard.get())
            board->AiThreadStart =
                StageRun::ScriptedComputer(stage->startPosition(), stage->solutionTurns);
    }
    setText(goalText, stageLine());
    setActive(goalPanel, true);
    return true;
}

void StagePlay::stop() {
    run_.reset();
    outcome_ = StageRun::Verdict::Going;
    hideWindow();
    setActive(goalPanel, false);
    if (GameManager* m = manager.get()) m->session().holdSnapshotWrites = false;
}

void StagePlay::turnOpened(int personTurns) {
    // The run compares this count with the previous one: 3 followed by 1 counts as one undo,
    // however many turns were taken back, and an undo lowers the stars.
    if (run_) run_->turnOpened(personTurns);
}

void StagePlay::coachAsked() {
    if (run_ && !ended()) run_->coachAsked();
}

void StagePlay::personTurnPlayed(const CheckersLogic& position) {
    if (!run_ || ended()) return;
    // For a goal other than the winning shot this stays Going while nothing has failed; such a
    // stage ends through gameEnded.
    const StageRun::Verdict verdict = run_->afterPersonTurn(position);
    if (verdict != StageRun::Verdict::Going) finish(verdict);
}

void StagePlay::gameEnded(Role winner) {
    // If the same turn already settled the stage in personTurnPlayed, the first verdict stands and
    // nothing is recorded twice.
    if (!run_ || ended()) return;
    finish(run_->atEnd(winner));
}

void StagePlay::drawOffered() {
    GameManager* m = manager.get();
    if (m == nullptr || !run_) return;
    // A draw gives no verdict and records nothing: the game waits while the person chooses between
    // a fresh attempt and playing on.
    m->pauseGame();
    // The dialog's callbacks may run after this component is gone, so they hold a handle rather
    // than `this`.
    const platform::Handle<StagePlay> self(this);
    MsgBox::ShowDialogYesNo(
        m->cMain.get(), checkers::trMark("Draw Game?"),
        checkers::trMark("Do you want to try the stage again?"),
        [self] {
            if (StagePlay* s = self.get()) s->TryAgain();
        },
        [self] {
            StagePlay* s = self.get();
            if (s == nullptr) return;
            if (GameManager* manager = s->manager.get()) manager->unpauseGame();
        });
}

void StagePlay::finish(StageRun::Verdict verdict) {
    GameManager* m = manager.get();
    if (m == nullptr) return;
    // Set before showWindow, which reads it to choose between the reached and the failed layout.
    // Without a manager the attempt stays Going.
    outcome_ = verdict;
    m->pauseGame();
    const CheckerBoard* board = m->checkerBoard.get();
    turnsPlayed_ = board != nullptr ? board->moveRed() : 0;
    milliseconds_ = wholeMilliseconds(m->gameTime);
    SoundController* sound = SoundController::Instance();
    if (verdict == StageRun::Verdict::Reached) {
        // With a par of 5: 5 turns without aids earn 3 stars, 8 turns with two aids earn 2 (within
        // twice the par), and 11 turns with two aids earn 1.
        starsEarned_ = run_->stars(turnsPlayed_);
        record(starsEarned_, milliseconds_);
        if (sound != nullptr) sound->PlayWinSound();
    } else if (sound != nullptr) {
        sound->PlayLoseSound();
    }
    showWindow();
}

void StagePlay::record(int starCount, std::int32_t milliseconds) {
    const CatalogueStage& stage = run_->stage();
    StageManager& store = StageManager::Instance();
    const std::shared_ptr<StageInfo> before = store.getStageInfo(stage.level, stage.id());
    // A level whose table could not be read keeps no results this run.
    if (!before) return;
    // Stars and time improve separately: a stored 2 stars in 60,000 ms, followed by 1 star in
    // 45,000 ms, becomes 2 stars in 45,000 ms.
    store.UpdateStageResult(stage.level, stage.id(),
                            StageRun::Improved(*before, starCount, milliseconds));
}

// Needs a live run_, which finish's callers have checked, and the outcome, stars, turns and time
// that finish has just stored.
void StagePlay::showWindow() {
    GameManager* m = manager.get();
    if (m != nullptr) m->setBoardActive(false);
    setActive(window, true);
    const bool reached = outcome_ == StageRun::Verdict::Reached;
    const CatalogueStage& stage = run_->stage();
    const StageCatalogue* catalogue = Catalogue(world());
    // The next stage is looked up by number within the same level, so the last stage of a level
    // has none.
    const bool hasNext =
        catalogue != nullptr && catalogue->stage(stage.level, stage.number + 1) != nullptr;
    setText(titleText, checkers::tr(reached ? kReachedTitle : kFailedTitle));
    // TRANSLATORS: the level ("Easy"), then the stage's line ("Stage 3: Win the game").
    setText(stageText,
            checkers::filled(checkers::filled(checkers::tr("%s, %s"), levelName(stage.level)),
                             stageLine()));
    // With 2 stars earned, indices 0 and 1 light up and 2 stays off; a failed attempt shows none.
    for (std::size_t i = 0; i < stars.size(); ++i)
        setActive(stars[i], reached && static_cast<int>(i) < starsEarned_);
    // TRANSLATORS: %s is the time the stage took, "01:05".
    setText(timeText, checkers::filled(checkers::tr("Time %s"), clockText(milliseconds_)));
    // TRANSLATORS: the turns played, then the stage's par.
    setText(turnsText, checkers::filled(checkers::filled(checkers::tr("Turns %s (par %s)"),
                                                         std::to_string(turnsPlayed_)),
                                        std::to_string(stage.par)));
    std::string reason;
    if (!reached) {
        reason = run_->failure() == StageRun::Failure::NotTheShot ? kNotTheShot : kComputerWon;
    } else if (!hasNext) {
        reason = kLastStage;
    }
    setText(reasonText, checkers::tr(reason));
    // A failed attempt offers "again", a reached one "next" if there is a next stage; after the
    // last stage only the list button is left.
    setActive(nextButton, reached && hasNext);
    setActive(againButton, !reached);
    setActive(listButton, true);
    if (platform::FadeGroup* group = popup.get()) {
        platform::TweenManager& tweens = world().tweens();
        // Both tweens start from the zero alpha and zero scale that hideWindow left, so the
        // content fades in while it grows.
        tweens.fade(*group, 1.0f, 0.3f);
        tweens.scale(group->object(), 1.0f, 0.5f);
    }
}

// Undoes showWindow and resets the content for the next opening. begin and stop both call it, so
// it must also work when the window was never shown.
void StagePlay::hideWindow() {
    if (platform::FadeGroup* group = popup.get()) {
        group->setAlpha(0);
        group->object().transform().setLocalScale({0, 0, 0});
    }
    setActive(window, false);
    if (GameManager* m = manager.get()) m->setBoardActive(true);
}

void StagePlay::NextStage() {
    playClick();
    if (!run_) return;
    const CatalogueStage& stage = run_->stage();
    // Level and number are copied out first: `stage` refers into run_, and a successful begin
    // replaces that run.
    const GameModeType level = stage.level;
    const int next = stage.number + 1;
    // When begin cannot start the next stage, the current run is left as it was and the person
    // goes to the stage screen.
    if (!begin(level, next)) StageList();
}

// Serves both the window's button and the "yes" answer in drawOffered, so it may run while the
// attempt is still undecided.
void StagePlay::TryAgain() {
    playClick();
    if (!run_) return;
    const GameModeType level = run_->stage().level;
    const int number = run_->stage().number;
    begin(level, number);
}

void StagePlay::StageList() {
    playClick();
    app->loadScence(ScenceName::StageGame, false);
}
