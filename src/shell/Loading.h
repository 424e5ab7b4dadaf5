#pragma once

#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Routine.h"
#include "platform/objects/SceneDirector.h"

namespace platform {
class UiSlider;
}

// The component of the loading scene: loads the requested scene in the background, shows
// its progress on a slider, and closes the loading scene once the load is done.
class Loading : public platform::Component {
public:
    // The loading scene's name.
    static constexpr const char* kSceneName = "Loading";

    // The scene the next loading scene loads; kept until the next request.
    static std::string sceneNameToLoad;
    // How that scene joins the open ones.
    static platform::SceneLoadMode loadSceneMode;

    // Shows the load's progress.
    platform::UiSlider* progressBar = nullptr;

protected:
    void beforeFirstFrame() override;

private:
    platform::Routine loadRequested();
};
