#include "screens/StagePage.h"

#include <cstddef>

#include "persistence/StageManager.h"
#include "platform/SceneObject.h"
#include "screens/StageObjectBoard.h"
#include "shell/GameController.h"

using namespace platform;

void StagePage::UpdatePage(int page) {
    _currentPage = page;
    // A newer page replaces a refresh still waiting: only the last page asked for shows.
    refreshing.stop();
    refreshing = startRoutine(refresh());
}

Routine StagePage::refresh() {
    co_await endOfFrame();
    for (const auto& card : stageList) {
        if (card) card->setActive(false);
    }
    const auto stages =
        StageManager::Instance().getListWithPage(app->getCurrentMode(), _currentPage);
    for (std::size_t i = 0; i < stages.size() && i < stageList.size(); ++i) {
        SceneObject* card = stageList[i].get();
        if (card == nullptr) continue;
        card->setActive(true);
        if (auto* board = card->component<StageObjectBoard>()) {
            board->app = app;
            board->UpdateInfo(stages[i]);
        }
    }
}
