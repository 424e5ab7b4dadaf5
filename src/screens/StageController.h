#pragma once

#include <string>
#include <vector>

#include "persistence/GameTypes.h"
#include "platform/core/Handle.h"
#include "platform/objects/Routine.h"
#include "shell/GameSceneBase.h"

namespace platform {
class SceneObject;
class UiButton;
class UiLabel;
}  // namespace platform
class GameController;
class StagePage;

// The stage screen: the 300 stages of the current computer level as 25 pages of 12 cards.
// Pages turn by a swipe of more than 50 pixels or by the next and previous buttons; three
// panels slide to show the turn, a row of dots marks the page and a text counts it ("1/25").
// It shows the stage store, opening on the page of the stage of its level played last; a
// card's click plays its stage, the back key only the click sound.
class StageController : public GameSceneBase {
public:
    // A swipe must move further than this many screen pixels to turn a page.
    static constexpr float kSwipePixels = 50;
    // Seconds a page turn takes.
    static constexpr float kTurnSeconds = 0.5f;
    // Canvas units between two page dots.
    static constexpr float kDotSpacing = 42;

    // The application controller: the level shown, the background skin, the way back to the
    // menu. Set by the screen's builder; never null.
    GameController* app = nullptr;
    // The background, which shows the current background skin.
    platform::Handle<platform::SceneObject> bg;
    // A second background layer, left as the scene made it.
    platform::Handle<platform::SceneObject> bg2;
    // The panel in the middle (the page shown), the one to its left (previous page) and the
    // one to its right (next page); they swap roles after every turn.
    platform::Handle<StagePage> page1;
    platform::Handle<StagePage> page2;
    platform::Handle<StagePage> page3;
    // The page number and count ("1/25"), and the level's title.
    platform::Handle<platform::UiLabel> _pageTxt;
    platform::Handle<platform::UiLabel> _titleTxt;
    // The previous and next page buttons (the scene binds their clicks).
    platform::Handle<platform::UiButton> backBtn;
    platform::Handle<platform::UiButton> nextBtn;
    // The page in the middle, 0 ... 24.
    int _currentPage = 0;
    // The page being turned to; equals _currentPage while no turn runs.
    int _nextPage = 0;
    int _perPage = 12;
    int _maxPage = 25;
    int _maxPageMod = 0;
    // A page turn is running: swipes and further turns wait for it to end.
    bool isMove = false;
    // The running turn goes to the next page (true) or the previous one.
    bool isNext = false;
    // The parent of the page dots.
    platform::Handle<platform::SceneObject> listBot;
    // The empty dots, one per page, in page order.
    std::vector<platform::Handle<platform::SceneObject>> listObj;
    // The empty dot's model in the scene: its local position is the first dot's.
    platform::Handle<platform::SceneObject> dotEmpty;
    // The current-page marker: the scene's model at first, then the marker made from it.
    platform::Handle<platform::SceneObject> dotFull;
    // The object templates the dots and the marker are made from (copies of the models).
    std::string dotEmptyTemplate;
    std::string dotFullTemplate;
    // Horizontal screen position where the current touch or mouse press began.
    float moveBegen = 0;

    // The title of a level: "MEDIUM", "HARD", "EXPERT", and "EASY" for anything else.
    static std::string getTitleByMode(GameModeType mode);
    // Shows the current background skin on `bg`.
    void setBackground();
    // The next and previous page buttons: the click sound, then a turn unless the page is
    // already the last (first) one or a turn is running.
    void OnNextStage();
    void OnBackStage();
    // The back button: the click sound only (the scene does the leaving).
    void onBackScene();

    // The back key: the click sound only.
    void OnBackButtonPressed() override;
    // Swipe detection while no turn runs.
    void UpdateState() override;

protected:
    void beforeFirstFrame() override;

private:
    platform::Routine startPages();
    void buildDots();
    void showPageText();
    // Where a swipe that ended at screen x `endX` leads.
    void swipeEnded(float endX);
    void slide(bool toNext);
    void completeTurn();
};
