#include "cli/PdnCommands.h"

#include <cstdlib>
#include <optional>
#include <ostream>

#include "base/PrintableText.h"
#include "cli/NumberOption.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/PdnFile.h"

using Assets::Script::Role;
using persistence::PdnFile;
using persistence::PdnGame;

namespace CheckersCli {

namespace {

// Returns the status 2 itself, so a caller can report and leave in one statement. The message may
// carry a file name as typed, which is why it goes through `printable`.
int Refuse(std::ostream& err, const std::string& message) {
    err << "checkers-cli: " << checkers::printable(message) << '\n';
    return 2;
}

// A reader of the file's games, or the message why it cannot be read. The file is read a
// game at a time, so a file of any size goes through in bounded memory.
checkers::Result<persistence::PdnReader> Open(const std::string& file) {
    if (file.empty()) return checkers::fail("the file name is empty: give the path of a game file");
    auto reader = persistence::PdnReader::Open(file);
    if (!reader) return checkers::fail(reader.error().message);
    return reader;
}

}  // namespace

void PdnOptions::AddTo(CLI::App& pdn) {
    pdn.require_subcommand(1);
    check = pdn.add_subcommand(
        "check",
        "Replay every game of a game file under its tags (exit 2 at the first illegal "
        "turn, naming its game and move number)");
    check->add_option("FILE", file, "The game file (.pdn)")->required();

    toSnapshot = pdn.add_subcommand(
        "to-snapshot",
        "Write the final position of one game as a computer level's saved game, the person "
        "to move");
    toSnapshot->add_option("FILE", file, "The game file (.pdn)")->required();
    toSnapshot->add_option("--game", game, "Which game of the file, 1 for the first")
        ->required()
        ->transform(WholeNumberIn(1, 1000000, "from 1 to 1000000"));
    toSnapshot
        ->add_option("--level", level,
                     "Computer level: 0 Easy, 1 Medium, 2 Hard, 3 Expert, 4 Master")
        ->required()
        ->transform(WholeNumberIn(0, 4, "from 0 to 4"));
    toSnapshot->add_option("--data-dir", dataDir,
                           "The game's data folder (default: $CHECKERS_DATA_DIR)");
}

int PdnCommands::Check(const PdnOptions& options, std::ostream& out, std::ostream& err) {
    auto reader = Open(options.file);
    if (!reader) return Refuse(err, "pdn check: " + reader.error().message);
    while (true) {
        auto game = reader->Next();
        if (!game) return Refuse(err, "pdn check: " + options.file + ": " + game.error().message);
        if (!*game) break;
        auto replay = PdnFile::Play(**game);
        if (!replay)
            return Refuse(err, options.file + ": game " + std::to_string(reader->gamesRead()) +
                                   ", " + replay.error().message);
    }
    const std::size_t games = reader->gamesRead();
    out << checkers::printable(options.file) << ": " << games << (games == 1 ? " game" : " games")
        << ", every turn legal\n";
    return 0;
}

int PdnCommands::ToSnapshot(const PdnOptions& options, std::ostream& out, std::ostream& err) {
    auto reader = Open(options.file);
    if (!reader) return Refuse(err, "pdn to-snapshot: " + reader.error().message);
    // The games before the one asked for are read (they must be readable) but not kept.
    std::optional<PdnGame> wanted;
    while (!wanted) {
        auto next = reader->Next();
        if (!next)
            return Refuse(err, "pdn to-snapshot: " + options.file + ": " + next.error().message);
        if (!*next) break;
        if (reader->gamesRead() == static_cast<std::size_t>(options.game))
            wanted = std::move(*next);
    }
    if (!wanted) {
        const std::size_t games = reader->gamesRead();
        return Refuse(err, "--game: the file has " + std::to_string(games) +
                               (games == 1 ? " game" : " games") + ", not " +
                               std::to_string(options.game));
    }
    const PdnGame& game = *wanted;
    // A saved game resumes with the person (the Black side) to move: the opener is chosen
    // so that the side to move after the last turn is the Black side.
    const auto opener = PdnFile::OpenerLeaving(game, Role::Black);
    if (!opener)
        return Refuse(err, options.file + ": game " + std::to_string(options.game) + ", " +
                               opener.error().message);
    auto replay = PdnFile::Play(game, *opener);
    if (!replay)
        return Refuse(err, options.file + ": game " + std::to_string(options.game) + ", " +
                               replay.error().message);

    std::string folder = options.dataDir;
    if (folder.empty()) {
        const char* env = std::getenv("CHECKERS_DATA_DIR");
        if (env != nullptr) folder = env;
    }
    if (folder.empty())
        return Refuse(err,
                      "pdn to-snapshot: no data folder: give --data-dir or set "
                      "CHECKERS_DATA_DIR");
    // The game's own place for the level's saved game, inside the folder; an earlier
    // version's file beside the folder goes once the new one is written, as the game does.
    const std::string path = GameProgressUtils::PathIn(folder, options.level);

    GameProgressUtils::GameSnapshot snapshot{
        ModeOfComputerLevel(options.level).value_or(GameModeType::EASY),
        0,
        0.0f,
        replay->logic.Clone(),
        replay->blackTurns,
        replay->whiteTurns};
    const auto check = GameProgressUtils::FromRecord(GameProgressUtils::ToRecord(snapshot));
    if (!check) return Refuse(err, "the snapshot would not load: " + check.error().message);
    const auto written = GameProgressUtils::SaveInFolder(folder, snapshot, options.level);
    if (!written) return Refuse(err, written.error().message);
    out << "game " << options.game << " (" << game.moves.size() << " turns) written to "
        << checkers::printable(path) << '\n';
    return 0;
}

}  // namespace CheckersCli
