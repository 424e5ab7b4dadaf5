#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Result.h"

namespace platform {

// The folder the game keeps its preferences, saved games and log in: everything the game
// writes lies inside it. Where it is: the folder given on the command line (--data-dir),
// else $CHECKERS_DATA_DIR, else $XDG_DATA_HOME/checkers/data (an absolute XDG_DATA_HOME
// only, as the XDG rules say), else ~/.local/share/checkers/data, the home folder being
// $HOME or, without it, the one the user database gives this user. With none of these there
// is no place for it. A relative folder from the command line or $CHECKERS_DATA_DIR is
// taken from the folder the game was started in and made absolute once, so that the log
// and every message name the folder in full. The path never ends in a separator.
//
// The folder is the player's own: the folders the game makes for it are readable by their
// owner only (mode 0700), and so are the files it writes there (0600).
class DataFolder {
public:
    // Reads an environment variable; nothing when it is unset or empty.
    using Environment = std::function<std::optional<std::string>(const std::string&)>;
    // Looks up this user's home folder in the user database; nothing when there is none.
    using UserHome = std::function<std::optional<std::string>()>;
    // The folder a relative path is taken from; nothing when it cannot be told.
    using WorkingFolder = std::function<std::optional<std::string>()>;

    // Who chose the folder: the player (the command line, $CHECKERS_DATA_DIR, or a caller's
    // own), or the game (the usual place under the home folder), which alone makes an
    // existing folder private (see create).
    enum class Origin { Named, UsualPlace };

    // No folder: the game keeps nothing (tests that do not care).
    DataFolder() = default;
    explicit DataFolder(std::string path, Origin origin = Origin::Named);

    // The folder for the given command-line choice (empty: none), environment, user
    // database and working folder; an error when none of them gives a place (see
    // whereNeeded) or a relative one cannot be made absolute.
    static checkers::Result<DataFolder> locate(const std::string& commandLine,
                                               const Environment& environment,
                                               const UserHome& userHome,
                                               const WorkingFolder& workingFolder);
    // The same with this process's environment, the system's user database and the
    // process's working folder.
    static checkers::Result<DataFolder> locate(const std::string& commandLine = {});
    // This process's environment.
    static std::optional<std::string> processEnvironment(const std::string& name);
    // This process's user's home folder from the user database (an absolute path only).
    static std::optional<std::string> userDatabaseHome();
    // This process's working folder.
    static std::optional<std::string> processWorkingFolder();
    // What to tell the person when locate finds no place: where the folder can be given.
    static std::string whereNeeded();

    bool isSet() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    Origin origin() const { return origin_; }
    // The path of the file `name` inside the folder.
    std::string file(const std::string& name) const;

    // Creates the folder and its missing parents, each with mode 0700 (the first use). The
    // usual place, when it exists already and is this user's, loses any access of others
    // (an earlier version made it readable by all); a folder the player named keeps its
    // mode. False, with the reason in `why` and the system's error number in
    // `systemError`, when it cannot be made or is not a folder.
    bool create(std::string* why = nullptr, int* systemError = nullptr) const;

    // Takes away every access of others from this user's plain files directly in the folder
    // whose names match one of `patterns` (a name, or a name with one '*' standing for any
    // text): files an earlier version wrote readable by all. Links and anything but a plain
    // file are left alone. Says how many files changed.
    int makeFilesPrivate(const std::vector<std::string>& patterns) const;

    // Whether `name` matches `pattern` (see makeFilesPrivate).
    static bool matches(const std::string& pattern, const std::string& name);

private:
    std::string path_;
    Origin origin_ = Origin::Named;
};

}  // namespace platform
