#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"
#include "platform/objects/Routine.h"

namespace platform {
class SceneObject;
}

class GameController;

// One of the stage screen's three sliding panels: twelve cards that show one page of the
// current level's stages.
class StagePage : public platform::Component {
public:
    // The application controller, whose current level the page shows; set by the screen's
    // builder, never null.
    GameController* app = nullptr;
    // The twelve cards, in card order (each with a StageObjectBoard).
    std::vector<platform::Handle<platform::SceneObject>> stageList;
    // The page this panel shows, from 0.
    int _currentPage = 0;

    // Shows page `page`: the cards are filled in at the end of the frame, from the stage
    // store's table of the current level, each captioned with its stage's board and rules
    // from the catalogue. Cards without a stage stay hidden.
    void UpdatePage(int page);

private:
    platform::Routine refresh();

    platform::RoutineHandle refreshing;
};
