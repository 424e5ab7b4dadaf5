#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace CheckersCli {

// The options of `save` and its three subcommands, as typed.
struct SaveOptions {
    // show: the file to print; write-snapshot, write-stages: the file to write.
    std::string file;
    // write-snapshot.
    int mode = 0;
    int size = 8;
    std::optional<std::string> board;
    std::optional<std::string> rules;
    std::string time;
    int red = 0;
    int black = 0;
    // write-stages: ID:STAR:DONE:UNLOCK:TIME, one per stage.
    std::vector<std::string> entries;

    CLI::App* show = nullptr;
    CLI::App* writeSnapshot = nullptr;
    CLI::App* writeStages = nullptr;

    // Declares `save`'s subcommands and their options on `save`, writing into this record.
    void AddTo(CLI::App& save);
};

// The save-file subcommands. Each returns the one-line message of what went wrong, or
// nothing when it did its work.
class SaveCommands {
public:
    // Prints the dump of a snapshot or a stage table file.
    static std::string Show(const std::string& file, std::ostream& out);
    // Writes a saved-game snapshot of the position the options describe.
    static std::string WriteSnapshot(const SaveOptions& options);
    // Writes a stage table of the given entries, or the first-run table without any.
    static std::string WriteStages(const SaveOptions& options);
};

}  // namespace CheckersCli
