/*
 * Runs the game session without a display, as the common base of the session tests. The
 * constructor clears process-wide state, writes small sounds and pictures, and registers the
 * templates and scenes with a headless backend; the destructor undoes the process-wide changes. A
 * test writes preferences or a saved game, then calls enter(), which loads the game scene through
 * build() and so fills the handles in `scene`. The accessors, the turn helpers and the waiting
 * loop all work through those handles, so they need enter() first. Time passes only when a test
 * steps or runs the backend.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ai/MinimaxAgents.h"
#include "board/AiHandOff.h"
#include "board/CheckerBoard.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/PrefsKeys.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Resources.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/services/RecordingAdvertising.h"
#include "platform/services/RecordingWebPageOpener.h"
#include "platform/services/ScriptedReviewFlow.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "platform/view/Camera.h"
#include "platform/view/ImageRenderer.h"
#include "platform/view/ParticleEffect.h"
#include "scenes/BoardTemplates.h"
#include "scenes/LoadingScene.h"
#include "scenes/SceneLayout.h"
#include "scenes/SessionTemplates.h"
#include "session/GameManager.h"
#include "session/GamePlayController.h"
#include "session/LoseWindow.h"
#include "session/MsgBox.h"
#include "session/NewGameWindow.h"
#include "session/TowPlayersWindow.h"
#include "session/Turn.h"
#include "session/WinController.h"
#include "shell/AdManager.h"
#include "shell/GameController.h"
#include "shell/Loading.h"
#include "shell/MessageEventMgr.h"
#include "shell/SoundController.h"
#include "support/TempAssets.h"

// A headless world with a minimal game scene: a camera, the background and board pictures,
// the heads-up labels and turn marker, three pages, the message-box parent, the four windows
// and the game object with the gameplay screen and the session manager. The menu and the
// settings layer are empty stand-in scenes; saved games go to a throw-away data folder.
class SessionFixture : public ::testing::Test {
public:
    using Role = Assets::Script::Role;

    // What the game scene's builder made, as handles (the scene may go).
    struct GameScene {
        // Filled by build() on each load of the game scene, so a second enter() in one test points
        // them at the new objects.
        platform::Handle<GamePlayController> screen;
        platform::Handle<GameManager> manager;
        platform::Handle<platform::SceneObject> messageParent;
        platform::Handle<platform::SceneObject> win;
        platform::Handle<platform::SceneObject> lose;
        platform::Handle<platform::SceneObject> twoPlayers;
        platform::Handle<platform::SceneObject> newGame;
        platform::Handle<platform::Camera> camera;
    };

    SessionFixture() {
        // Static state outlives a test in the same process, so the controller, the quit flag and
        // the open-message flag are reset before the new world exists.
        GameController::DestroyInstanceForTests();
        SoundController::resetApplicationQuitForTests();
        MsgBox::isShow = false;
        // The clock function is a static pointer; it is kept here for the destructor to put back,
        // and a constant 7 takes its place so that nothing reading it varies between runs.
        previousSeconds = Assets::Script::MinimaxAgents::secondsOfLocalTime;
        Assets::Script::MinimaxAgents::secondsOfLocalTime = [] { return 7; };
        for (const char* name :
             {"click", "lose", "winmaster", "slide", "queen2", "win", "eat", "king", "error"})
            assets.writeWav(std::string("Sounds/") + name + ".wav", 800);
        // Pictures told apart by their widths: backgrounds 200 + i, boards 100 + i.
        for (int i = 0; i < 3; ++i) {
            // build() loads these by the same paths without ".png" and in the same index order, so
            // a background 201 wide is bgSprites[1] and a board 102 wide is BoardSprites[2].
            assets.writePng("test/bg/" + std::to_string(i) + ".png", 200 + i, 100);
            assets.writePng("test/board/" + std::to_string(i) + ".png", 100 + i, 100);
        }
        backend = std::make_unique<platform::HeadlessBackend>();
        backend->setScreenSize(540, 960);
        // The picture root and the data folder are set before any scene is loaded: build() loads
        // pictures from the first, and saved games must land in the second.
        world().resources().setRoot(assets.root());
        world().services().setDataFolder(platform::DataFolder(dataFolder()));
        BoardTemplates::registerWith(world().templates());
        SessionTemplates::registerWith(world().templates());
        LoadingScene::registerScene(world().scenes());
        // The builder keeps a bare `this`, so the world must not outlive the fixture; the
        // destructor drops the backend first.
        world().scenes().registerScene("GameScene", [this](platform::Scene& s) { build(s); });
        world().scenes().registerScene("MenuScene", [](platform::Scene&) {});
        world().scenes().registerScene("Menu", [](platform::Scene&) {});
        world().scenes().setBackgroundLoadFrames(1);
        // The advertising object of the whole run, with no cool-down between adverts.
        platform::SceneObject* ads = platform::SceneObject::create("AdManager");
        ads->addComponent<AdManager>();
    }
    ~SessionFixture() override {
        // The world goes first, while the controller and the fixed clock are still in place for
        // anything its objects do as they are torn down. Only then are the statics put back for
        // the next test.
        backend.reset();
        GameController::DestroyInstanceForTests();
        Assets::Script::MinimaxAgents::secondsOfLocalTime = previousSeconds;
        MsgBox::isShow = false;
    }

    platform::World& world() { return backend->world(); }
    platform::PreferenceStore& prefs() { return world().prefs(); }
    std::string dataFolder() const { return (data.root() / "data").string(); }
    // A level's saved game: snapshot0.dat (Easy) ... snapshot3.dat (Expert), snapshot4.dat
    // (Master).
    std::filesystem::path snapshotFile(GameModeType mode) const {
        return dataFolder() + "/snapshot" + std::to_string(ComputerLevelOf(mode)) + ".dat";
    }

    platform::RecordingAdvertising& ads() {
        // A cast to a reference throws std::bad_cast when another kind of service is installed, so
        // a wrong set-up stops the test here. The two accessors below work the same way.
        return dynamic_cast<platform::RecordingAdvertising&>(world().services().advertising());
    }
    platform::ScriptedReviewFlow& review() {
        return dynamic_cast<platform::ScriptedReviewFlow&>(world().services().review());
    }
    platform::RecordingWebPageOpener& webPages() {
        return dynamic_cast<platform::RecordingWebPageOpener&>(world().services().webPages());
    }
    GameInfo& info() { return GameController::Instance().MyGameInfo(); }

    // Opens the game scene as the main menu leaves it: "GameType" and "Continued" written,
    // then one frame for the start-up.
    void enter(const std::string& gameType, bool continued = false) {
        // Both preferences are written before the load so that the scene's start-up finds them.
        // The flag is written on every call, so a "continued" left by an earlier enter() does not
        // carry over.
        prefs().setString(PrefsKeys::GameType, gameType);
        prefs().setInt(PrefsKeys::Continued, continued ? 1 : 0);
        world().scenes().load("GameScene");
        backend->step();
    }

    // These dereference without a check and are valid only while the game scene is loaded. board()
    // asks the manager each time, so call it again after a new game rather than keep an old
    // reference.
    GamePlayController& screen() { return *scene.screen; }
    GameManager& manager() { return *scene.manager; }
    CheckerBoard& board() { return *scene.manager->checkerBoard; }
    std::string text(const platform::Handle<platform::UiLabel>& label) {
        // An empty handle gives a text that a comparison can report, instead of a crash.
        return label ? label->text() : "<none>";
    }

    // Steps frames until the person may press the board, waiting on the wall clock for the
    // computer's worker (so a broken worker cannot hang the run).
    bool untilPersonToMove(double maxSeconds = 60) {
        // The limit is on real time because the computer's worker runs on its own thread, whatever
        // the backend's frames do.
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // Looked up again on each pass, since a step can replace the board or remove the
            // scene; with no board left, waiting is pointless and the answer is false at once.
            CheckerBoard* b = scene.manager ? scene.manager->checkerBoard.get() : nullptr;
            if (b == nullptr) return false;
            // The person is Role::Black throughout. The check comes before any step, so a board
            // already open to the person returns true without advancing a frame.
            if (b->InputOpen() && b->CurrentTurn() == Role::Black) return true;
            const auto& block = b->aiHandOff();
            // While the worker is still thinking no frame is stepped, only a millisecond slept, so
            // game time does not run on during the search. Once it is done, or when there is no
            // hand-off, frames move the game along.
            if (block && !block->isDone())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else
                backend->step();
        }
        return false;
    }

    // Plays the person's first legal turn (select, then the final square) and lets it show.
    void playFirstLegalTurn() {
        CheckerBoard& b = board();
        // A failed assertion leaves only this helper; the calling test goes on unless it checks
        // for the failure itself.
        ASSERT_FALSE(b.legalsMoves().empty());
        // Copied, because the list belongs to the board and may be rebuilt once the presses below
        // take effect.
        const CheckerBoard::Turn turn = b.legalsMoves().front();
        // Two presses are enough for a chain of captures: for a turn a to b to c, the first press
        // is on a and the second on c.
        b.GiveMeFakeRaycast(turn.front().from.x, turn.front().from.y);
        b.GiveMeFakeRaycast(turn.back().to.x, turn.back().to.y);
        // The result is dropped, so an animation still running at the limit of 10 does not fail
        // the test here.
        backend->runUntil([&b] { return !b.IsAnimating(); }, 10);
    }

    static std::string fileBytes(const std::filesystem::path& file) {
        // A file that cannot be opened gives an empty string, the same as an empty file, so tests
        // that care check for existence separately. Binary mode keeps the bytes exact for
        // before-and-after comparisons.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Writes a saved game of `mode`: the start of an n x n game after the person's first
    // turn, with the given counters and clock.
    void writeSnapshot(GameModeType mode, int n, int moveRed, int moveBlack, float gameTime) {
        // The counters and clock are stored as given, unrelated to the position:
        // writeSnapshot(EASY, 8, 5, 4, 90) saves a board with one turn played but counters of 5
        // and 4.
        Assets::Script::CheckersLogic logic(n, Assets::Script::RuleSet{});
        const auto turns = logic.GetLegalMoves(Role::Black);
        logic.MakeMoveSeq(turns.front());
        GameProgressUtils::GameSnapshot s{.gameMode = mode,
                                          .level = 0,
                                          .gameTime = gameTime,
                                          .logic = logic.Clone(),
                                          .moveRed = moveRed,
                                          .moveBlack = moveBlack};
        // The level derived from `mode` picks the file, as in snapshotFile(); the snapshot's own
        // `level` stays 0.
        ASSERT_TRUE(GameProgressUtils::SaveSnapshot(&s, ComputerLevelOf(mode)));
    }

    // The horizontal middle of a label or image as the layout shows it.
    static float shownX(const platform::Component* c) {
        // The component's object must carry a UiRect, as the pointer is not checked.
        const auto* r = c->object().component<platform::UiRect>();
        return platform::UiPlacement::shownRect(*r).center().x;
    }

    // Wires by hand the references that the screen and the manager work with. Components are added
    // before their fields are set, so all of this has to be finished before enter() steps the
    // first frame.
    void build(platform::Scene& s) {
        using namespace platform;
        using SceneLayout::element;
        using SceneLayout::stretched;
        World& w = s.world();
        SceneObject* cameraObject = SceneObject::createIn(s, "Main Camera");
        cameraObject->transform().setPosition({0, 0, -10});
        auto* camera = cameraObject->addComponent<Camera>();
        camera->setMain(true);
        scene.camera = camera;

        SceneObject* canvas = SceneObject::createIn(s, "Canvas");
        canvas->addComponent<Canvas>();
        auto label = [&](const char* name, Vec2 at, const char* text = "") {
            return SceneLayout::label(element(name, canvas, at, {400, 80}), text, 40, {});
        };

        SceneObject* game = SceneObject::createIn(s, "Game");
        auto* controller = game->addComponent<GamePlayController>();
        auto* gm = game->addComponent<GameManager>();
        scene.screen = controller;
        scene.manager = gm;

        SceneObject* bg = SceneObject::create("Background", game);
        controller->Bg = bg->addComponent<ImageRenderer>();
        SceneObject* boardPicture = SceneObject::createIn(s, "Board Picture");
        controller->Board = boardPicture->addComponent<ImageRenderer>();
        for (int i = 0; i < 3; ++i) {
            controller->bgSprites.push_back(
                w.resources().loadPicture("test/bg/" + std::to_string(i)));
            controller->BoardSprites.push_back(
                w.resources().loadPicture("test/board/" + std::to_string(i)));
        }
        for (int i = 0; i < 2; ++i) {
            // The two previews are centred at x = 200 and x = 500.
            controller->settingsImage.emplace_back(
                element("Preview", canvas, {200.0f + 300 * i, 300}, {200, 200})
                    ->addComponent<UiImage>());
        }
        controller->PlayerHeader = label("Player Header", {270, 200}, "You");
        controller->MoveCountPlayer = label("Player Moves", {270, 150});
        controller->PieceCountPlayer = label("Player Pieces", {270, 100});
        controller->AIHeader = label("Opponent Header", {810, 1800}, "Computer");
        controller->MoveCountAI = label("Opponent Moves", {810, 1750});
        controller->PieceCountAi = label("Opponent Pieces", {810, 1700});
        controller->timeTxt = label("Clock", {540, 1850});
        SceneObject* badge = element("Badge", canvas, {540, 1650}, {300, 80});
        controller->AiMode = badge;
        controller->AiModeTxt = SceneLayout::label(badge, "", 40, {});
        SceneObject* marker = element("Turn Marker", canvas, {540, 1000}, {80, 80});
        controller->TurnImg = marker->addComponent<UiImage>();
        marker->addComponent<Turn>();
        controller->Fade = stretched("Fade", canvas)->addComponent<UiImage>();
        for (int i = 0; i < 3; ++i)
            controller->Page.emplace_back(stretched("Page", canvas)->addComponent<FadeGroup>());

        SceneObject* messageParent = stretched("Message Parent", canvas);
        // This parent is stretched over the whole canvas, so if its image caught the pointer it
        // would take presses meant for what lies beneath.
        messageParent->addComponent<UiImage>()->setCatchesPointer(false);
        scene.messageParent = messageParent;
        const SessionTemplates::Windows windows = SessionTemplates::buildWindows(w, *canvas);
        scene.win = windows.win;
        scene.lose = windows.lose;
        scene.twoPlayers = windows.twoPlayers;
        scene.newGame = windows.newGame;

        // No board is made here: the manager gets the name of a template registered in the
        // constructor, with the placement to use, and board() works once it has created one.
        gm->boardTemplate = BoardTemplates::kBoard;
        gm->boardPosition = {0, 0.5f, 0};
        gm->boardRoration = {0, 0, 0};
        gm->boardScale = {1, 1, 1};
        // The same four windows the tests hold in `scene`, in the order win, lose, two players,
        // new game.
        gm->Window = {windows.win, windows.lose, windows.twoPlayers, windows.newGame};
        gm->cam = camera;
        gm->cMain = messageParent;
        // Only a starting value: after enter() with Size10x10 chosen, the tests expect the
        // manager's size to match the 10 x 10 board.
        gm->BoardSize = 8;
    }

    // Both folders are declared before the backend, so they exist before it and are destroyed
    // after it.
    TempAssets assets;
    TempAssets data;
    std::unique_ptr<platform::HeadlessBackend> backend;
    GameScene scene;
    int (*previousSeconds)() = nullptr;
};
