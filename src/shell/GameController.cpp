/*
 * Holds the skin pictures and the player's choices among them, and switches scenes by way of the
 * loading scene. Board and background choices live both under a preference key and in myGameInfo:
 * reading prefers the key, choosing writes both. Piece skins come from myGameInfo alone. Getters
 * look the index up at each call, so a new choice shows at the next one.
 */
#include "shell/GameController.h"

#include <algorithm>

#include "persistence/PrefsKeys.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "shell/Loading.h"

using platform::PictureRef;
using platform::World;

std::unique_ptr<GameController> GameController::instance;

GameController& GameController::Instance() {
    if (!instance) {
        // Stored before startGame so that anything it reaches sees the one controller. The
        // controller lasts the whole process, so it takes the pictures of the world that is
        // current at its first use.
        instance.reset(new GameController());
        instance->startGame(World::current().resources());
    }
    return *instance;
}

void GameController::DestroyInstanceForTests() {
    // References taken from Instance earlier dangle after this. The next Instance call loads
    // everything again from the world current by then.
    instance.reset();
}

// The order matters: init must fill the picture lists before the current indices are read, because
// their sizes cap those indices.
void GameController::startGame(platform::Resources& resources) {
    myGameInfo = GameInfo();
    myGameInfo.LoadData();
    init(resources);
    // Where the two stores of a choice disagree (the older pickers each kept only one), the
    // key wins: it is what the game's board and background showed.
    myGameInfo.SkinBoard(CurrentBoardIndex());
    // The index copied is already capped: with five backgrounds and a key of 7, myGameInfo gets 4
    // while the key keeps 7.
    myGameInfo.SkinId(CurrentBackgroundIndex());
}

void GameController::init(platform::Resources& resources) {
    bgSkinSprites = resources.loadPictures("skin/Backgrounds");
    boardSkinSprites = resources.loadPictures("skin/board");
    pieceSkinSprites = resources.loadPictures("skin/piece");
    hintCanMove = resources.loadPicture("skin/hints/can_move");
    hintError = resources.loadPicture("skin/hints/error");
    hintMovePath = resources.loadPicture("skin/hints/move_path");
    hintSelectedDistination = resources.loadPicture("skin/hints/selected_destination");
}

PictureRef GameController::pick(const std::vector<PictureRef>& list, int index) {
    // Stored indices are never negative; a too-large one (fewer skins than when it was
    // chosen) shows the last picture rather than nothing.
    if (list.empty() || index < 0) return nullptr;
    const auto last = static_cast<int>(list.size()) - 1;
    // With four pictures last is 3, so index 9 gives list[3].
    return list[static_cast<std::size_t>(std::min(index, last))];
}

int GameController::storedChoice(const char* key, int fallback, std::size_t count) {
    const platform::PreferenceStore& prefs = World::current().prefs();
    // Asking whether the key exists keeps a stored 0, the first skin, apart from no choice at all.
    int index = prefs.hasInt(key) ? prefs.getInt(key) : fallback;
    // Skipped while no pictures are loaded: the cap would be -1 and the line below would turn
    // every choice into 0.
    if (count > 0) index = std::min(index, static_cast<int>(count) - 1);
    return std::max(index, 0);
}

int GameController::CurrentBoardIndex() const {
    return storedChoice(PrefsKeys::Board, myGameInfo.SkinBoard(), boardSkinSprites.size());
}

int GameController::CurrentBackgroundIndex() const {
    return storedChoice(PrefsKeys::Bg, myGameInfo.SkinId(), bgSkinSprites.size());
}

// The index is stored as given; storedChoice brings it into range on reading.
void GameController::ChooseBoard(int index) {
    World::current().prefs().setInt(PrefsKeys::Board, index);
    myGameInfo.SkinBoard(index);
}

void GameController::ChooseBackground(int index) {
    World::current().prefs().setInt(PrefsKeys::Bg, index);
    myGameInfo.SkinId(index);
}

PictureRef GameController::GetCurrentBoardSkinSprite() const {
    return pick(boardSkinSprites, CurrentBoardIndex());
}

// No preference key is consulted for pieces. The result is null when no piece pictures were
// loaded.
PictureRef GameController::GetCurrentPlayerSkinSprite() const {
    return pick(pieceSkinSprites, myGameInfo.SkinPlayer());
}

PictureRef GameController::GetCurrentOpponentSkinSprite() const {
    return pick(pieceSkinSprites, myGameInfo.SkinOpponent());
}

PictureRef GameController::GetCurrentBackgroundSprite() const {
    return pick(bgSkinSprites, CurrentBackgroundIndex());
}

PictureRef GameController::GetBackgroundSprite(int index) const {
    return pick(bgSkinSprites, index);
}

void GameController::setCurrentMode(GameModeType mode) {
    myGameInfo.CurrentMode(mode);
}

GameModeType GameController::getCurrentMode() const {
    return myGameInfo.CurrentMode();
}

std::string GameController::getStringNameScence(ScenceName sceneName) {
    switch (sceneName) {
        case ScenceName::MenuScene:
            return "MenuScene";
        case ScenceName::MainPlayGame:
            return "GameScene";
        default:
            return "Menu";
    }
}

// The old current scene is saved before it is overwritten, so that unLoadScence can return to it.
// Just one step is remembered: going from A to B to C leaves B as the last scene.
void GameController::loadScence(ScenceName stage, bool loadIntop) {
    lastSceneName = currentName;
    currentName = stage;
    loadSceneWithLoading(getStringNameScence(stage), loadIntop);
}

// The target's name and mode are left in Loading's static fields, which must be set before the
// loading scene is asked for.
void GameController::loadSceneWithLoading(const std::string& sceneName, bool loadAdditive) {
    Loading::sceneNameToLoad = sceneName;
    Loading::loadSceneMode =
        loadAdditive ? platform::SceneLoadMode::Additive : platform::SceneLoadMode::Single;
    // The loading scene itself is always added on top of what is there; loadAdditive decides only
    // the mode recorded for the target.
    World::current().scenes().load(Loading::kSceneName, platform::SceneLoadMode::Additive);
}

// The current name goes back to the last scene whichever stage is unloaded.
void GameController::unLoadScence(ScenceName stage, bool /*loadIntop*/) {
    currentName = lastSceneName;
    World::current().scenes().unloadInBackground(getStringNameScence(stage));
}
