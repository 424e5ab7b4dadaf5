#pragma once

#include <cstdint>

// One numbered stage of a computer level: its stars, whether it is done and unlocked, and
// the best time. The stage store shares these objects with the stage screen.
class StageInfo {
public:
    // No time recorded yet; any real time is smaller.
    static constexpr std::int32_t NO_TIME = 2147483647;

    // A stage with no time, no stars, not done and locked (Id 0).
    StageInfo() = default;
    StageInfo(std::int32_t id, std::int32_t star, std::int32_t isDone, std::int32_t isUnlock,
              std::int32_t timePlay)
        : timePlay(timePlay), id(id), star(star), isDone(isDone), isUnlock(isUnlock) {}

    // Best time.
    std::int32_t TimePlay() const { return timePlay; }
    void TimePlay(std::int32_t value) { timePlay = value; }
    // Stage number from 0 (shown as Id + 1).
    std::int32_t Id() const { return id; }
    void Id(std::int32_t value) { id = value; }
    // Stars earned, 0 ... 3.
    std::int32_t Star() const { return star; }
    void Star(std::int32_t value) { star = value; }
    // 1 when the stage has been completed.
    std::int32_t IsDone() const { return isDone; }
    void IsDone(std::int32_t value) { isDone = value; }
    // 1 when the stage may be played; any value above 0 counts as unlocked.
    std::int32_t IsUnlock() const { return isUnlock; }
    void IsUnlock(std::int32_t value) { isUnlock = value; }

    friend bool operator==(const StageInfo&, const StageInfo&) = default;

private:
    // Declaration order is the order of the members in a stage file.
    std::int32_t timePlay = NO_TIME;
    std::int32_t id = 0;
    std::int32_t star = 0;
    std::int32_t isDone = 0;
    std::int32_t isUnlock = 0;
};
