#pragma once

namespace platform {
class Scene;
class SceneDirector;
}  // namespace platform

// The main menu: the title over the current background, the home page (New Game, Choose
// Level, Quick Play, Continue, and settings, help and exit), the quick-play page, the New
// Game pop-up, the sliding level window and the screen fade, run by MainController and
// MenuManager.
class MenuScene {
public:
    static constexpr const char* kSceneName = "MenuScene";

    // Names of the objects the menu's components and its tests look up.
    static constexpr const char* kHomePage = "Home Page";
    static constexpr const char* kQuickPlayPage = "Quick Play Page";
    static constexpr const char* kNewGamePopup = "New Game Popup";
    static constexpr const char* kLevelWindow = "Level Window";
    static constexpr const char* kFade = "Fade";
    static constexpr const char* kBackground = "Background";

    // The pages' indices for MenuManager::showPage.
    static constexpr int kHome = 0;
    static constexpr int kQuickPlay = 1;

    // Registers the builder under kSceneName.
    static void registerScene(platform::SceneDirector& scenes);
    // Fills an empty scene with the menu.
    static void build(platform::Scene& scene);
};
