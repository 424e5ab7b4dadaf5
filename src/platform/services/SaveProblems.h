#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// What the game could not save, for the player to hear of in one short line on screen
// ("Could not save the game: the disk is full"). The savers say how each save went; the
// line is news once per cause: the same cause again is not told at every save, but another
// cause is, and so is the same one after a save of that kind went through in between. The
// lines wait here until the screen takes them, at most one for each kind of save. Frame
// thread only.
class SaveProblems {
public:
    // What was being saved.
    enum class What {
        // The game against the computer, at each of the person's turns and on Home.
        Game,
        // A played game added to games.pdn.
        GameRecord,
        // The settings record and the other preferences.
        Settings,
        // A level's stage table.
        Stages,
    };
    // Why, as the player is told it.
    enum class Cause {
        // No room left: a full disk, or the user's share of it used up.
        DiskFull,
        // The folder or the file may not be written (permissions, a read-only disk).
        CannotWrite,
        // Anything else.
        Other,
    };

    // The cause of a failure with the system's error number `systemError` (0: unknown).
    static Cause causeOf(int systemError);
    // The line that tells the player.
    static std::string lineFor(What what, Cause cause);

    // A save of `what` failed with `systemError`. True when this is news (the line then
    // waits for the screen): the first failure of `what`, a cause other than its last one,
    // or a failure after a save of `what` went through.
    bool failed(What what, int systemError);
    // A save of `what` went through: its next failure is news again.
    void succeeded(What what);

    // The lines not yet shown, oldest first; they are shown now and leave the queue.
    std::vector<std::string> take();
    // Whether a line waits.
    bool waiting() const { return !waiting_.empty(); }

private:
    static constexpr std::size_t kKinds = 4;
    std::array<std::optional<Cause>, kKinds> told_{};
    std::vector<std::pair<What, std::string>> waiting_;
};

}  // namespace platform
