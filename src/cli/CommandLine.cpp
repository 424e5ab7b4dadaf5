/*
 * Turns an argument list into the run of one command and an exit status. CommandLine::Run puts a
 * watching buffer in front of the output, and RunCommand declares the commands, checks the first
 * words itself, lets CLI11 parse the rest and then hands over to the command that was parsed. The
 * options are bound to local variables, so these are declared before the parse and read only after
 * it. Bad input leaves through Refuse as one line and status 2, and a failed write turns a success
 * into status 1.
 */
#include "cli/CommandLine.h"

#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "base/CommandLineText.h"
#include "base/PrintableText.h"
#include "cli/AnalyseCommand.h"
#include "cli/DxpCommand.h"
#include "cli/GameSetup.h"
#include "cli/HubCommand.h"
#include "cli/Match.h"
#include "cli/NumberOption.h"
#include "cli/PdnCommands.h"
#include "cli/QueryCommands.h"
#include "cli/SaveCommands.h"
#include "cli/StageCommands.h"
#include "cli/WhyCommand.h"

namespace CheckersCli {

namespace {

// These words have to match the commands RunCommand declares, because CheckFirstArgument refuses a
// word missing here before CLI11 sees it. The size has to match as well: a size larger than the
// list would add empty entries, and an empty first argument would then pass as known.
constexpr std::array<std::string_view, 11> kSubcommands = {
    "moves", "perft", "ai", "analyse", "match", "why", "save", "pdn", "stage", "dxp", "hub"};
constexpr std::string_view kSubcommandList =
    "moves, perft, ai, analyse, match, why, save, pdn, stage, dxp or hub";
// The commands that are made of subcommands of their own.
struct CommandGroup {
    // Has to be one of kSubcommands as well, since the groups are searched only after the first
    // word has been found there.
    std::string_view name;
    std::vector<std::string_view> subcommands;
    // The same subcommands as a phrase, ready to follow "use" in a message.
    std::string_view list;
};
const std::array<CommandGroup, 3> kGroups = {
    CommandGroup{
        "save", {"show", "write-snapshot", "write-stages"}, "show, write-snapshot or write-stages"},
    CommandGroup{"pdn", {"check", "to-snapshot"}, "check or to-snapshot"},
    CommandGroup{"stage", {"list", "show", "check"}, "list, show or check"},
};

// The deepest perft asked for (a depth of 12 already takes seconds from the start), the
// most games of one match, and the depth from which a perft at a terminal shows progress.
constexpr int kDeepestPerft = 20;
constexpr int kMostGames = 10000;
constexpr int kPerftProgressDepth = 9;

// One line on `err` naming what is wrong. What came from the command line is shown with
// its control characters escaped, so it can neither split the line nor reach the terminal.
void Say(std::ostream& err, const std::string& message) {
    err << "checkers-cli: " << checkers::printable(message) << '\n';
}

// Bad input: exit status 2.
int Refuse(std::ostream& err, const std::string& message) {
    Say(err, message);
    return 2;
}

// Passes everything on to `target` and remembers whether a write failed, and why: the
// stream's own state says nothing of the reason, and by the end of a command the error
// number of the write is long gone.
class WatchedOutput : public std::streambuf {
public:
    // `target` is not owned and has to outlive this buffer.
    explicit WatchedOutput(std::streambuf* target) : target_(target) {}
    bool failed() const { return failed_; }
    // The error number of the first failed write (0 when none was given).
    int reason() const { return reason_; }

protected:
    // No put area is ever set, so a character written singly arrives here; it goes through xsputn
    // so that a failure is noted in the same way. An end-of-file argument carries no character and
    // only asks for a flush.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        // Cleared first, so that an error number left by some earlier call is not taken for the
        // reason of this write; it stays 0 when the target gives none.
        errno = 0;
        const std::streamsize done = target_->sputn(text, count);
        // A partial write counts as a failure too, since part of the answer is lost.
        if (done < count) note();
        return done;
    }
    // The target may hold text back until it is flushed, so a write that seemed to succeed can
    // still fail here.
    int sync() override {
        errno = 0;
        const int result = target_->pubsync();
        if (result != 0) note();
        return result;
    }

private:
    void note() {
        // Only the first failure gives the reason; later ones may carry another error number or
        // none.
        if (!failed_) reason_ = errno;
        failed_ = true;
    }
    std::streambuf* target_;
    bool failed_ = false;
    int reason_ = 0;
};

// The help of every command, broken to fit a terminal of 80 columns.
class WrappedHelp : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        return checkers::wrapHelp(CLI::Formatter::make_help(app, std::move(name), mode));
    }
};

// What CLI11 cannot say well: a missing subcommand, or a first word that is none of them.
// Returns an empty message when the first argument is fine.
std::string CheckFirstArgument(int argc, const char* const* argv) {
    if (argc < 2) return "missing subcommand: use " + std::string(kSubcommandList);
    const std::string_view first = argv[1];
    // These belong to the program itself, so CLI11 answers them without a subcommand.
    if (first == "-h" || first == "--help" || first == "--version") return {};
    const bool known =
        std::find(kSubcommands.begin(), kSubcommands.end(), first) != kSubcommands.end();
    // The test for empty comes before front(), which needs a character; an empty first argument is
    // reported below as unknown subcommand ''.
    if (!known && !first.empty() && first.front() == '-')
        return "unknown option '" + std::string(first) + "' before the subcommand (" +
               std::string(kSubcommandList) + ")";
    if (!known)
        return "unknown subcommand '" + std::string(first) + "': use " +
               std::string(kSubcommandList);
    const auto group = std::find_if(kGroups.begin(), kGroups.end(),
                                    [first](const CommandGroup& g) { return g.name == first; });
    // Commands without subcommands are done here; what follows their name is left to CLI11.
    if (group == kGroups.end()) return {};
    // A command of subcommands needs one of them; CLI11 would only say that one is required.
    const std::string name(group->name);
    const std::string list(group->list);
    // "save" alone gives "save: missing subcommand: use show, write-snapshot or write-stages".
    if (argc < 3) return name + ": missing subcommand: use " + list;
    const std::string_view second = argv[2];
    if (second == "-h" || second == "--help") return {};
    for (std::string_view sub : group->subcommands)
        if (second == sub) return {};
    if (!second.empty() && second.front() == '-')
        return name + ": unknown option '" + std::string(second) + "' before the subcommand (" +
               list + ")";
    return name + ": unknown subcommand '" + std::string(second) + "': use " + list;
}

// The innermost command the command line reached: "save show", "perft"; "" for none.
std::string ParsedPath(const CLI::App& command) {
    // The filter accepts every declared subcommand, so the loop itself has to pass over those that
    // were not parsed.
    for (const CLI::App* sub : command.get_subcommands([](const CLI::App*) { return true; })) {
        if (!sub->parsed()) continue;
        // For "save show" the call on `save` returns "show" and the two are joined; for "perft"
        // the inner call returns "" and the name stands alone, without a trailing space.
        const std::string inner = ParsedPath(*sub);
        return inner.empty() ? sub->get_name() : sub->get_name() + " " + inner;
    }
    return {};
}

// The words of the command line that no command took, named by the innermost command the
// command line reached: "perft: unexpected argument ''". After "--" every word is an
// argument, even one that looks like an option.
std::string DescribeExtras(const CLI::App& app, int argc, const char* const* argv) {
    std::vector<std::string> words;
    // True gathers the leftovers of the subcommands too, not just those of the top level. The "--"
    // mark is dropped because it is not a word the message should complain about.
    for (std::string& word : app.remaining(true))
        if (word != "--") words.push_back(std::move(word));
    // An empty result tells Describe to fall back on the parser's own message.
    if (words.empty()) return {};
    const std::string path = ParsedPath(app);
    // With the path "perft" the message starts "perft: " and points to "checkers-cli perft
    // --help"; with no path it has no prefix and points to "checkers-cli --help".
    const std::string name = path.empty() ? "" : path + ": ";
    const std::string help =
        " (checkers-cli " + (path.empty() ? "" : path + " ") + "--help lists what it takes)";
    const std::vector<std::string> arguments = checkers::wordsAfterMark(argc, argv);
    const std::string& first = words.front();
    const bool afterMark = std::find(arguments.begin(), arguments.end(), first) != arguments.end();
    // Only the first leftover decides the kind of message. A lone "-" counts as an argument, which
    // is why more than one character is asked for.
    if (first.size() > 1 && first.front() == '-' && !afterMark)
        return name + "unknown option '" + first + "'" + help;
    std::string quoted;
    // Leftovers a and b read "unexpected arguments 'a', 'b'"; the quotes make an empty word
    // visible.
    for (const std::string& word : words) quoted += (quoted.empty() ? "'" : ", '") + word + "'";
    return name + "unexpected argument" + (words.size() == 1 ? " " : "s ") + quoted + help;
}

// CLI11's message for a parse error, reworded where it speaks in CLI11's own terms.
std::string Describe(const CLI::ParseError& e, const CLI::App& app, int argc,
                     const char* const* argv) {
    const std::string message = e.what();
    // "The following argument was not expected: " names the words (the last one first), but
    // neither which command was left with them nor an empty one.
    if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
        if (std::string extras = DescribeExtras(app, argc, argv); !extras.empty()) return extras;
    }
    // "FILE is required" does not say of which command, nor where to look.
    if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr &&
        message.ends_with(" is required")) {
        // A perft without its depth reads "perft: --depth is required (checkers-cli perft --help
        // lists what it takes)". Without a path there is no command to name, and the message goes
        // on to the general rewording.
        const std::string path = ParsedPath(app);
        if (!path.empty())
            return path + ": " + message + " (checkers-cli " + path +
                   " --help lists what it takes)";
    }
    return checkers::plainParserMessage(message);
}

// Runs the command the arguments name; its exit status.
int RunCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "The checkers rules engine and computer opponent from the command line. The "
        "Black side plays the red pieces (the person, or player one), the White side "
        "the black pieces (the computer, or player two).",
        "checkers-cli"};
    // Set before any subcommand is added, because a CLI11 subcommand takes over its parent's
    // formatter when it is created; one added earlier would keep the unwrapped help.
    app.formatter(std::make_shared<WrappedHelp>());
    // Exactly one command a run, which is why the dispatch below may stop at the first one it
    // finds parsed.
    app.require_subcommand(1);
    // The version is joined to the name at compile time, so CHECKERS_VERSION has to be a string
    // literal.
    app.set_version_flag("--version", "checkers-cli " CHECKERS_VERSION,
                         "Print the program's name and version, then exit");

    // Each command that plays on a position has its own GameOptions, since each declares the game
    // options anew; the set of the parsed command is picked after the parse.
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
    // The two flags below write straight into its fields, and it is handed to Perft whole.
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

    // These options add their own subcommand to `app` and keep it in `command`, which the dispatch
    // asks after the parse. The save, pdn and stage options are instead given a command made here.
    AnalyseOptions analyseOptions;
    analyseOptions.AddTo(app);

    GameOptions matchGame;
    MatchOptions matchOptions;
    CLI::App* match = app.add_subcommand(
        "match", "Let two computer levels play each other, Black opening by default");
    matchGame.AddTo(*match);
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
    match
        ->add_option("--max-turns", matchOptions.maxTurns,
                     "Turns (one side's move each) after which a game is a draw (default 200)")
        ->transform(WholeNumberIn(1, 1000000, "from 1 to 1000000"));
    // The validator sees one word at a time, so it checks only the spelling; a non-empty return is
    // the error text. Whether the named side really is at level 4 depends on another option and is
    // checked just before the match starts.
    match
        ->add_option("--baseline", matchOptions.baseline,
                     "Side (black or white) whose analysis engine (level 4) is the frozen "
                     "earlier one, to measure the engine against")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                if (text == "black" || text == "white") return {};
                return "side must be black or white, got '" + text + "'";
            },
            "black|white"));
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

    StageOptions stageOptions;
    CLI::App* stage = app.add_subcommand(
        "stage",
        "The game's stages: list a level's, show one with its solution, or prove them all "
        "(list, show, check)");
    stageOptions.AddTo(*stage);

    DxpOptions dxpOptions;
    dxpOptions.AddTo(app);

    HubOptions hubOptions;
    hubOptions.AddTo(app);

    if (const std::string problem = CheckFirstArgument(argc, argv); !problem.empty())
        return Refuse(err, problem);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version are the only "errors" that succeed: CLI11 prints the help of
        // the subcommand, or the version.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success))
            return app.exit(e, out, err);
        // All other parse errors end with status 2, whatever exit code CLI11 gives them.
        return Refuse(err, Describe(e, app, argc, argv));
    }

    // From here on, commands that need no shared game setup run first and return.
    // CheckFirstArgument has already refused a pdn without a known subcommand, so one that is not
    // check is to-snapshot; the last cases of stage and save rest on the same check.
    if (pdn->parsed()) {
        return pdnOptions.check->parsed() ? PdnCommands::Check(pdnOptions, out, err)
                                          : PdnCommands::ToSnapshot(pdnOptions, out, err);
    }

    if (stage->parsed()) {
        if (stageOptions.list->parsed()) return StageCommands::List(stageOptions, out, err);
        if (stageOptions.show->parsed()) return StageCommands::Show(stageOptions, out, err);
        return StageCommands::Check(stageOptions, out, err);
    }

    if (dxpOptions.command->parsed()) {
        // The options are judged together before the command starts, so a bad combination costs
        // nothing but the message.
        if (const std::string problem = dxpOptions.Problem(); !problem.empty())
            return Refuse(err, problem);
        return DxpCommand::Run(dxpOptions, out, err);
    }

    if (hubOptions.command->parsed()) return HubCommand::Run(out, err);

    if (analyseOptions.command->parsed()) {
        // Checked before the position is built, so a bad pair of limits is reported ahead of a bad
        // position.
        if (const std::string problem = analyseOptions.Problem(); !problem.empty())
            return Refuse(err, problem);
        auto analysed = GameSetup::From(analyseOptions.game);
        if (!analysed) return Refuse(err, analysed.error().message);
        return AnalyseCommand::Run(*analysed, analyseOptions, out, err);
    }

    if (save->parsed()) {
        // The save commands return what went wrong as text, empty on success, so every failure of
        // theirs ends with status 2.
        std::string problem;
        if (saveOptions.show->parsed()) {
            problem = SaveCommands::Show(saveOptions.file, out);
        } else if (saveOptions.writeSnapshot->parsed()) {
            problem = SaveCommands::WriteSnapshot(saveOptions);
        } else {
            problem = SaveCommands::WriteStages(saveOptions);
        }
        if (!problem.empty()) return Refuse(err, problem);
        return 0;
    }

    // Match is what remains once the others are ruled out. A new command that plays on a position
    // has to be added both here and in the chain below, or it would run as a match with the
    // match's options.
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
        // Progress needs both a deep count and a terminal: depth 8 shows none, and neither does
        // depth 9 with standard error sent to a file. The test asks the process's own standard
        // error, not the stream `err`.
        const bool progress = depth >= kPerftProgressDepth && isatty(STDERR_FILENO) == 1;
        status = QueryCommands::Perft(*setup, depth, divide, progress, counting, out, err);
    } else if (ai->parsed()) {
        status = QueryCommands::Ai(*setup, level, out, err);
    } else if (why->parsed()) {
        // The presses can be read only after the setup, because the board's size is needed to
        // parse them.
        auto presses = WhyCommand::ParsePresses(whyOptions.presses, setup->logic.BoardSize());
        if (!presses) return Refuse(err, "why: " + presses.error().message);
        status = WhyCommand::Why(*setup, *presses, whyOptions.computer, out);
    } else {
        // With no baseline this picks Black's level, which the next test then ignores. "--baseline
        // white --white 3" is refused, since level 3 is not the analysis engine.
        const int baselineLevel =
            matchOptions.baseline == "white" ? matchOptions.whiteLevel : matchOptions.blackLevel;
        if (!matchOptions.baseline.empty() && baselineLevel != MatchOptions::kAnalysisLevel)
            return Refuse(err, "match: --baseline " + matchOptions.baseline + " needs --" +
                                   matchOptions.baseline + " 4 (the analysis engine)");
        status = Match(*setup, matchOptions).Play(out, err);
    }
    return status;
}

}  // namespace

int CommandLine::Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    // Only the buffer of `out` is shared: the commands write to a stream of their own, and a
    // failed write sets the error state of `answer`, not that of `out`.
    WatchedOutput watched(out.rdbuf());
    std::ostream answer(&watched);
    int status = RunCommand(argc, argv, answer, err);
    // Has to come before failed() is asked: text still held in the target's buffer may meet its
    // error only when it is flushed.
    answer.flush();
    // An answer that did not reach its reader (a full disk, say) is no answer.
    if (watched.failed()) {
        // The reason is added only when the failed write left an error number.
        Say(err, "cannot write to standard output" +
                     (watched.reason() != 0 ? ": " + std::string(std::strerror(watched.reason()))
                                            : std::string()));
        // A status that already tells of a failure, such as 2 for bad input, is kept.
        if (status == 0) status = 1;
    }
    return status;
}

}  // namespace CheckersCli
