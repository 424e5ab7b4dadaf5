#pragma once

#include "base/Translation.h"
#include "platform/core/Handle.h"
#include "platform/objects/Component.h"

namespace platform {
class SceneObject;
class UiLabel;
}  // namespace platform

// A two-player result dialog made on demand from the template "prefabs/2PlayersWindow":
// one result line for each player's half; its buttons tell the listening screens through
// the message bus.
class TwoResultDialog : public platform::Component {
public:
    // The template's resource path.
    static constexpr const char* kTemplate = "prefabs/2PlayersWindow";
    static constexpr const char* kYouWin = checkers::trMark("You Win !");
    static constexpr const char* kYouLose = checkers::trMark("You Lose !");

    // The result lines of the top and the bottom half.
    platform::Handle<platform::UiLabel> topTitleImage;
    platform::Handle<platform::UiLabel> bottitleImage;

    // Makes the dialog under `parantLayout` and spreads it over it; null without the template.
    static TwoResultDialog* show(platform::SceneObject* parantLayout, int typeWin);
    // Not 0: the bottom half won; 0: the top half won.
    void updateWin(int type);
    void onMenuClick();
    void onPlayAgain();
    void onClosePopup();
    virtual void hide();
    // Shrinks the dialog away and destroys it; the parent's image goes transparent at once.
    void close();
};
