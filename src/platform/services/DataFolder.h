#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

// The folder the game keeps its preferences, saved games and log in. Where it is: the
// folder given on the command line (--data-dir), else $CHECKERS_DATA_DIR, else
// $XDG_DATA_HOME/checkers/data (an absolute XDG_DATA_HOME only, as the XDG rules say),
// else ~/.local/share/checkers/data. The path never ends in a separator, so "path + name"
// and "path + '/' + name" both behave the same wherever it came from.
class DataFolder {
public:
    // Reads an environment variable; nothing when it is unset or empty.
    using Environment = std::function<std::optional<std::string>(const std::string&)>;

    // No folder: the game keeps nothing (tests that do not care).
    DataFolder() = default;
    explicit DataFolder(std::string path);

    // The folder for the given command-line choice (empty: none) and environment.
    static DataFolder locate(const std::string& commandLine, const Environment& environment);
    // The same with this process's environment.
    static DataFolder locate(const std::string& commandLine = {});
    // This process's environment.
    static std::optional<std::string> processEnvironment(const std::string& name);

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
