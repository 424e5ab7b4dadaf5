/*
 * Gathers the statistics, writes them into two tables of labels and resets them on request. show
 * counts through Count, passes the result to fill and only then makes the page visible. Reset
 * stores a mark in the preferences, which later counts read back as their starting point, and
 * clears the best times in the settings record. askReset opens a question that confirmReset or
 * cancelReset answers.
 */
#include "screens/StatisticsPage.h"

#include "base/Translation.h"
#include "persistence/GameInfo.h"
#include "persistence/PrefsKeys.h"
#include "persistence/StageManager.h"
#include "platform/core/Log.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiLabel.h"
#include "session/GameSession.h"
#include "session/ResultDialog.h"
#include "shell/SoundController.h"

namespace {

void setText(const platform::Handle<platform::UiLabel>& label, const std::string& text) {
    if (platform::UiLabel* l = label.get()) l->setText(text);
}

void playClick() {
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
}

// The data folder's path; empty when this run keeps none.
std::string folderOf(platform::World& world) {
    const platform::DataFolder& folder = world.services().dataFolder();
    return folder.isSet() ? folder.path() : std::string();
}

}  // namespace

GameStatistics StatisticsPage::Count(platform::World& world, const GameInfo& info,
                                     std::string* problem) {
    GameStatistics statistics;
    const auto mark =
        GameStatistics::Mark::FromText(world.prefs().getString(PrefsKeys::statisticsFrom));
    statistics.CountRecord(folderOf(world), mark, problem);
    statistics.CountStages(StageManager::Instance());
    // Best times come from the settings record, not from the game record or the stage store, so
    // they are filled in separately; a level without a row is skipped.
    for (const StatisticsLevel& level : kStatisticsLevels)
        if (LevelStatistics* row = statistics.Row(level.mode))
            row->bestTime = GameSession::getBestTime(info, level.mode);
    return statistics;
}

void StatisticsPage::Reset(platform::World& world, GameInfo& info) {
    platform::PreferenceStore& prefs = world.prefs();
    prefs.setString(PrefsKeys::statisticsFrom, GameStatistics::MarkAtEnd(folderOf(world)).ToText());
    prefs.save();
    // The mark does not cover best times, so they are cleared level by level; a level that has
    // none is not saved again.
    for (const StatisticsLevel& level : kStatisticsLevels)
        if (GameSession::getBestTime(info, level.mode) != GameInfo::NO_BEST_TIME)
            GameSession::saveBestTime(info, level.mode, GameInfo::NO_BEST_TIME);
}

std::string StatisticsPage::CountText(int count) {
    return std::to_string(count);
}

std::string StatisticsPage::TimeText(std::int32_t milliseconds) {
    // Other negative values are treated like the no-time marker, so FormatMilliseconds gets only
    // zero or more.
    if (milliseconds == GameInfo::NO_BEST_TIME || milliseconds < 0) return kNoTime;
    return ResultDialog::FormatMilliseconds(milliseconds);
}

std::string StatisticsPage::OutOfText(int count, int of) {
    // A count of 3 out of 20 gives "3 / 20".
    return std::to_string(count) + " / " + std::to_string(of);
}

void StatisticsPage::show() {
    if (info == nullptr) return;
    std::string problem;
    const GameStatistics statistics = Count(world(), *info, &problem);
    // A problem does not keep the page from opening: its details go to the log, and fill adds only
    // a general sentence to the note.
    if (!problem.empty()) world().log().warning("Statistics: the game record: " + problem);
    const bool sinceReset = !world().prefs().getString(PrefsKeys::statisticsFrom).empty();
    fill(statistics, sinceReset, problem);
    // A question still open is closed here, which is also how it goes away after confirmReset.
    if (platform::SceneObject* q = question.get()) q->setActive(false);
    if (platform::SceneObject* o = root.get()) o->setActive(true);
}

void StatisticsPage::close() {
    playClick();
    // While the question is open, closing takes away only the question; the next close hides the
    // page.
    if (questionShown()) {
        cancelReset();
        return;
    }
    if (platform::SceneObject* o = root.get()) o->setActive(false);
}

bool StatisticsPage::isShown() const {
    const platform::SceneObject* o = root.get();
    return o != nullptr && o->activeSelf();
}

void StatisticsPage::askReset() {
    playClick();
    if (platform::SceneObject* q = question.get()) q->setActive(true);
}

void StatisticsPage::confirmReset() {
    playClick();
    if (info != nullptr) Reset(world(), *info);
    // Showing again after the reset counts from the new mark, so the labels do not keep the old
    // numbers.
    show();
}

void StatisticsPage::cancelReset() {
    if (platform::SceneObject* q = question.get()) q->setActive(false);
}

bool StatisticsPage::questionShown() const {
    const platform::SceneObject* q = question.get();
    return q != nullptr && q->activeSelf();
}

void StatisticsPage::fill(const GameStatistics& statistics, bool sinceReset,
                          const std::string& problem) {
    const std::vector<LevelStatistics>& rows = statistics.Rows();
    // Rows and label sets are paired by position, not by mode, so both lists must keep the same
    // order; the shorter one sets the limit.
    for (std::size_t i = 0; i < rows.size() && i < games.size(); ++i) {
        const LevelStatistics& r = rows[i];
        const GamesRow& g = games[i];
        if (platform::UiLabel* l = g.caption.get()) l->setMessage(r.caption);
        setText(g.played, CountText(r.played));
        setText(g.won, CountText(r.won));
        setText(g.lost, CountText(r.lost));
        setText(g.drawn, CountText(r.drawn));
        setText(g.best, TimeText(r.bestTime));
        setText(g.streak, CountText(r.currentStreak));
        setText(g.longest, CountText(r.longestStreak));
    }
    for (std::size_t i = 0; i < rows.size() && i < stages.size(); ++i) {
        const LevelStatistics& r = rows[i];
        const StagesRow& s = stages[i];
        // A hidden row still gets its texts below; only its visibility depends on the mode having
        // stages.
        if (platform::SceneObject* o = s.row.get()) o->setActive(r.stages > 0);
        if (platform::UiLabel* l = s.caption.get()) l->setMessage(r.caption);
        setText(s.done, OutOfText(r.stagesDone, r.stages));
        setText(s.stars, OutOfText(r.stars, r.mostStars));
    }
    // A missing data folder takes precedence over a reset mark, since there is then no record for
    // the mark to apply to.
    std::string line = checkers::tr(folderOf(world()).empty() ? kNoDataFolder
                                    : sinceReset              ? kSinceReset
                                                              : kFromRecord);
    // This text begins with its own space, while the sentence about an unreadable record needs one
    // added before it.
    line += checkers::tr(kTwoPlayersNote);
    if (!problem.empty()) {
        line += ' ';
        line += checkers::tr("Part of the record cannot be read; the log says why.");
    }
    setText(note, line);
}
