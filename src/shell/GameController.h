#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "persistence/GameInfo.h"
#include "persistence/GameTypes.h"
#include "platform/media/Picture.h"
#include "shell/ScenceName.h"

namespace platform {
class Resources;
}

// The application's single controller: owns the settings record, holds the skin and hint
// pictures loaded once, remembers the current and previous screen, and moves between
// scenes through the loading scene. Created on first use, kept for the process's life.
class GameController {
public:
    // The controller, created (settings loaded, pictures loaded) on the first call.
    static GameController& Instance();
    // Drops the controller so the next Instance() starts afresh; for tests, which run many
    // worlds in one process.
    static void DestroyInstanceForTests();

    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // The settings record.
    GameInfo& MyGameInfo() { return myGameInfo; }
    // The screen the application is on.
    ScenceName CurrentSceneName() const { return currentName; }
    void CurrentSceneName(ScenceName value) { currentName = value; }
    // The screen before the current one.
    ScenceName LastSceneName() const { return lastSceneName; }
    void LastSceneName(ScenceName value) { lastSceneName = value; }

    // Every board picture, in folder order.
    const std::vector<platform::PictureRef>& BoardSkinSprite() const { return boardSkinSprites; }
    // Every piece picture, in folder order.
    const std::vector<platform::PictureRef>& pieceSkinSprite() const { return pieceSkinSprites; }

    // The board picture and the background the player chose last, the same on every screen
    // and in every list: the "Board" and "Bg" keys (without them, the record's SkinBoard and
    // SkinId, which the older pickers kept), within the pictures there are.
    int CurrentBoardIndex() const;
    int CurrentBackgroundIndex() const;
    // Chooses board picture `index` (or background `index`) for every screen: the key and
    // the record's field take it at once, so both keep meaning what they always meant.
    void ChooseBoard(int index);
    void ChooseBackground(int index);

    // The board picture the player chose (index clamped to the last picture).
    platform::PictureRef GetCurrentBoardSkinSprite() const;
    // The piece picture of the player's skin.
    platform::PictureRef GetCurrentPlayerSkinSprite() const;
    // The piece picture of the opponent's skin.
    platform::PictureRef GetCurrentOpponentSkinSprite() const;
    // The background the player chose; the menus show it behind them.
    platform::PictureRef GetCurrentBackgroundSprite() const;
    // Background picture `index`, clamped to the last picture.
    platform::PictureRef GetBackgroundSprite(int index) const;
    // Hint pictures for the board's markers.
    platform::PictureRef GetHintCanMoveSprite() const { return hintCanMove; }
    platform::PictureRef GetHintError() const { return hintError; }
    platform::PictureRef GetHintMovePath() const { return hintMovePath; }
    platform::PictureRef GetHinSelected() const { return hintSelectedDistination; }

    // Writes / reads the mode of the game being set up or played.
    void setCurrentMode(GameModeType mode);
    GameModeType getCurrentMode() const;

    // A stage of the catalogue: its level and its number, 1 ... 300.
    struct StageChoice {
        GameModeType level = GameModeType::EASY;
        int number = 1;
    };
    // The stage screen chose a stage to be played; the game screen takes it when it starts.
    void ChooseStage(GameModeType level, int number) { chosenStage = StageChoice{level, number}; }
    // The stage last played, whose page the stage screen opens on; none before one.
    std::optional<StageChoice> LastStagePlayed() const { return lastStage; }
    void StagePlayed(GameModeType level, int number) { lastStage = StageChoice{level, number}; }
    // The stage chosen, once: the choice is used up.
    std::optional<StageChoice> TakeChosenStage() {
        std::optional<StageChoice> choice = chosenStage;
        chosenStage.reset();
        return choice;
    }

    // Goes to `stage` through the loading scene, added over the open scenes when
    // `loadIntop`, else replacing them; remembers the screen left.
    void loadScence(ScenceName stage, bool loadIntop);
    // Closes the scene of `stage` in the background and returns to the previous screen.
    void unLoadScence(ScenceName stage, bool loadIntop);

    // The scene name that shows `sceneName`; public so the gameplay screen, which repeats
    // loadScence's steps, and the tests can use the same table.
    static std::string getStringNameScence(ScenceName sceneName);

private:
    GameController() = default;
    void startGame(platform::Resources& resources);
    // Loads the skin and hint pictures from `resources`.
    void init(platform::Resources& resources);
    void loadSceneWithLoading(const std::string& sceneName, bool loadAdditive);
    static platform::PictureRef pick(const std::vector<platform::PictureRef>& list, int index);
    // The choice stored under `key`, else `fallback`, within the `count` pictures there are.
    static int storedChoice(const char* key, int fallback, std::size_t count);

    static std::unique_ptr<GameController> instance;

    GameInfo myGameInfo;
    ScenceName currentName = ScenceName::StageGame;
    std::vector<platform::PictureRef> bgSkinSprites;
    std::vector<platform::PictureRef> boardSkinSprites;
    std::vector<platform::PictureRef> pieceSkinSprites;
    platform::PictureRef hintCanMove;
    platform::PictureRef hintError;
    platform::PictureRef hintMovePath;
    platform::PictureRef hintSelectedDistination;
    ScenceName lastSceneName = ScenceName::StageGame;
    std::optional<StageChoice> chosenStage;
    std::optional<StageChoice> lastStage;
};
