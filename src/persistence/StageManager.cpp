#include "persistence/StageManager.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

std::unique_ptr<StageManager>& instanceSlot() {
    static std::unique_ptr<StageManager> instance;
    return instance;
}

}  // namespace

StageManager& StageManager::Instance() {
    std::unique_ptr<StageManager>& slot = instanceSlot();
    if (!slot) {
        slot = std::make_unique<StageManager>();
        slot->LoadStage();
    }
    return *slot;
}

void StageManager::ResetInstance() {
    instanceSlot().reset();
}

StageManager::Table StageManager::FirstRunTable() {
    Table table;
    for (std::int32_t k = 0; k < MAX_LEVEL; ++k) {
        table.emplace_hint(
            table.end(), k,
            std::make_shared<StageInfo>(k, 0, 0, k == 0 ? 1 : 0, StageInfo::NO_TIME));
    }
    return table;
}

const char* StageManager::FileNameOf(GameModeType mode) {
    switch (mode) {
        case GameModeType::EASY:
            return FILE_NAME_EASY;
        case GameModeType::MEDIUM:
            return FILE_NAME_MEDIUM;
        case GameModeType::HARD:
            return FILE_NAME_HARD;
        case GameModeType::EXPERT:
            return FILE_NAME_EXPERT;
        default:
            return nullptr;
    }
}

StageManager::Table* StageManager::tableOf(GameModeType mode) {
    switch (mode) {
        case GameModeType::EASY:
            return &mStageEasy;
        case GameModeType::MEDIUM:
            return &mStageMedium;
        case GameModeType::HARD:
            return &mStageHard;
        case GameModeType::EXPERT:
            return &mStageExpert;
        default:
            return nullptr;
    }
}

const StageManager::Table* StageManager::tableOf(GameModeType mode) const {
    return const_cast<StageManager*>(this)->tableOf(mode);
}

void StageManager::LoadStage() {
    for (GameModeType mode :
         {GameModeType::EASY, GameModeType::MEDIUM, GameModeType::HARD, GameModeType::EXPERT}) {
        const char* fileName = FileNameOf(mode);
        std::optional<Table> table = StageUtils::LoadData(fileName);
        if (!table) {
            table = FirstRunTable();
            // A failed save changes nothing here: the table is used all the same and the
            // next run tries again.
            StageUtils::Save(fileName, *table);
        }
        // An unreadable file leaves an empty table: no stages for the level this run, and
        // its file stays as it is.
        *tableOf(mode) = std::move(*table);
    }
}

std::vector<std::shared_ptr<StageInfo>> StageManager::getListWithPage(GameModeType mode,
                                                                      int page) const {
    std::vector<std::shared_ptr<StageInfo>> list;
    const Table* table = tableOf(mode);
    if (table == nullptr) return list;
    // Numbers beyond int32 exist in no table; work in 64 bits so no page overflows.
    const std::int64_t first = std::int64_t{page} * STAGES_PER_PAGE;
    const std::int64_t last = first + STAGES_PER_PAGE - 1;
    if (last < INT32_MIN || first > INT32_MAX) return list;
    const auto from =
        table->lower_bound(static_cast<std::int32_t>(std::max<std::int64_t>(first, INT32_MIN)));
    for (auto it = from; it != table->end() && it->first <= last; ++it) list.push_back(it->second);
    return list;
}

std::shared_ptr<StageInfo> StageManager::getStageInfo(GameModeType mode, int id) const {
    const Table* table = tableOf(mode);
    if (table == nullptr) return nullptr;
    const auto it = table->find(id);
    return it == table->end() ? nullptr : it->second;
}

std::shared_ptr<StageInfo> StageManager::getNextStageInfo(GameModeType mode, int id) const {
    const Table* table = tableOf(mode);
    if (table == nullptr || id == INT32_MAX) return nullptr;
    const auto it = table->find(id + 1);
    return it == table->end() ? nullptr : it->second;
}

void StageManager::UpdateStageResult(GameModeType mode, int id, std::shared_ptr<StageInfo> stage) {
    Table* table = tableOf(mode);
    if (table == nullptr || !stage) return;
    const auto it = table->find(id);
    if (it == table->end()) return;
    it->second = std::move(stage);
    // Completing a stage opens the next; the last stage opens nothing.
    if (id != INT32_MAX) {
        const auto next = table->find(id + 1);
        if (next != table->end() && next->second) next->second->IsUnlock(1);
    }
    // A failed save leaves the change in memory; nothing more can be done about it here.
    StageUtils::Save(FileNameOf(mode), *table);
}
