#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"

namespace platform {
class SceneObject;
class UiButton;
class UiLabel;
}  // namespace platform

// A won game's dialog made on demand from the template "prefabs/WinWindow": this game's
// time and the best time; its buttons tell the listening screens through the message bus.
class ResultDialog : public platform::Component {
public:
    // The template's resource path.
    static constexpr const char* kTemplate = "prefabs/WinWindow";

    // This game's time and the best time, as minutes:seconds.
    platform::Handle<platform::UiLabel> currentTimeTxt;
    platform::Handle<platform::UiLabel> newTimeBest;
    platform::Handle<platform::UiButton> btnNextStage;
    // The best and this game's time, milliseconds.
    std::int32_t mSecondOld = 0;
    std::int32_t mSecondnew = 0;

    // Makes the dialog under `parantLayout` and spreads it over it; null without the template.
    static ResultDialog* show(platform::SceneObject* parantLayout, int bestTime, int currentTime);
    // Keeps and shows the two times.
    void updateInfo(int secondOld, int secondnew);
    void onMenuClick();
    void onPlayAgain();
    void onPlayNextStage();
    void onClosePopup();
    virtual void hide();
    // Shrinks the dialog away and destroys it; the parent's image goes transparent at once.
    void close();

    // Milliseconds as "{minutes:00}:{seconds:00}", the minutes without whole hours.
    static std::string FormatMilliseconds(std::int64_t milliseconds);
};
