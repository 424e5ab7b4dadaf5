#pragma once

#include <string>

namespace platform {

// The game's claim on its data folder, so that two copies of the game never write the same
// preferences and saved games at once: an advisory lock (flock) on the file kFileName in
// the folder. It is released when this object goes, and by the system when the process
// ends in any way, a kill included. Readers that write nothing (the command-line tool)
// take none.
class DesktopFolderLock {
public:
    // The lock file inside the data folder.
    static constexpr const char* kFileName = "checkers.lock";

    enum class State {
        // This process holds the folder.
        Held,
        // Another process holds it.
        HeldElsewhere,
        // No lock could be taken (a folder that cannot be written and holds no lock file,
        // a file system without locks): nothing stops a second copy, but nothing is wrong
        // with this one either.
        Unavailable,
    };

    // Tries to take the lock of `folder` at once, without waiting.
    static DesktopFolderLock take(const std::string& folder);

    DesktopFolderLock(DesktopFolderLock&& other) noexcept;
    DesktopFolderLock& operator=(DesktopFolderLock&& other) noexcept;
    DesktopFolderLock(const DesktopFolderLock&) = delete;
    DesktopFolderLock& operator=(const DesktopFolderLock&) = delete;
    // Releases the lock.
    ~DesktopFolderLock();

    State state() const { return state_; }
    // The process id written by the holder when the folder is held elsewhere, 0 when it
    // is not known.
    long holder() const { return holder_; }
    // In words fit for a person: whose the folder is (HeldElsewhere) or why no lock was
    // taken (Unavailable); empty when held.
    const std::string& message() const { return message_; }

private:
    DesktopFolderLock() = default;

    int fd_ = -1;
    State state_ = State::Unavailable;
    long holder_ = 0;
    std::string message_;
};

}  // namespace platform
