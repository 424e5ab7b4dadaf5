#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"
#include "platform/services/ReviewTask.h"
#include "session/GameWindowsHost.h"

namespace platform {
class FadeGroup;
class ReviewFlow;
class SceneObject;
class UiLabel;
}  // namespace platform

// The window of a won game against the computer: this game's time and the level's best
// time, confetti, and on the third win ever the store's rating prompt.
class WinController : public platform::Component {
public:
    // The preference that counts the wins shown.
    static constexpr const char* kWinCounterKey = "winCounter";
    // The win that asks for a rating.
    static constexpr std::int32_t kReviewOnWin = 3;

    // The live instance, set when the component is created.
    static WinController* instance;

    // This game's time and the level's best time, in milliseconds.
    platform::Handle<platform::UiLabel> currentTimeTxt;
    platform::Handle<platform::UiLabel> newTimeBest;
    // The same two times as the clock shows them, minutes:seconds, beside the milliseconds.
    platform::Handle<platform::UiLabel> currentClockTxt;
    platform::Handle<platform::UiLabel> bestClockTxt;
    // The celebration effect (an object with a ParticleEffect).
    platform::Handle<platform::SceneObject> Confetti;
    // The window's content.
    platform::Handle<platform::FadeGroup> popup;
    // The game the window stands over, handed over by the session manager; nothing is asked
    // of a game while none is.
    platform::Handle<GameWindowsHost> host;
    // Wins shown so far, kept in "winCounter".
    std::int32_t winShowCounter = 0;
    // The review flow asked, and the ticket it handed out while the prompt is up.
    platform::ReviewFlow* reviewClient = nullptr;
    std::optional<platform::ReviewTicket> reviewTicket;

    ~WinController() override;

    // Opens the window with the level's best time and this game's time (milliseconds).
    void show(int bestTime, int currentTime);
    // The window's button: closes it and starts a new game with the same settings.
    void NewGame();

protected:
    void whenCreated() override;
    void beforeFirstFrame() override;

private:
    // Asks the store for a review ticket and launches the prompt with it. Runs on through
    // the flow's completions, so closing the window does not end it.
    void requestReview();
};
