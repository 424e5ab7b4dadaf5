/*
 * Fills a panel of stage cards with one page of the current mode's stages. UpdatePage records the
 * page and starts the refresh routine, which waits for the end of the frame, hides the cards, then
 * shows and fills them in the order of the stages the store returns.
 */
#include "screens/StagePage.h"

#include <cstddef>

#include "persistence/StageCatalogue.h"
#include "persistence/StageManager.h"
#include "platform/objects/SceneObject.h"
#include "platform/ui/UiLabel.h"
#include "screens/StageObjectBoard.h"
#include "session/StagePlay.h"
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
    // Hiding every card first clears the previous page: with 5 stages, the cards from index 5 on
    // stay hidden.
    for (const auto& card : stageList) {
        if (card) card->setActive(false);
    }
    const GameModeType mode = app->getCurrentMode();
    const auto stages = StageManager::Instance().getListWithPage(mode, _currentPage);
    const StageCatalogue* catalogue = StagePlay::Catalogue(world());
    for (std::size_t i = 0; i < stages.size() && i < stageList.size(); ++i) {
        SceneObject* card = stageList[i].get();
        // An empty slot skips its stage; later stages keep their own positions.
        if (card == nullptr) continue;
        card->setActive(true);
        if (auto* board = card->component<StageObjectBoard>()) {
            board->app = app;
            board->UpdateInfo(stages[i]);
            // The caption names the stage's board and rules when the catalogue has it.
            const CatalogueStage* stage =
                catalogue != nullptr ? catalogue->stage(mode, stages[i]->Id() + 1) : nullptr;
            if (platform::UiLabel* caption = board->_nameTxt.get()) {
                if (stage != nullptr)
                    caption->setText(stage->cardLabelShown());
                else
                    caption->setMessage(StageObjectBoard::kCaption);
            }
        }
    }
}
