/*
 * Declares the options of `save` and carries out its subcommands: dumping a save file as text, or
 * building a snapshot or stage table and writing it. CLI11 fills the fields of a SaveOptions
 * record while parsing, so the record must stay in place from AddTo until the command has run. The
 * command functions then check what the parser could not, such as empty file names, the clock and
 * the stage entries. They report through the returned string, where empty means success. Both
 * writers finish their own checks before they call the function that writes the file.
 */
#include "cli/SaveCommands.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <memory>
#include <ostream>
#include <string_view>
#include <utility>

#include "base/PrintableText.h"
#include "cli/GameSetup.h"
#include "cli/NumberOption.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/SaveFile.h"
#include "persistence/StageManager.h"
#include "persistence/StageUtils.h"
#include "persistence/nrbf/NrbfDump.h"

namespace CheckersCli {

namespace {

using persistence::SaveFile;
using persistence::nrbf::NrbfDump;

// A clock reading in seconds: a plain decimal number, 0 or more ("12.5", "3").
bool ParseSeconds(std::string_view text, float& value) {
    if (text.empty()) return false;
    const char* last = text.data() + text.size();
    // The fixed format takes no exponent, so "1e3" stops at the e and fails the test that the
    // whole text was used; "12.5 " fails it through its trailing space.
    const auto [end, error] = std::from_chars(text.data(), last, value, std::chars_format::fixed);
    // from_chars also accepts "inf" and "nan", hence the finite test. The sign bit is tested
    // rather than value < 0 so that "-0" is refused too.
    return error == std::errc() && end == last && std::isfinite(value) && !std::signbit(value);
}

// "ID:STAR:DONE:UNLOCK:TIME" as five whole numbers.
bool ParseStageEntry(std::string_view text, int (&fields)[5]) {
    // Each round cuts one field off the front of the text. On failure the fields before the bad
    // one have already been overwritten, so the caller must not use the array then.
    for (int i = 0; i < 5; ++i) {
        const std::size_t colon = text.find(':');
        const bool lastField = i == 4;
        // A colon has to follow each of the first four fields and none may follow the fifth:
        // "1:2:3:4" fails at i = 3, and a sixth field fails at i = 4.
        if ((colon == std::string_view::npos) != lastField) return false;
        const std::string_view part = lastField ? text : text.substr(0, colon);
        if (!ParseWholeNumber(part, fields[i])) return false;
        if (!lastField) text.remove_prefix(colon + 1);
    }
    return true;
}

}  // namespace

void SaveOptions::AddTo(CLI::App& save) {
    // Exactly one subcommand has to be given, which is why all three can bind their file argument
    // to the same `file` field.
    save.require_subcommand(1);

    show = save.add_subcommand(
        "show", "Print what a snapshot or stage table file holds (told apart by its root object)");
    show->add_option("FILE", file, "The save file")->required();

    writeSnapshot = save.add_subcommand(
        "write-snapshot", "Write a saved-game snapshot of a position, with an empty history");
    writeSnapshot->add_option("OUT", file, "The file to write")->required();
    writeSnapshot
        ->add_option("--mode", mode,
                     "Game mode: 0 Easy, 1 Medium, 2 Hard, 3 Expert, 5 Master (two-player "
                     "games, 4, are never saved)")
        ->required()
        ->transform(WholeNumberIn(0, 5, "from 0 to 5"));
    writeSnapshot->add_option("--size", size, "Board size: 6, 8 or 10")
        ->required()
        ->transform(BoardSizeNumber());
    // The board and the rules are optional values, so an option left out stays distinct from one
    // given as an empty text.
    writeSnapshot->add_option("--board", board,
                              "Position, as for `moves` (default: the starting position); "
                              "the piece counts are taken from it");
    writeSnapshot->add_option("--rules", rules,
                              "Rule flags that are on, as for `moves` (default as there)");
    // Stored as typed; WriteSnapshot converts it with ParseSeconds, so a bad clock is refused
    // there and not by the parser.
    writeSnapshot->add_option("--time", time, "The game clock in seconds (0 or more)")->required();
    writeSnapshot->add_option("--red", red, "Move counter of the Black side (red pieces)")
        ->required()
        ->transform(WholeNumberIn(0, INT_MAX, "from 0"));
    writeSnapshot->add_option("--black", black, "Move counter of the White side (black pieces)")
        ->required()
        ->transform(WholeNumberIn(0, INT_MAX, "from 0"));

    writeStages = save.add_subcommand(
        "write-stages",
        "Write a stage table of the given stages, or the first-run table of 300 without any");
    writeStages->add_option("OUT", file, "The file to write")->required();
    writeStages->add_option("ENTRIES", entries,
                            "Stages as ID:STAR:DONE:UNLOCK:TIME, each stored under its ID");
}

std::string SaveCommands::Show(const std::string& file, std::ostream& out) {
    if (file.empty())
        return "save show: the file name is empty: give the path of a snapshot or stage table "
               "file";
    const auto save = SaveFile::read(file);
    // Only a malformed file gets its name put in front here.
    if (!save) {
        // A file that is missing or cannot be read is named by its message already.
        if (save.error().kind != checkers::Error::Kind::Malformed) return save.error().message;
        return file + ": " + save.error().describe();
    }
    const auto dump = NrbfDump::saveFile(**save);
    if (!dump) return file + ": " + dump.error().message;
    // The dump quotes names and texts from the file: their control characters are shown
    // escaped, line by line.
    std::string_view rest = *dump;
    // The text is cut at its newlines before escaping, since a newline is itself a control
    // character and would otherwise be escaped with the rest.
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        out << checkers::printable(line);
        // A last line without a newline is printed without one. When the dump does end in a
        // newline, the remaining text becomes empty and the loop condition ends it.
        if (end == std::string_view::npos) break;
        out << '\n';
        rest.remove_prefix(end + 1);
    }
    return {};
}

std::string SaveCommands::WriteSnapshot(const SaveOptions& options) {
    if (options.file.empty())
        return "save write-snapshot: the file name is empty: give the path of the file to write";
    float seconds = 0.0f;
    if (!ParseSeconds(options.time, seconds))
        return "--time: expects a number of seconds, 0 or more, got '" + options.time + "'";

    GameOptions game;
    game.size = options.size;
    game.board = options.board;
    game.rules = options.rules;
    // The position goes through the same GameSetup as other commands use, so a faulty size, board
    // or rule text comes back as its message.
    auto setup = GameSetup::From(game);
    if (!setup) return setup.error().message;

    GameProgressUtils::GameSnapshot snapshot{static_cast<GameModeType>(options.mode),
                                             0,
                                             seconds,
                                             setup->logic.Clone(),
                                             options.red,
                                             options.black};
    // Write only what the game would load back.
    const auto check = GameProgressUtils::FromRecord(GameProgressUtils::ToRecord(snapshot));
    // The round trip through the record happens in memory before WriteFile is called, so a
    // snapshot that fails it leaves an existing file at that path untouched.
    if (!check) return "the snapshot would not load: " + check.error().message;
    const auto written = GameProgressUtils::WriteFile(options.file, snapshot);
    return written ? std::string() : written.error().message;
}

std::string SaveCommands::WriteStages(const SaveOptions& options) {
    if (options.file.empty())
        return "save write-stages: the file name is empty: give the path of the file to write";
    StageUtils::Table table;
    // No entries means the first-run table, not an empty one.
    if (options.entries.empty()) {
        table = StageManager::FirstRunTable();
    } else {
        for (const std::string& entry : options.entries) {
            int f[5] = {0, 0, 0, 0, 0};
            if (!ParseStageEntry(entry, f))
                return "stage '" + entry +
                       "': expects ID:STAR:DONE:UNLOCK:TIME, five whole numbers";
            auto stage = std::make_shared<StageInfo>(f[0], f[1], f[2], f[3], f[4]);
            // The ID is both the map key and the first field of the stage. emplace keeps the
            // earlier stage and reports false for a second one with the same ID, so 5:3:1:1:40
            // followed by 5:0:0:1:0 ends the command instead of dropping an entry silently.
            if (!table.emplace(f[0], std::move(stage)).second)
                return "stage '" + entry + "': stage " + std::to_string(f[0]) +
                       " is given more than once";
        }
    }
    // Reached only once every entry has been accepted; one bad entry means that no file is
    // written.
    const auto written = StageUtils::WriteFile(options.file, table);
    return written ? std::string() : written.error().message;
}

}  // namespace CheckersCli
