#pragma once

#include <memory>
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Routine.h"
#include "platform/objects/SceneDirector.h"

namespace platform {
class UiImage;
class UiLabel;
}  // namespace platform

// The component of the first scene: uncovers the splash, loads the main menu in the
// background behind a filling progress bar, covers the screen again and lets the menu in
// once it is ready.
class SplashManager : public platform::Component {
public:
    // The scene opened after the splash.
    static constexpr const char* kMenuScene = "MenuScene";
    // Seconds the cover takes to clear, the pause before loading, the bar's fill and the
    // cover's return.
    static constexpr float kUncoverSeconds = 1.5f;
    static constexpr float kPauseSeconds = 0.1f;
    static constexpr float kFillSeconds = 3.0f;
    static constexpr float kCoverSeconds = 0.5f;
    // Half a cycle of the loading text's pulse.
    static constexpr float kPulseSeconds = 1.0f;
    // The frame rate the game asks for.
    static constexpr int kFrameRate = 60;

    // A full-screen cover, opaque at the start and again before the menu comes.
    platform::UiImage* Fade = nullptr;
    // The progress bar, drawn partly filled.
    platform::UiImage* Fill = nullptr;
    // The pulsing "loading" text; it pulses through a fade group on its object (added when
    // missing), since a label's alpha is not tweened directly.
    platform::UiLabel* LoadingTxt = nullptr;
    // The scene to open.
    std::string sceneName;
    // The running background load of that scene.
    std::shared_ptr<platform::SceneLoad> asyncOperation;

protected:
    void whenCreated() override;
    void beforeFirstFrame() override;

private:
    platform::Routine showSplash();
    platform::Routine activateWhenReady();
    void pulseLoadingText();
    void fillThenCover();
};
