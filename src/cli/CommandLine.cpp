/*
 * Turns a command line into one run of one subcommand and an exit status. Run declares the
 * subcommands with their options, screens the first words with CheckFirstArgument, lets CLI11
 * parse, and then dispatches. Parsing writes straight into the option structs, so these are locals
 * that live through the dispatch. Refusals made here go through Refuse, and the Describe helpers
 * reword CLI11's messages from what the app recorded while parsing. The pdn, analyse and save
 * commands return early; the others share one path through GameSetup.
 */
#include "cli/CommandLine.h"

#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <string_view>

#include "base/PrintableText.h"
#include "cli/AnalyseCommand.h"
#include "cli/GameSetup.h"
#include "cli/Match.h"
#include "cli/NumberOption.h"
#include "cli/PdnCommands.h"
#include "cli/QueryCommands.h"
#include "cli/SaveCommands.h"
#include "cli/WhyCommand.h"

namespace CheckersCli {

namespace {

// These names must match the ones given to add_subcommand: a subcommand missing here is refused by
// CheckFirstArgument before CLI11 sees it. The array length is spelled out, so a new name changes
// that number too, and the text list below it is kept by hand.
constexpr std::array<std::string_view, 8> kSubcommands = {"moves", "perft", "ai",   "analyse",
                                                          "match", "why",   "save", "pdn"};
constexpr std::string_view kSubcommandList = "moves, perft, ai, analyse, match, why, save or pdn";
// The words after `save` get the same early check, so these must match what SaveOptions::AddTo
// declares.
constexpr std::array<std::string_view, 3> kSaveSubcommands = {"show", "write-snapshot",
                                                              "write-stages"};
constexpr std::string_view kSaveSubcommandList = "show, write-snapshot or write-stages";

// The deepest perft asked for (a depth of 12 already takes seconds from the start), the
// most games of one match, and the depth from which a perft at a terminal shows progress.
constexpr int kDeepestPerft = 20;
constexpr int kMostGames = 10000;
constexpr int kPerftProgressDepth = 9;

// Bad input: one line naming what is wrong. What came from the command line is shown with
// its control characters escaped, so it can neither split the line nor reach the terminal.
int Refuse(std::ostream& err, const std::string& message) {
    err << "checkers-cli: " << checkers::printable(message) << '\n';
    // Status 2 marks refused input, apart from the 1 that `analyse` gives when the side has no
    // turn.
    return 2;
}

// What CLI11 cannot say well: a missing subcommand, or a first word that is none of them.
// Returns an empty message when the first argument is fine.
std::string CheckFirstArgument(int argc, const char* const* argv) {
    // argv[0] is the program itself, so fewer than two entries means that no word was given.
    if (argc < 2) return "missing subcommand: use " + std::string(kSubcommandList);
    const std::string_view first = argv[1];
    // These three are valid without a subcommand and are left for CLI11 to answer.
    if (first == "-h" || first == "--help" || first == "--version") return {};
    const bool known =
        std::find(kSubcommands.begin(), kSubcommands.end(), first) != kSubcommands.end();
    // Tested ahead of the general case, so `--size moves` is told about an option in the wrong
    // place and not about a subcommand of that name. An empty first word skips this test, since
    // front() needs a character, and is reported as unknown subcommand ''.
    if (!known && !first.empty() && first.front() == '-')
        return "unknown option '" + std::string(first) + "' before the subcommand (" +
               std::string(kSubcommandList) + ")";
    if (!known)
        return "unknown subcommand '" + std::string(first) + "': use " +
               std::string(kSubcommandList);
    // For the other subcommands, whatever follows the first word is left to the parse.
    if (first != "save") return {};
    // `save` needs one of its own subcommands; CLI11 would only say that one is required.
    if (argc < 3) return "save: missing subcommand: use " + std::string(kSaveSubcommandList);
    const std::string_view second = argv[2];
    // Only the help flags pass here; `save --version` is answered as an unknown option.
    if (second == "-h" || second == "--help") return {};
    for (std::string_view name : kSaveSubcommands)
        if (second == name) return {};
    if (!second.empty() && second.front() == '-')
        return "save: unknown option '" + std::string(second) + "' before the subcommand (" +
               std::string(kSaveSubcommandList) + ")";
    return "save: unknown subcommand '" + std::string(second) + "': use " +
           std::string(kSaveSubcommandList);
}

// The innermost command the command line reached: "save show", "perft"; "" for none.
std::string ParsedPath(const CLI::App& command) {
    // The filter lets each declared subcommand through, and parsed() then picks the one that was
    // used. For `save show` the outer call finds save, the inner call returns "show", and the two
    // are joined with a space.
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
        if (!sub->parsed()) continue;
        const std::string inner = ParsedPath(*sub);
        return inner.empty() ? sub->get_name() : sub->get_name() + " " + inner;
    }
    return {};
}

// The words of the command line that no command took, named by the innermost command that
// was left with them: "perft: unexpected argument ''".
std::string DescribeExtras(const CLI::App& command, const std::string& path) {
    // Subcommands are asked before the command itself, so the innermost one holding leftover words
    // gives the message. A parsed subcommand with none left returns an empty text, and the search
    // falls back to this level's own words.
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
        if (!sub->parsed()) continue;
        const std::string inner =
            DescribeExtras(*sub, path.empty() ? sub->get_name() : path + " " + sub->get_name());
        if (!inner.empty()) return inner;
    }
    const std::vector<std::string> words = command.remaining();
    if (words.empty()) return {};
    // The path is empty only for the top-level app, which is then called by the program's name.
    const std::string name = path.empty() ? "checkers-cli" : path;
    const std::string help =
        " (checkers-cli " + (path.empty() ? "" : path + " ") + "--help lists what it takes)";
    const std::string& first = words.front();
    // The first leftover word chooses the wording: for `--foo 3` only --foo is named. A lone dash
    // counts as a plain word because of the length test.
    if (first.size() > 1 && first.front() == '-') {
        return name + ": unknown option '" + first + "'" + help;
    }
    std::string quoted;
    // Quoting each word keeps an empty one visible: a word a followed by an empty one comes out as
    // 'a', ''.
    for (const std::string& word : words) quoted += (quoted.empty() ? "'" : ", '") + word + "'";
    return name + ": unexpected argument" + (words.size() == 1 ? " " : "s ") + quoted + help;
}

// CLI11's message for a parse error, reworded where it speaks in CLI11's own terms.
std::string Describe(const CLI::ParseError& e, const CLI::App& app) {
    // The branches below go by exception type and, where one type covers several cases, by the
    // text of the message as well. A branch that does not find what it needs falls through, so
    // CLI11's own wording is the last resort.
    const std::string message = e.what();
    // "The following argument was not expected: " names the words, but neither which command
    // was left with them nor an empty one.
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
        if (std::string extras = DescribeExtras(app, ""); !extras.empty()) return extras;
    }
    // "FILE is required" does not say of which command, nor where to look.
    if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr &&
        message.ends_with(" is required")) {
        // With FILE missing after `save show`, the result begins "save show: FILE is required".
        // With no parsed command there is no name to add, and the message stays as it is.
        const std::string path = ParsedPath(app);
        if (!path.empty())
            return path + ": " + message + " (checkers-cli " + path +
                   " --help lists what it takes)";
    }
    // "--size: 1 required INT:6|8|10 missing" is an option given without its value.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr &&
        message.ends_with(" missing")) {
        // Keeps the option's name before the colon and drops the rest, so the example becomes
        // "--size: the value is missing".
        const std::size_t colon = message.find(':');
        if (colon != std::string::npos) return message.substr(0, colon) + ": the value is missing";
    }
    // "--size: At Most 1 required but received 2" is an option given twice.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr &&
        message.find("At Most 1 required") != std::string::npos) {
        // The same cut turns this example into "--size: given more than once".
        const std::size_t colon = message.find(':');
        if (colon != std::string::npos) return message.substr(0, colon) + ": given more than once";
    }
    return message;
}

}  // namespace

// Returns 2 for a refusal made here, CLI11's own status for help and version, and otherwise 0 or
// what the chosen command returns.
int CommandLine::Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "The checkers rules engine and computer opponent from the command line. The "
        "Black side plays the red pieces (the person, or player one), the White side "
        "the black pieces (the computer, or player two).",
        "checkers-cli"};
    // Exactly one subcommand is required. The dispatch below leans on this: its last branches take
    // `match` without testing for it.
    app.require_subcommand(1);
    app.set_version_flag("--version", "checkers-cli " CHECKERS_VERSION,
                         "Print the program's name and version, then exit");

    // CLI11 keeps references to the bound variables, so each set must outlive app.parse().
    // Separate sets let several commands declare the same options without sharing values.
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
    perft
        ->add_option("--depth", depth,
                     "Number of turns to look ahead, 0 to " + std::to_string(kDeepestPerft) +
                         " (a long run at a terminal shows its progress on standard error)")
        ->required()
        ->transform(WholeNumberIn(0, kDeepestPerft, "from 0 to " + std::to_string(kDeepestPerft)));
    perft->add_flag("--divide", divide, "First print each root turn with its own count");
    // The two counting flags write straight into this object, which is later handed to
    // QueryCommands::Perft.
    Assets::Script::PerftCounting counting;
    perft->add_flag("--bulk", counting.bulk,
                    "Count the last turn of each line from the number of turns listed there, "
                    "without playing them");
    perft->add_flag("--unique", counting.unique,
                    "Count once the captures that take the same pieces and go from and to the "
                    "same squares (the same captures in another order)");

    GameOptions aiGame;
    int level = 0;
    CLI::App* ai = app.add_subcommand(
        "ai", "Print the turn the computer picks for the side to move (exit 1 when it has none)");
    aiGame.AddTo(*ai);
    ai->add_option("--level", level, "Computer level: 0 Easy, 1 Medium, 2 Hard, 3 Expert")
        ->required()
        ->transform(WholeNumberIn(0, 3, "from 0 to 3"));

    AnalyseOptions analyseOptions;
    // AddTo keeps the subcommand's pointer in analyseOptions.command, which the dispatch tests
    // after the parse.
    analyseOptions.AddTo(app);

    GameOptions matchGame;
    MatchOptions matchOptions;
    CLI::App* match = app.add_subcommand(
        "match", "Let two computer levels play each other, Black opening by default");
    matchGame.AddTo(*match);
    // Both sides accept 4, the analysis engine, which the --level option of `ai` does not.
    match
        ->add_option("--black", matchOptions.blackLevel,
                     "Level of the Black side (red pieces), 0..3, or 4 for the analysis engine")
        ->required()
        ->transform(WholeNumberIn(0, 4, "from 0 to 4"));
    match
        ->add_option("--white", matchOptions.whiteLevel,
                     "Level of the White side (black pieces), 0..3, or 4 for the analysis "
                     "engine")
        ->required()
        ->transform(WholeNumberIn(0, 4, "from 0 to 4"));
    // Unlike `analyse --ms`, zero is refused: this command has no depth option that could limit a
    // search without a clock.
    match
        ->add_option("--ms", matchOptions.analysisMs,
                     "Thinking time of the analysis engine (level 4) per turn, in "
                     "milliseconds, 1 to 600000 (default 200)")
        ->transform(WholeNumberIn(1, 600000, "from 1 to 600000"));
    match
        ->add_option("--openings", matchOptions.openings,
                     "Random turns each game starts with, before the levels play (default 0: "
                     "every game between searching levels is then the same)")
        ->transform(WholeNumberIn(0, 1000, "from 0 to 1000"));
    match
        ->add_option("--seed", matchOptions.seed,
                     "Seed of the random openings; the same seed plays the same games "
                     "(default 1)")
        ->transform(WholeNumberIn(0, 2147483647, "from 0 to 2147483647"));
    match
        ->add_option("--games", matchOptions.games,
                     "Number of games, 1 to " + std::to_string(kMostGames) + " (default 1)")
        ->transform(WholeNumberIn(1, kMostGames, "from 1 to " + std::to_string(kMostGames)));
    // A turn is one side's move, so 200 turns are 100 moves by each side.
    match
        ->add_option("--max-turns", matchOptions.maxTurns,
                     "Turns (one side's move each) after which a game is a draw (default 200)")
        ->transform(WholeNumberIn(1, 1000000, "from 1 to 1000000"));
    match->add_flag("--show", matchOptions.show,
                    "Draw the board after every turn (pausing briefly at a terminal)");

    WhyOptions whyOptions;
    CLI::App* why = app.add_subcommand(
        "why",
        "Say why the board refuses the last press (one on a piece, or a second on the "
        "square to move to), or print \"legal\"");
    whyOptions.AddTo(*why);

    SaveOptions saveOptions;
    CLI::App* save = app.add_subcommand(
        "save",
        "Show and write saved-game snapshots and stage tables (show, write-snapshot, "
        "write-stages)");
    saveOptions.AddTo(*save);

    PdnOptions pdnOptions;
    CLI::App* pdn = app.add_subcommand(
        "pdn",
        "Check game files in draughts notation and continue their games (check, to-snapshot)");
    pdnOptions.AddTo(*pdn);

    // Checked before the parse, so that these messages take the place of CLI11's for a missing or
    // unknown subcommand.
    if (const std::string problem = CheckFirstArgument(argc, argv); !problem.empty())
        return Refuse(err, problem);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version are the only "errors" that succeed: CLI11 prints the help of
        // the subcommand, or the version.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e, out, err);
        // The app still knows which commands were parsed and which words were left over, and
        // Describe reads both.
        return Refuse(err, Describe(e, app));
    }

    // Anything but `check` goes to ToSnapshot, so a further pdn subcommand would need its own test
    // here.
    if (pdn->parsed()) {
        const int status = pdnOptions.check->parsed()
                               ? PdnCommands::Check(pdnOptions, out, err)
                               : PdnCommands::ToSnapshot(pdnOptions, out, err);
        out.flush();
        return status;
    }

    if (analyseOptions.command->parsed()) {
        // The combination is checked before the position is set up, so `--ms 0` without --depth is
        // refused whatever the position.
        if (const std::string problem = analyseOptions.Problem(); !problem.empty())
            return Refuse(err, problem);
        auto analysed = GameSetup::From(analyseOptions.game);
        if (!analysed) return Refuse(err, analysed.error().message);
        const int status = AnalyseCommand::Run(*analysed, analyseOptions, out, err);
        out.flush();
        return status;
    }

    if (save->parsed()) {
        // The save commands answer with a message, not a status: an empty text means success, and
        // other text is refused with status 2. WriteStages is the last case and is taken without a
        // test.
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

    // A command that gets this far must have its own test in this chain; matchGame stands last
    // without one because exactly one subcommand was required. The sets are locals of this
    // function, so the reference stays valid to the end.
    const GameOptions& game = moves->parsed()   ? movesGame
                              : perft->parsed() ? perftGame
                              : ai->parsed()    ? aiGame
                              : why->parsed()   ? whyOptions.game
                                                : matchGame;
    auto setup = GameSetup::From(game);
    if (!setup) return Refuse(err, setup.error().message);

    int status = 0;
    if (moves->parsed()) {
        status = QueryCommands::Moves(*setup, out);
    } else if (perft->parsed()) {
        // Both conditions must hold: depth 9 at a terminal shows progress, while depth 8, or
        // standard error sent to a file, does not.
        const bool progress = depth >= kPerftProgressDepth && isatty(STDERR_FILENO) == 1;
        status = QueryCommands::Perft(*setup, depth, divide, progress, counting, out, err);
    } else if (ai->parsed()) {
        status = QueryCommands::Ai(*setup, level, out);
    } else if (why->parsed()) {
        // The presses are parsed only now because ParsePresses needs the board size, which is
        // known once the setup exists.
        auto presses = WhyCommand::ParsePresses(whyOptions.presses, setup->logic.BoardSize());
        if (!presses) return Refuse(err, "why: " + presses.error().message);
        status = WhyCommand::Why(*setup, *presses, whyOptions.computer, out);
    } else {
        status = Match(*setup, matchOptions).Play(out, err);
    }
    out.flush();
    return status;
}

}  // namespace CheckersCli
