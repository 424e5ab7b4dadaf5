#pragma once

#include <cstdint>

#include "shell/IMessageEventListener.h"

namespace MessageEvent {

// Notifications about a game in progress, sent by the settings screen and the end-of-game
// dialogs to whichever screens are listening.
class IMessageEventPauseGamePlay : public virtual IMessageEventListener {
public:
    // The settings screen closed; shouldRestart when the change needs a new game.
    virtual void onResumeGamePlay(bool shouldRestart) = 0;
    // The settings screen closed with this skin chosen.
    virtual void onSkinChange(std::int32_t skinIndex) = 0;
    // A dialog's play-again button.
    virtual void onPlayAgainPlay() = 0;
    // The result dialog's next-stage button.
    virtual void onPlayNextStagePlay() = 0;
    // A dialog's menu button.
    virtual void onGoToHome() = 0;
};

}  // namespace MessageEvent
