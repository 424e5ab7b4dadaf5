#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "persistence/GameTypes.h"
#include "persistence/StageInfo.h"
#include "persistence/StageUtils.h"

// The stage tables of the four computer levels Easy to Expert (Master has none), in memory
// and in one file per level in the data folder. Each change is written through at once.
class StageManager {
public:
    using Table = StageUtils::Table;

    // Stages per level.
    static constexpr std::int32_t MAX_LEVEL = 300;
    // Stages the stage screen shows at a time.
    static constexpr std::int32_t STAGES_PER_PAGE = 12;
    // The file of each level's table.
    static constexpr const char* FILE_NAME_EASY = "datasteasy.dat";
    static constexpr const char* FILE_NAME_MEDIUM = "datastmedium.dat";
    static constexpr const char* FILE_NAME_HARD = "datasthard.dat";
    static constexpr const char* FILE_NAME_EXPERT = "datastexpert.dat";

    // The single store, made (and its tables loaded) on first use.
    static StageManager& Instance();
    // Forgets the single store, so the next Instance() loads the files again as a new run
    // of the game would.
    static void ResetInstance();

    // A store with four empty tables; LoadStage fills them.
    StageManager() = default;

    // Loads the four tables, Easy to Expert; a level without a file gets the first-run table,
    // saved at once.
    void LoadStage();

    // The stages numbered page * 12 ... page * 12 + 11 of `mode` that exist, in number order.
    std::vector<std::shared_ptr<StageInfo>> getListWithPage(GameModeType mode, int page) const;
    // Stage `id` of `mode`, or null when there is none.
    std::shared_ptr<StageInfo> getStageInfo(GameModeType mode, int id) const;
    // Stage id + 1 of `mode`, or null when there is none.
    std::shared_ptr<StageInfo> getNextStageInfo(GameModeType mode, int id) const;
    // Replaces stage `id` of `mode` with `stage` (kept, not copied), unlocks the stage after
    // it and saves the level's table; nothing when the level or the stage does not exist,
    // or when `stage` is null.
    void UpdateStageResult(GameModeType mode, int id, std::shared_ptr<StageInfo> stage);

    // The tables of the four levels.
    const Table& StageEasy() const { return mStageEasy; }
    void StageEasy(Table value) { mStageEasy = std::move(value); }
    const Table& MStageMedium() const { return mStageMedium; }
    void MStageMedium(Table value) { mStageMedium = std::move(value); }
    const Table& MStageHard() const { return mStageHard; }
    void MStageHard(Table value) { mStageHard = std::move(value); }
    const Table& MStageExpert() const { return mStageExpert; }
    void MStageExpert(Table value) { mStageExpert = std::move(value); }

    // The table of a fresh installation: stages 0 ... 299, only stage 0 unlocked.
    static Table FirstRunTable();
    // The file name of a level, or null outside EASY ... EXPERT.
    static const char* FileNameOf(GameModeType mode);
    // The table of a level, or null for a mode without stages.
    const Table* tableOf(GameModeType mode) const;

private:
    Table* tableOf(GameModeType mode);

    Table mStageEasy;
    Table mStageMedium;
    Table mStageHard;
    Table mStageExpert;
};
