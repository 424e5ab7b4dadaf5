#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The folder the game keeps its preferences, saved games and log in. Where it is: the
// folder given on the command line (--data-dir), else $CHECKERS_DATA_DIR, else
// $XDG_DATA_HOME/checkers/data (an absolute XDG_DATA_HOME only, as the XDG rules say),
// else ~/.local/share/checkers/data, the home folder being $HOME or, without it, the one the
// user database gives this user. With none of these there is no place for it (never a
// folder relative to wherever the game was started). The path never ends in a separator,
// so "path + name" and "path + '/' + name" both behave the same wherever it came from.
class DataFolder {
public:
    // Reads an environment variable; nothing when it is unset or empty.
    using Environment = std::function<std::optional<std::string>(const std::string&)>;
    // Looks up this user's home folder in the user database; nothing when there is none.
    using UserHome = std::function<std::optional<std::string>()>;

    // No folder: the game keeps nothing (tests that do not care).
    DataFolder() = default;
    explicit DataFolder(std::string path);

    // The folder for the given command-line choice (empty: none), environment and user
    // database; nothing when none of them gives a place (see whereNeeded).
    static std::optional<DataFolder> locate(const std::string& commandLine,
                                            const Environment& environment,
                                            const UserHome& userHome);
    // The same with this process's environment and the system's user database.
    static std::optional<DataFolder> locate(const std::string& commandLine = {});
    // This process's environment.
    static std::optional<std::string> processEnvironment(const std::string& name);
    // This process's user's home folder from the user database (an absolute path only).
    static std::optional<std::string> userDatabaseHome();
    // What to tell the person when locate finds no place: where the folder can be given.
    static std::string whereNeeded();

    bool isSet() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The path of the file `name` inside the folder.
    std::string file(const std::string& name) const;

    // Creates the folder and its parents when they are missing (the first use). False, with
    // the reason in `why`, when it cannot be made or is not a folder.
    bool create(std::string* why = nullptr) const;

private:
    std::string path_;
};

}  // namespace platform
