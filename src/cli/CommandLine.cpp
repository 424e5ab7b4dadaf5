#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/GameSetup.h"
#include "cli/Match.h"
#include "cli/NumberOption.h"
#include "cli/QueryCommands.h"
#include "cli/SaveCommands.h"

namespace CheckersCli {

namespace {

constexpr std::array<std::string_view, 5> kSubcommands = {"moves", "perft", "ai", "match", "save"};
constexpr std::string_view kSubcommandList = "moves, perft, ai, match or save";

// Bad input: one line naming what is wrong.
int Refuse(std::ostream& err, std::string message) {
    // CLI11 messages are meant to be single lines, but a stray newline must not split ours.
    for (char& c : message)
        if (c == '\n' || c == '\r') c = ' ';
    err << "checkers-cli: " << message << '\n';
    return 2;
}

// What CLI11 cannot say well: a missing subcommand, or a first word that is none of them.
// Returns an empty message when the first argument is fine.
std::string CheckFirstArgument(int argc, const char* const* argv) {
    if (argc < 2) return "missing subcommand: use " + std::string(kSubcommandList);
    const std::string_view first = argv[1];
    if (first == "-h" || first == "--help") return {};
    for (std::string_view name : kSubcommands)
        if (first == name) return {};
    if (!first.empty() && first.front() == '-')
        return "unknown option '" + std::string(first) + "' before the subcommand (" +
               std::string(kSubcommandList) + ")";
    return "unknown subcommand '" + std::string(first) + "': use " + std::string(kSubcommandList);
}

// CLI11's message for a parse error, reworded where it speaks in CLI11's own terms.
std::string Describe(const CLI::ParseError& e) {
    const std::string message = e.what();
    // "--size: 1 required INT:6|8|10 missing" is an option given without its value.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr &&
        message.ends_with(" missing")) {
        const std::size_t colon = message.find(':');
        if (colon != std::string::npos) return message.substr(0, colon) + ": the value is missing";
    }
    // "--size: At Most 1 required but received 2" is an option given twice.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr &&
        message.find("At Most 1 required") != std::string::npos) {
        const std::size_t colon = message.find(':');
        if (colon != std::string::npos) return message.substr(0, colon) + ": given more than once";
    }
    return message;
}

}  // namespace

int CommandLine::Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "The checkers rules engine and computer opponent from the command line. The "
        "Black side plays the red pieces (the person, or player one), the White side "
        "the black pieces (the computer, or player two).",
        "checkers-cli"};
    app.require_subcommand(1);

    GameOptions movesGame;
    CLI::App* moves = app.add_subcommand(
        "moves", "List the legal turns of the side to move, one a line, in the game's order");
    movesGame.AddTo(*moves);

    GameOptions perftGame;
    int depth = 0;
    bool divide = false;
    CLI::App* perft = app.add_subcommand(
        "perft", "Count the positions DEPTH turns deep (total on the last line)");
    perftGame.AddTo(*perft);
    perft->add_option("--depth", depth, "Number of turns to look ahead (0 or more)")
        ->required()
        ->transform(WholeNumberIn(0, 1000, "from 0 to 1000"));
    perft->add_flag("--divide", divide, "First print each root turn with its own count");

    GameOptions aiGame;
    int level = 0;
    CLI::App* ai = app.add_subcommand(
        "ai", "Print the turn the computer picks for the side to move (exit 1 when it has none)");
    aiGame.AddTo(*ai);
    ai->add_option("--level", level, "Computer level: 0 Easy, 1 Medium, 2 Hard, 3 Expert")
        ->required()
        ->transform(WholeNumberIn(0, 3, "from 0 to 3"));

    GameOptions matchGame;
    MatchOptions matchOptions;
    CLI::App* match = app.add_subcommand(
        "match", "Let two computer levels play each other, Black opening by default");
    matchGame.AddTo(*match);
    match
        ->add_option("--black", matchOptions.blackLevel,
                     "Level of the Black side (red pieces), 0..3")
        ->required()
        ->transform(WholeNumberIn(0, 3, "from 0 to 3"));
    match
        ->add_option("--white", matchOptions.whiteLevel,
                     "Level of the White side (black pieces), 0..3")
        ->required()
        ->transform(WholeNumberIn(0, 3, "from 0 to 3"));
    match->add_option("--games", matchOptions.games, "Number of games (default 1)")
        ->transform(WholeNumberIn(1, 1000000, "from 1 to 1000000"));
    match
        ->add_option("--max-turns", matchOptions.maxTurns,
                     "Turns (one side's move each) after which a game is a draw (default 200)")
        ->transform(WholeNumberIn(1, 1000000, "from 1 to 1000000"));
    match->add_flag("--show", matchOptions.show,
                    "Draw the board after every turn (pausing briefly at a terminal)");

    SaveOptions saveOptions;
    CLI::App* save = app.add_subcommand(
        "save",
        "Show and write saved-game snapshots and stage tables (show, write-snapshot, "
        "write-stages)");
    saveOptions.AddTo(*save);

    if (const std::string problem = CheckFirstArgument(argc, argv); !problem.empty())
        return Refuse(err, problem);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is the only "error" that succeeds: CLI11 prints the help of the subcommand.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e, out, err);
        return Refuse(err, Describe(e));
    }

    if (save->parsed()) {
        std::string problem;
        if (saveOptions.show->parsed()) {
            problem = SaveCommands::Show(saveOptions.file, out);
        } else if (saveOptions.writeSnapshot->parsed()) {
            problem = SaveCommands::WriteSnapshot(saveOptions);
        } else {
            problem = SaveCommands::WriteStages(saveOptions);
        }
        if (!problem.empty()) return Refuse(err, problem);
        out.flush();
        return 0;
    }

    const GameOptions& game = moves->parsed()   ? movesGame
                              : perft->parsed() ? perftGame
                              : ai->parsed()    ? aiGame
                                                : matchGame;
    auto setup = GameSetup::From(game);
    if (!setup) return Refuse(err, setup.error().message);

    int status = 0;
    if (moves->parsed()) {
        status = QueryCommands::Moves(*setup, out);
    } else if (perft->parsed()) {
        status = QueryCommands::Perft(*setup, depth, divide, out, err);
    } else if (ai->parsed()) {
        status = QueryCommands::Ai(*setup, level, out);
    } else {
        status = Match(*setup, matchOptions).Play(out, err);
    }
    out.flush();
    return status;
}

}  // namespace CheckersCli
