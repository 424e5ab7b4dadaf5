#pragma once

#include <memory>

#include "base/Translation.h"
#include "platform/core/Colour.h"
#include "platform/core/Handle.h"
#include "platform/objects/Component.h"

namespace platform {
class UiButton;
class UiImage;
class UiLabel;
}  // namespace platform
class GameController;
class StageInfo;
class StageStarBoard;

// One card of the stage screen: the stage's number, up to three stars, and whether it can
// be played. An unlocked card is coloured and opens the stage on the game screen; a locked
// one is white on the locked box and does nothing.
class StageObjectBoard : public platform::Component {
public:
    // The texts' colour on an unlocked card ("#3cb4c2").
    static constexpr platform::Colour kUnlockedColour{60.0f / 255.0f, 180.0f / 255.0f,
                                                      194.0f / 255.0f, 1.0f};
    // The texts' colour on a locked card.
    static constexpr platform::Colour kLockedColour{1, 1, 1, 1};
    // The caption of a card whose stage the catalogue does not name.
    static constexpr const char* kCaption = checkers::trMark("STAGE");
    // The card pictures of an unlocked and of a locked stage.
    static constexpr const char* kUnlockedBox = "UI/StageBox_1";
    static constexpr const char* kLockedBox = "UI/StageBox_2";

    // The caption (the stage's board and rules, "8×8 American", set by the page that fills
    // the card) and the stage number.
    platform::Handle<platform::UiLabel> _nameTxt;
    platform::Handle<platform::UiLabel> _noId;
    // The three stars, first to third.
    platform::Handle<StageStarBoard> _star1;
    platform::Handle<StageStarBoard> _star2;
    platform::Handle<StageStarBoard> _star3;
    // The application controller, by which a press plays the stage of its current level;
    // set by the page that fills the card (nothing is played without it).
    GameController* app = nullptr;
    // The stage shown (shared with the stage store); null until UpdateInfo.
    std::shared_ptr<StageInfo> _stageData;
    // The card's own button and picture, on the card's object; looked up before the first
    // frame (or at the first UpdateInfo, whichever comes first).
    platform::Handle<platform::UiButton> btnClick;
    platform::Handle<platform::UiImage> bgBoard;

    // Shows `info`: its number, its stars, and locked or unlocked. Null shows nothing.
    void UpdateInfo(std::shared_ptr<StageInfo> info);
    // The card's click: the click sound, then the stage on the game screen.
    void onClick();

protected:
    void beforeFirstFrame() override;

private:
    void lookUpOwnParts();
    void setTextColour(platform::Colour c);
};
