#include "session/GamePlayController.h"

#include <memory>
#include <utility>

#include "base/Translation.h"
#include "board/CheckerBoard.h"
#include "persistence/GameInfo.h"
#include "persistence/PrefsExtra.h"
#include "persistence/PrefsKeys.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/Services.h"
#include "platform/services/WebPageOpener.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "platform/view/Camera.h"
#include "platform/view/ImageRenderer.h"
#include "session/GameManager.h"
#include "session/HighContrastBoard.h"
#include "session/MsgBox.h"
#include "session/StagePlay.h"
#include "shell/GameController.h"
#include "shell/SoundController.h"
#include "ui_util/NoticeLine.h"
#include "ui_util/WaitExtantion.h"

using Assets::Script::CheckersLogic;
using Assets::Script::Role;

GamePlayController* GamePlayController::instance = nullptr;

namespace {

GameModeType currentMode() {
    return GameController::Instance().getCurrentMode();
}

void setText(const platform::Handle<platform::UiLabel>& label, std::string text) {
    if (platform::UiLabel* l = label.get()) l->setText(std::move(text));
}

// A label that follows the language: `text` is an English message.
void setMessage(const platform::Handle<platform::UiLabel>& label, std::string text) {
    if (platform::UiLabel* l = label.get()) l->setMessage(std::move(text));
}

// The level's badge shows GameModeTypeName, the level's name in capitals; the others are the
// stage screen's titles too, Master's (no stages) is named here for the catalogues.
// TRANSLATORS: the hardest computer level, on the badge by its name (in capitals).
[[maybe_unused]] constexpr const char* kMasterBadge = checkers::trMark("MASTER");

std::string movesText(int count) {
    // TRANSLATORS: a side's count of moves played so far, on its card.
    return checkers::filled(checkers::tr("Move: %s"), std::to_string(count));
}

std::string piecesText(int count) {
    // TRANSLATORS: a side's count of pieces left on the board, on its card.
    return checkers::filled(checkers::tr("Pieces: %s"), std::to_string(count));
}

}  // namespace

GamePlayController::~GamePlayController() {
    // The bus keeps plain pointers: a screen that goes without its destruction call must
    // still leave it.
    if (registered) EndListenMessage();
    if (instance == this) instance = nullptr;
}

void GamePlayController::whenCreated() {
    instance = this;
    // The save-file serializer needs no platform setting here: it is our own code and reads
    // and writes the same bytes everywhere.
}

void GamePlayController::whenDestroyed() {
    if (registered) EndListenMessage();
    registered = false;
    if (instance == this) instance = nullptr;
}

void GamePlayController::playClick() {
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
}

void GamePlayController::tell(const std::string& line) {
    if (NoticeLine* shown = notice.get()) shown->Show(checkers::tr(line));
}

void GamePlayController::beforeFirstFrame() {
    platform::World& w = world();
    // The cover fades out over the screen as it starts.
    if (platform::UiImage* cover = Fade.get()) w.tweens().fade(*cover, 0.0f, 3.0f);
    // The world point under the screen's centre.
    if (const platform::Camera* camera = platform::Camera::main(w)) {
        const platform::ScreenSize screen = w.screen();
        pos = camera->screenToWorld(
            {static_cast<float>(screen.width / 2), static_cast<float>(screen.height / 2)});
    }
    // The background scaled to the screen, then the pictures the player chose.
    stretchBg();
    setBg(GameController::Instance().CurrentBackgroundIndex());
    setBoard(GameController::Instance().CurrentBoardIndex());
    // The game notifications of the bus reach the screen from now on.
    StartListenMessage();
    registered = true;
    // The session manager beside it writes the clock label.
    gameManager = component<GameManager>();
    if (GameManager* m = gameManager.get()) m->setControllerTimeUi(timeTxt.get());
    // The mode the menu chose; none yet (continue before any game) starts an Easy game.
    GameModeType mode = GameModeType::EASY;
    const std::string stored = w.prefs().getString(PrefsKeys::GameType);
    if (const auto parsed = ParseGameModeType(stored)) {
        mode = *parsed;
    } else if (!stored.empty()) {
        w.log().warning("GameType " + parsed.error().describe() + "; an Easy game starts");
    }
    GameController::Instance().MyGameInfo().CurrentMode(mode);
    // A stage chosen on the stage screen is played instead of the level's game, which stays
    // saved as it was.
    if (startChosenStage()) return;
    // The board set up here becomes the game only if the player came to continue it: until that is
    // decided its start-of-turn snapshot is kept but not written, so that a saved game that is
    // about to be replaced leaves its file as it was.
    GameManager* manager = gameManager.get();
    if (manager != nullptr) manager->session().holdSnapshotWrites = true;
    StartGame();
    if (manager != nullptr) manager->session().holdSnapshotWrites = false;
    // Continue plays the saved game on, and the choice is used up; any other way in replaces
    // the board with a new game.
    if (PrefsExtra::GetBool(w.prefs(), PrefsKeys::Continued)) {
        PrefsExtra::SetBool(w.prefs(), PrefsKeys::Continued, false);
        w.prefs().save();
        storeSnapshotToFile();
        return;
    }
    regenBoard();
}

bool GamePlayController::startChosenStage() {
    GameManager* manager = gameManager.get();
    const std::optional<GameController::StageChoice> choice =
        GameController::Instance().TakeChosenStage();
    StagePlay* stage = manager != nullptr ? manager->stagePlay.get() : nullptr;
    if (!choice || stage == nullptr) return false;
    manager->LoadSetting(GameController::Instance().MyGameInfo());
    startTurnMarker();
    if (!stage->begin(choice->level, choice->number)) return false;
    showSides(choice->level);
    return true;
}

void GamePlayController::startTurnMarker() {
    if (markerTurning) return;
    markerTurning = true;
    // The turn marker turns back and forth for as long as the screen lives.
    if (platform::UiImage* marker = TurnImg.get())
        world().tweens().rotateLocal(marker->object(), {0, 100, 0}, 1.5f).loopsYoyo();
}

void GamePlayController::StartGame() {
    GameManager* manager = gameManager.get();
    if (manager == nullptr) return;
    // The rules, the mode and the board size as the settings stand.
    manager->LoadSetting(GameController::Instance().MyGameInfo());
    startTurnMarker();
    const GameModeType mode = currentMode();
    showSides(mode);
    // Two players keep no saved game.
    if (mode == GameModeType::TWOPLAYER) {
        manager->GenerateBoard(nullptr, 0, 0, 0);
        return;
    }
    // The level's saved game goes on when it is of this level and board size; otherwise a
    // new game starts, and nothing saved is kept.
    if (std::optional<GameSession::SavedGame> saved =
            manager->session().TakeSavedGame(mode, manager->BoardSize)) {
        manager->GenerateBoard(std::move(saved->logic), saved->moveRed, saved->moveBlack,
                               saved->gameTime);
        return;
    }
    manager->GenerateBoard(nullptr, 0, 0, 0);
}

void GamePlayController::startNewGame() {
    showSides(currentMode());
}

void GamePlayController::showSides(GameModeType mode) {
    // The layout's own headers name the person and the computer; kept before the first
    // two-player game replaces them, so a later game against the computer shows them again.
    if (!computerGameHeaders) {
        const platform::UiLabel* player = PlayerHeader.get();
        const platform::UiLabel* opponent = AIHeader.get();
        computerGameHeaders = {player != nullptr ? player->message() : "",
                               opponent != nullptr ? opponent->message() : ""};
    }
    const bool twoPlayers = mode == GameModeType::TWOPLAYER;
    setMessage(PlayerHeader, twoPlayers ? kPlayerOne : computerGameHeaders->first);
    setMessage(AIHeader, twoPlayers ? kPlayerTwo : computerGameHeaders->second);
    if (platform::SceneObject* badge = AiMode.get()) badge->setActive(!twoPlayers);
    if (platform::SceneObject* resign = resignButton.get()) resign->setActive(!twoPlayers);
    if (twoPlayers) return;
    setMessage(AiModeTxt, GameModeTypeName(mode));
    if (platform::UiImage* picture = AiModeImg.get())
        picture->setPicture(world().resources().loadPicture(
            mode == GameModeType::MASTER ? kMasterBadgePicture : kBadgePicture));
}

void GamePlayController::regenBoard() {
    // The session forgets the snapshot with the game it replaces.
    if (GameManager* manager = gameManager.get()) manager->RegenBoard();
}

void GamePlayController::dropSavedGame() {
    if (GameManager* manager = gameManager.get()) manager->session().dropSavedGame();
}

void GamePlayController::SnapshotView::reset() {
    if (GameManager* manager = screen.gameManager.get()) manager->session().snapshot.reset();
}

const GameProgressUtils::GameSnapshot* GamePlayController::SnapshotView::get() const {
    const GameManager* manager = screen.gameManager.get();
    if (manager == nullptr || !manager->session().snapshot) return nullptr;
    return &*manager->session().snapshot;
}

// Falls back to picture 0 for an index outside the list and to null for an empty list: with 3
// pictures, index 3 or -1 gives the first. `reported` belongs to the caller and limits the warning
// to one per kind of picture.
platform::PictureRef GamePlayController::pictureAt(const std::vector<platform::PictureRef>& list,
                                                   int index, const char* what, bool& reported) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        return list[static_cast<std::size_t>(index)];
    if (!reported) {
        reported = true;
        world().log().warning(std::string("No ") + what + " picture " + std::to_string(index) +
                              "; picture 0 shows instead");
    }
    return list.empty() ? nullptr : list.front();
}

void GamePlayController::setBg(int bg) {
    platform::ImageRenderer* renderer = Bg.get();
    if (renderer == nullptr) return;
    renderer->setPicture(pictureAt(bgSprites, bg, "background", reportedBg));
}

void GamePlayController::setBoard(int board) {
    platform::ImageRenderer* renderer = Board.get();
    if (renderer == nullptr) return;
    platform::PictureRef picture = pictureAt(BoardSprites, board, "board", reportedBoard);
    // The high-contrast squares, when switched on, stand in for every skin.
    const GameManager* manager = gameManager ? gameManager.get() : component<GameManager>();
    // The direct lookup above is needed because beforeFirstFrame calls this method before it
    // caches gameManager. A null contrast picture leaves the chosen skin in place.
    if (manager != nullptr) {
        if (platform::PictureRef contrast =
                HighContrastBoard::pictureFor(world(), manager->BoardSize))
            picture = std::move(contrast);
    }
    renderer->setPicture(std::move(picture));
}

void GamePlayController::stretchBg() {
    platform::ImageRenderer* renderer = Bg.get();
    const platform::Camera* camera = platform::Camera::main(world());
    if (renderer == nullptr || camera == nullptr) return;
    // Measured at its own size: the picture's bounds, 98 % of the camera's half-height and the
    // screen in pixels.
    renderer->transform().setLocalScale({1, 1, 1});
    // Step 2
    const platform::Vec2 bounds = renderer->drawingSize();
    const float s = camera->orthographicSize() * 0.98f;
    const auto W = static_cast<float>(world().screen().width);
    const auto H = static_cast<float>(world().screen().height);
    if (bounds.x <= 0 || bounds.y <= 0 || H <= 0) return;
    // The screen's object takes the width, the picture the height and that width.
    platform::Vec3 own = transform().localScale();
    // With an orthographic size of 10, s is 9.8; on a screen of 1000 by 2000 pixels and a picture
    // 4.9 units wide, the factor is 9.8 / 2000 * 1000 / 4.9 = 1.
    own.x = s / H * W / bounds.x;
    transform().setLocalScale(own);
    renderer->transform().setLocalScale({own.x, s / bounds.y, own.z});
}

void GamePlayController::UpdateMoveCountVisually(int PlayerMoveCount, int AIMoveCount) {
    setText(MoveCountPlayer, movesText(PlayerMoveCount));
    setText(MoveCountAI, movesText(AIMoveCount));
}

void GamePlayController::UpdatePiecestVisually(int player, int ai) {
    setText(PieceCountPlayer, piecesText(player));
    setText(PieceCountAi, piecesText(ai));
}

void GamePlayController::moveMarkerTo(const platform::UiLabel* header) {
    if (header == nullptr) return;
    playerShownToMove = header == PlayerHeader.get();
    platform::UiImage* marker = TurnImg.get();
    if (marker == nullptr) return;
    // Centred on the side's card, so that it reads as that whole side's turn.
    const platform::SceneObject* card = (playerShownToMove ? PlayerCard : AICard).get();
    const platform::SceneObject& side = card != nullptr ? *card : header->object();
    platform::SceneObject& m = marker->object();
    const auto* markerRect = m.component<platform::UiRect>();
    const auto* sideRect = side.component<platform::UiRect>();
    if (markerRect == nullptr || sideRect == nullptr) {
        platform::Vec3 at = m.transform().position();
        at.x = side.transform().position().x;
        at.z = 0;
        m.transform().setPosition(at);
        return;
    }
    // On the user interface a place is where the layout shows it; the marker's local
    // position moves it by that many units of its parent's scale.
    const float target = platform::UiPlacement::shownRect(*sideRect).center().x;
    const float now = platform::UiPlacement::shownRect(*markerRect).center().x;
    const float parentScale =
        m.parent() != nullptr ? platform::UiPlacement::of(*m.parent()).scale.x : 1.0f;
    if (parentScale == 0) return;
    platform::Vec3 local = m.transform().localPosition();
    local.x += (target - now) / parentScale;
    local.z = 0;
    m.transform().setLocalPosition(local);
}

// Asks the board instead of relying on a report, so it gives the side to move at the time it runs,
// also from the delayed call below. Without a board the marker goes to player one.
void GamePlayController::markSideToMove() {
    const GameManager* manager = gameManager.get();
    const CheckerBoard* board = manager != nullptr ? manager->checkerBoard.get() : nullptr;
    const bool playerOne = board == nullptr || board->CurrentTurn() == Role::Black;
    moveMarkerTo(playerOne ? PlayerHeader.get() : AIHeader.get());
    playerTurn = playerOne ? 1 : 2;
}

void GamePlayController::UpdateCurrentTurnVisually(bool player, bool /*ai*/) {
    // Two players: the marker follows the side to move. Counting reports would lose track
    // after an undo (one report for two turns taken back) and across games.
    if (firstTime) {
        const platform::Handle<GamePlayController> self(this);
        // firstTime falls only when a delayed call runs, so further reports within the delay are
        // delayed as well; the handle covers a screen that is gone by then. Against the computer
        // the call uses the value reported, in a two-player game the board's turn at that moment.
        WaitExtantion::Wait(*this, kFirstTurnDelay, [self, player] {
            GamePlayController* screen = self.get();
            if (screen == nullptr) return;
            if (currentMode() == GameModeType::TWOPLAYER)
                screen->markSideToMove();
            else
                screen->moveMarkerTo(player ? screen->PlayerHeader.get() : screen->AIHeader.get());
            screen->firstTime = false;
        });
        return;
    }
    if (currentMode() == GameModeType::TWOPLAYER) {
        markSideToMove();
        return;
    }
    moveMarkerTo(player ? PlayerHeader.get() : AIHeader.get());
}

void GamePlayController::SetPlayerInfoColor(platform::Colour color) {
    if (platform::UiLabel* label = PlayerHeader.get()) label->setColour(color);
}

void GamePlayController::SetAiInfoColor(platform::Colour color) {
    if (platform::UiLabel* label = AIHeader.get()) label->setColour(color);
}

void GamePlayController::StoreSnapShot(const CheckersLogic& logic, int moveRed, int moveBlack) {
    if (GameManager* manager = gameManager.get())
        manager->session().StoreSnapshot(logic, moveRed, moveBlack);
}

void GamePlayController::storeSnapshotToFile() {
    if (GameManager* manager = gameManager.get()) manager->session().storeSnapshotToFile();
}

void GamePlayController::gameBtn(const std::string& btn) {
    platform::World& w = world();
    if (btn == "HomeBtn") {
        w.tweens().stopAll();
        w.scenes().load(GameController::getStringNameScence(ScenceName::MenuScene));
    } else if (btn == "RateBtn") {
        // A page that does not open is said on the screen, not only in the log.
        const std::string address = storeAddress + kStorePagePath + packageIdentifier;
        if (!platform::WebPageOpener::isWebAddress(address)) {
            w.log().warning("The store page address is no web address: " + address);
            tell(kStorePageFailed);
            return;
        }
        const platform::Handle<GamePlayController> self(this);
        w.services().webPages().open(address, [self] {
            if (GamePlayController* screen = self.get()) screen->tell(kStorePageFailed);
        });
    } else if (btn == "InitSettings") {
        bool boardReported = reportedBoard;
        bool bgReported = reportedBg;
        const GameController& app = GameController::Instance();
        if (settingsImage.size() > 0) {
            if (platform::UiImage* image = settingsImage[0].get())
                image->setPicture(
                    pictureAt(BoardSprites, app.CurrentBoardIndex(), "board", boardReported));
        }
        if (settingsImage.size() > 1) {
            if (platform::UiImage* image = settingsImage[1].get())
                image->setPicture(
                    pictureAt(bgSprites, app.CurrentBackgroundIndex(), "background", bgReported));
        }
        reportedBoard = boardReported;
        reportedBg = bgReported;
    }
}

// Hidden pages get alpha 0, so that a page chosen later fades in from nothing. An index outside
// the list, such as -1, hides every page.
void GamePlayController::showPage(int page) {
    platform::TweenManager& tweens = world().tweens();
    for (std::size_t i = 0; i < Page.size(); ++i) {
        platform::FadeGroup* group = Page[i].get();
        if (group == nullptr) continue;
        if (static_cast<int>(i) == page) {
            group->object().setActive(true);
            tweens.fade(*group, 1.0f, 0.3f);
        } else {
            group->object().setActive(false);
            group->setAlpha(0);
        }
    }
}

void GamePlayController::onePayerUndoClick() {
    playClick();
    if (GameManager* manager = gameManager.get()) manager->Undo();
}

void GamePlayController::twoPayerUndoClick() {
    playClick();
    if (GameManager* manager = gameManager.get()) manager->Undo();
}

void GamePlayController::onePayerSettingClick() {
    playClick();
    onPause();
    GameController::Instance().loadScence(ScenceName::Settings, true);
}

void GamePlayController::onPause() {
    isPlaying = false;
    if (GameManager* manager = gameManager.get()) manager->pauseGame();
}

void GamePlayController::onResign() {
    GameManager* manager = gameManager.get();
    if (manager == nullptr || manager->GameMode == GameModeType::TWOPLAYER) return;
    playClick();
    if (!manager->CanResign()) {
        tell(kNothingToResign);
        return;
    }
    onPause();
    const platform::Handle<GameManager> game(manager);
    const platform::Handle<GamePlayController> self(this);
    MsgBox::ShowDialogYesNo(
        manager->cMain.get(), kResignTitle, kResignQuestion,
        [game] {
            if (GameManager* m = game.get()) m->Resign();
        },
        [game, self] {
            if (GamePlayController* screen = self.get()) screen->isPlaying = true;
            if (GameManager* m = game.get()) m->unpauseGame();
        });
}

void GamePlayController::showResultDialog() {
    onPause();
}

void GamePlayController::onHome() {
    // The game scene stays until the menu has loaded: saved and recorded once is enough.
    if (leaving) return;
    leaving = true;
    // Saving and recording come before the scene change, while the manager and its board are still
    // there to read from.
    storeSnapshotToFile();
    if (GameManager* manager = gameManager.get()) manager->RecordUnfinishedGame();
    playClick();
    GameController::Instance().loadScence(ScenceName::MenuScene, false);
}

void GamePlayController::onHelp() {
    if (HelpShown() || !openHelpPage) return;
    // A game already stopped (a window over it, or ended) stays so when the page closes.
    const GameManager* manager = gameManager.get();
    // Read before onPause, which clears the manager's isPlaying; UpdateState later resumes only if
    // this was true.
    pausedForHelp = manager != nullptr && manager->isPlaying;
    if (pausedForHelp) onPause();
    playClick();
    openHelpPage();
}

bool GamePlayController::HelpShown() const {
    const platform::SceneObject* page = helpPage.get();
    return page != nullptr && page->activeSelf();
}

// Checks on each call whether the help page has closed, so it does not matter which way it was
// closed. pausedForHelp is cleared first, so the game is resumed once per pause.
void GamePlayController::UpdateState() {
    if (pausedForHelp && !HelpShown()) {
        pausedForHelp = false;
        isPlaying = true;
        if (GameManager* manager = gameManager.get()) manager->unpauseGame();
    }
    // Not while the settings are open over the game: they have the keys then.
    if (world().input().keyPressed(platform::Key::H) &&
        GameController::Instance().CurrentSceneName() != ScenceName::Settings)
        onHelp();
}

// With the help page open, a press closes only that page, and UpdateState then resumes the game if
// help had paused it. Otherwise the press leaves through onHome, and the base class hears of it
// only the first time, since `leaving` is set from then on.
void GamePlayController::OnBackButtonPressed() {
    if (HelpShown()) {
        if (closeHelpPage) {
            closeHelpPage();
        } else if (platform::SceneObject* page = helpPage.get()) {
            page->setActive(false);
        }
        return;
    }
    if (leaving) return;
    onHome();
    GameSceneBase::OnBackButtonPressed();
}

void GamePlayController::onResumeGamePlay(bool shouldRestartGame) {
    // A stage's board and rules are its own: the settings changed under it do not restart it.
    const GameManager* playing = gameManager.get();
    if (shouldRestartGame && (playing == nullptr || playing->playingStage() == nullptr)) {
        regenBoard();
        return;
    }
    GameManager* manager = gameManager.get();
    if (manager == nullptr) return;
    manager->ApplyNewRules(GameController::Instance().MyGameInfo());
    manager->unpauseGame();
}

void GamePlayController::onSkinChange(std::int32_t /*skinIndex*/) {}

void GamePlayController::onPlayAgainPlay() {
    playClick();
    regenBoard();
}

// Does the same as onPlayAgainPlay: a new game under the current settings.
void GamePlayController::onPlayNextStagePlay() {
    playClick();
    regenBoard();
}

void GamePlayController::onGoToHome() {
    onHome();
}
