/*
 * Lists, shows and proves the stages of a catalogue file from the command line. Each command first
 * settles the level and loads the catalogue, either from the path given or from the default place,
 * then prints from the loaded stages. Results go to `out` and complaints to `err`. The exit status
 * is 0 when the work is done, 1 when a checked stage fails its proof, and 2 when the options or
 * the catalogue are refused. The catalogue is loaded afresh by each command and owned by it, so
 * pointers to its stages must not outlive the call.
 */
#include "cli/StageCommands.h"

#include <array>
#include <filesystem>
#include <optional>
#include <ostream>

#include "base/PrintableText.h"
#include "cli/BoardDiagram.h"
#include "cli/NumberOption.h"
#include "persistence/StageCatalogue.h"
#include "stageproof/StageProof.h"

namespace CheckersCli {

namespace {

// The index of a level is the digit a user may type for it, so the order matters: "0" is easy and
// "3" is expert.
constexpr std::array<GameModeType, 4> kLevels = {GameModeType::EASY, GameModeType::MEDIUM,
                                                 GameModeType::HARD, GameModeType::EXPERT};

// Returns the status so that callers can print and leave in one statement. The message may quote
// what the user typed, so it is made printable first.
int Refuse(std::ostream& err, const std::string& message) {
    err << "checkers-cli: " << checkers::printable(message) << '\n';
    return 2;
}

// The level a word names: easy, medium, hard, expert or 0 ... 3.
std::optional<GameModeType> LevelNamed(const std::string& word) {
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        // The match is exact: "2" gives hard, but "02" or a word with a space around it gives no
        // level.
        if (word == StageCatalogue::LevelWord(kLevels[i]) || word == std::to_string(i))
            return kLevels[i];
    }
    return std::nullopt;
}

// An empty path stands for the default catalogue. The command's name is put in front of a load
// error here, so callers pass the message on as it is.
checkers::Result<StageCatalogue> Open(const std::string& command, const StageOptions& options) {
    const std::string path =
        options.catalogue.empty() ? StageCommands::DefaultCatalogue() : options.catalogue;
    auto catalogue = StageCatalogue::Load(path);
    if (!catalogue) return checkers::fail(command + ": " + catalogue.error().message);
    return catalogue;
}

// The catalogue and the level of a command that needs both.
struct Opened {
    StageCatalogue catalogue;
    GameModeType level = GameModeType::EASY;
};

checkers::Result<Opened> OpenLevel(const std::string& command, const StageOptions& options) {
    // The level is looked up before the file is opened, so a mistyped level is reported without
    // loading the catalogue, even if that is faulty too.
    const auto level = LevelNamed(options.level);
    if (!level)
        return checkers::fail(command + ": the level '" + options.level +
                              "' is none of easy, medium, hard, expert (or 0 ... 3)");
    auto catalogue = Open(command, options);
    if (!catalogue) return checkers::pass(catalogue);
    // The catalogue is moved into the result, which then owns the stages that List and Show read.
    return Opened{std::move(*catalogue), *level};
}

// The order of the fields is the one promised by the help text of `list`; change both together.
// Show prints the same line first.
std::string ListLine(const CatalogueStage& stage) {
    return std::to_string(stage.number) + " " + StageCatalogue::SizeWord(stage.boardSize) + " " +
           StageCatalogue::RulesWord(stage.rules) + " " + stage.fen + " " +
           StageCatalogue::GoalWord(stage.goal) + " " + std::to_string(stage.par);
}

}  // namespace

void StageOptions::AddTo(CLI::App& stage) {
    // With exactly one subcommand per run, the three can share the `level` and `catalogue` fields.
    stage.require_subcommand(1);
    const std::string catalogueHelp =
        "The catalogue file (default: the game's own, assets/stages.txt beside checkers-cli "
        "or ../share/checkers/assets/stages.txt from it)";
    const std::string levelHelp = "The computer level: easy, medium, hard, expert (or 0 ... 3)";

    list = stage.add_subcommand(
        "list", "Print the level's stages, one a line: NUMBER SIZE RULES FEN GOAL PAR");
    list->add_option("--level", level, levelHelp)->required();
    list->add_option("--catalogue", catalogue, catalogueHelp);

    show = stage.add_subcommand("show",
                                "Print one stage: its line, its goal, the board and the solution");
    show->add_option("--level", level, levelHelp)->required();
    // The upper bound comes from the constant, but the 300 in the two texts is written out and has
    // to be changed along with it.
    show->add_option("--number", number, "The stage's number, 1 to 300")
        ->required()
        ->transform(WholeNumberIn(1, StageCatalogue::STAGES_PER_LEVEL, "from 1 to 300"));
    show->add_option("--catalogue", catalogue, catalogueHelp);

    check = stage.add_subcommand(
        "check",
        "Prove every stage at the depth it states, as the tests do: a legal position, a "
        "legal solution that reaches the goal, and for shots exactly one turn that wins a "
        "man by force; each failure a line naming the stage, exit 1 when there is one");
    // Not required here, unlike in the other two: a level left empty makes Check prove all of
    // them.
    check->add_option("--level", level, levelHelp + " (default: every level)");
    check->add_option("--catalogue", catalogue, catalogueHelp);
    // The lower bound of 1 also keeps Check's conversion of the number to an unsigned type from
    // wrapping.
    check->add_option("--jobs", jobs, "Threads to check on, 1 to 64 (default 1)")
        ->transform(WholeNumberIn(1, 64, "from 1 to 64"));
}

std::string StageCommands::DefaultCatalogue() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The link leads to the running program itself, so the result does not depend on the current
    // folder or on a symbolic link used to start it. If it cannot be read, the search starts from
    // the current folder.
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    const fs::path folder = ec ? fs::path(".") : program.parent_path();
    const fs::path beside = folder / "assets" / StageCatalogue::FILE_NAME;
    // For a program at /opt/bin/checkers-cli the first place is /opt/bin/assets and the second
    // /opt/share/checkers/assets.
    const fs::path installed =
        folder.parent_path() / "share" / "checkers" / "assets" / StageCatalogue::FILE_NAME;
    // The folder beside the program wins when both files exist. When neither does, that path is
    // returned as well, and loading it is left to report the failure. Passing `ec` keeps the
    // existence tests from throwing.
    if (!fs::exists(beside, ec) && fs::exists(installed, ec)) return installed.string();
    return beside.string();
}

int StageCommands::List(const StageOptions& options, std::ostream& out, std::ostream& err) {
    auto opened = OpenLevel("stage list", options);
    if (!opened) return Refuse(err, opened.error().message);
    for (const CatalogueStage& stage : opened->catalogue.stagesOf(opened->level))
        out << ListLine(stage) << '\n';
    return 0;
}

int StageCommands::Show(const StageOptions& options, std::ostream& out, std::ostream& err) {
    auto opened = OpenLevel("stage show", options);
    if (!opened) return Refuse(err, opened.error().message);
    const CatalogueStage* stage = opened->catalogue.stage(opened->level, options.number);
    // A number within the option's range can still be missing from the level, so the pointer is
    // tested before use.
    if (stage == nullptr)
        return Refuse(err, "stage show: " + StageCatalogue::LevelWord(opened->level) +
                               " has no stage " + std::to_string(options.number));
    out << ListLine(*stage) << '\n';
    out << stage->goalText() << " (" << stage->cardLabel() << "), par " << stage->par
        << (stage->par == 1 ? " turn" : " turns") << ", proved at depth " << stage->depth << '\n';
    out << BoardDiagram::Draw(stage->startPosition(), nullptr);
    out << "solution:";
    for (std::size_t i = 0; i < stage->solution.size(); ++i) {
        // The solution holds the turns of both sides in one list, and a number goes before every
        // second one: three turns a, b, c print as "1. a b 2. c".
        if (i % 2 == 0) out << ' ' << i / 2 + 1 << '.';
        out << ' ' << stage->solution[i];
    }
    out << '\n';
    return 0;
}

int StageCommands::Check(const StageOptions& options, std::ostream& out, std::ostream& err) {
    // Stays unset when no level was typed; the choice of proof and the count below both depend on
    // that.
    std::optional<GameModeType> level;
    if (!options.level.empty()) {
        level = LevelNamed(options.level);
        if (!level)
            return Refuse(err, "stage check: the level '" + options.level +
                                   "' is none of easy, medium, hard, expert (or 0 ... 3)");
    }
    auto catalogue = Open("stage check", options);
    if (!catalogue) return Refuse(err, catalogue.error().message);
    const auto jobs = static_cast<std::size_t>(options.jobs);
    const std::vector<std::string> failures =
        level ? StageProof::CheckLevel(*catalogue, *level, jobs, true)
              : StageProof::CheckAll(*catalogue, jobs, true);
    for (const std::string& failure : failures)
        err << "checkers-cli: stage check: " << checkers::printable(failure) << '\n';
    // Counts the stages that were up for checking, not the failures, so the summary also shows how
    // much a clean run covered.
    const std::size_t count = level ? catalogue->stagesOf(*level).size() : catalogue->size();
    out << "stage check: " << count << (count == 1 ? " stage" : " stages") << ", "
        << (failures.empty() ? "every one holds" : std::to_string(failures.size()) + " failed")
        << '\n';
    // Status 1 is kept for stages that fail, so a script can tell them from a refused option or
    // catalogue, which gives 2.
    return failures.empty() ? 0 : 1;
}

}  // namespace CheckersCli
