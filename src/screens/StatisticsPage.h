#pragma once

#include <string>
#include <vector>

#include "base/Translation.h"
#include "persistence/GameStatistics.h"
#include "platform/core/Handle.h"
#include "platform/objects/Component.h"

namespace platform {
class SceneObject;
class UiLabel;
class World;
}  // namespace platform
class GameInfo;

// The statistics page, over the main menu and over the settings screen: for each computer
// level and for the two players' games, the games played, won, lost and drawn, the best
// time and the winning streaks, and each level's stages done and stars; counted from the
// game record and the stage store each time the page opens. Its reset button asks first,
// then counts from the end of the record on and clears the best times: the record itself
// (games.pdn and the files it moved on to) and the stage progress stay as they are.
class StatisticsPage : public platform::Component {
public:
    static constexpr const char* kResetTitle = checkers::trMark("Reset statistics?");
    static constexpr const char* kResetQuestion = checkers::trMark(
        "The games counted so far and the best times start again from zero. Your game record "
        "(games.pdn) and your stage progress stay.");
    // The note under the tables: where the numbers come from, since when.
    static constexpr const char* kFromRecord =
        checkers::trMark("From your game record (games.pdn) and your stage progress.");
    static constexpr const char* kSinceReset = checkers::trMark(
        "From your game record (games.pdn) since you reset the statistics, and your stage "
        "progress.");
    // Said after the note: whose results the two players' row holds.
    static constexpr const char* kTwoPlayersNote =
        checkers::trMark(" With two players, won and lost are player one's.");
    static constexpr const char* kNoDataFolder =
        checkers::trMark("This run keeps no data folder: there is no game record to count.");
    // A best time not yet set.
    static constexpr const char* kNoTime = "-";

    // The labels of one row of the games table.
    struct GamesRow {
        platform::Handle<platform::UiLabel> caption, played, won, lost, drawn, best, streak,
            longest;
    };
    // The labels of one row of the stages table, and the row itself (hidden for a mode
    // without stages).
    struct StagesRow {
        platform::Handle<platform::SceneObject> row;
        platform::Handle<platform::UiLabel> caption, done, stars;
    };
    // One of each for every row of kStatisticsLevels, in its order.
    std::vector<GamesRow> games;
    std::vector<StagesRow> stages;
    platform::Handle<platform::UiLabel> note;
    // The page as a whole, and the reset question over it.
    platform::Handle<platform::SceneObject> root;
    platform::Handle<platform::SceneObject> question;
    // The settings record whose best times are shown and reset; set by the layout.
    GameInfo* info = nullptr;

    // Counts the statistics of the world's data folder and preferences: the record from the
    // stored reset mark, the stage store, the best times of `info`.
    static GameStatistics Count(platform::World& world, const GameInfo& info,
                                std::string* problem = nullptr);
    // Resets them: the reset mark at the record's end, stored, and no best times.
    static void Reset(platform::World& world, GameInfo& info);
    // A cell's text: a count, a best time in minutes:seconds as the clock shows it ("-"
    // for none), stages or stars out of how many there are.
    static std::string CountText(int count);
    static std::string TimeText(std::int32_t milliseconds);
    static std::string OutOfText(int count, int of);

    // Counts and fills the page, and shows it.
    void show();
    // Its close button and the back key: the click, then hidden (the question first, when
    // it is open).
    void close();
    bool isShown() const;
    // The reset button: the question. Its answers: reset, and the page filled again; or
    // nothing.
    void askReset();
    void confirmReset();
    void cancelReset();
    bool questionShown() const;
    // Writes `statistics` into the labels.
    void fill(const GameStatistics& statistics, bool sinceReset, const std::string& problem);
};
