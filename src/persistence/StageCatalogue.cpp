/*
 * Reads a text catalogue of game stages, one to a line, into a list for each level, and looks
 * stages up or writes them back as lines. Load hands the file's text to Parse, which splits each
 * line into words and has ParseStage check them and play the solution out on a board. When the
 * lines are done, each level is sorted and must run from 1 without gaps, which lets stage() find a
 * number by index. The first error ends the reading and no partial catalogue is returned. The same
 * word functions serve reading and writing.
 */
#include "persistence/StageCatalogue.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/OutsideFile.h"
#include "base/PrintableText.h"
#include "base/Translation.h"
#include "persistence/RuleFamilies.h"

using Assets::Script::CheckersLogic;
using Assets::Script::Role;
using Assets::Script::Turn;
namespace DraughtsFen = Assets::Script::DraughtsFen;
namespace MoveNotation = Assets::Script::MoveNotation;

namespace {

// LevelOf accepts these levels and no others. Parse uses a level's value as an index into levels_
// without checking it, so a level added here needs a slot there.
constexpr std::array<GameModeType, 4> kLevels = {GameModeType::EASY, GameModeType::MEDIUM,
                                                 GameModeType::HARD, GameModeType::EXPERT};
// Number refuses more than four characters, so a limit above 9999 could not be reached.
constexpr int kMostPar = 999;
constexpr int kDeepest = 64;

// The words are views into `line`, valid only while the text behind it lives. Runs of blanks count
// as one separator: "easy  1" gives two words.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        // Blanks at the end of a line leave `start` equal to `at`; an empty word must not get in,
        // because Parse looks at the first character of the first word.
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

// A whole number from `low` to `high` with no sign and no other characters, or nothing.
std::optional<int> Number(std::string_view text, int low, int high) {
    // Four digits at most keep the sum below at 9999 or less, so it cannot overflow. Leading zeros
    // pass within that length: "007" is 7, "00007" is refused.
    if (text.empty() || text.size() > 4) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Compares with the words LevelWord writes, letter for letter, so "Easy" is not a level.
std::optional<GameModeType> LevelOf(std::string_view word) {
    for (const GameModeType level : kLevels)
        if (StageCatalogue::LevelWord(level) == word) return level;
    return std::nullopt;
}

std::optional<int> SizeOf(std::string_view word) {
    for (const int size : {6, 8, 10})
        if (StageCatalogue::SizeWord(size) == word) return size;
    return std::nullopt;
}

std::optional<GameRuleType> RulesOf(std::string_view word) {
    for (const GameRuleType rules : {GameRuleType::AmericanStandard, GameRuleType::International})
        if (StageCatalogue::RulesWord(rules) == word) return rules;
    return std::nullopt;
}

std::optional<StageGoal> GoalOf(std::string_view word) {
    for (const StageGoal goal : {StageGoal::WinGame, StageGoal::WinningShot})
        if (StageCatalogue::GoalWord(goal) == word) return goal;
    return std::nullopt;
}

std::string Quoted(std::string_view word) {
    return "'" + checkers::printable(std::string(word)) + "'";
}

// One stage from the words of its line, or why not.
checkers::Result<CatalogueStage> ParseStage(const std::vector<std::string_view>& words) {
    // Eight fields and one turn make nine words; every word from index 8 on is a solution turn.
    if (words.size() < 9)
        return checkers::fail(
            "expects LEVEL NUMBER SIZE RULES FEN GOAL PAR DEPTH and at least one solution turn");
    CatalogueStage stage;
    const auto level = LevelOf(words[0]);
    if (!level)
        return checkers::fail("the level " + Quoted(words[0]) +
                              " is none of easy, medium, hard, expert");
    stage.level = *level;
    const auto number = Number(words[1], 1, StageCatalogue::STAGES_PER_LEVEL);
    if (!number)
        return checkers::fail("the stage number " + Quoted(words[1]) + " is not 1 ... " +
                              std::to_string(StageCatalogue::STAGES_PER_LEVEL));
    stage.number = *number;
    const auto size = SizeOf(words[2]);
    if (!size)
        return checkers::fail("the size " + Quoted(words[2]) + " is none of 6x6, 8x8, 10x10");
    stage.boardSize = *size;
    const auto rules = RulesOf(words[3]);
    if (!rules)
        return checkers::fail("the rules " + Quoted(words[3]) +
                              " are neither american nor international");
    stage.rules = *rules;
    stage.fen = std::string(words[4]);
    // The FEN is read against the board size, so the size word has to be handled first.
    auto setup = DraughtsFen::Parse(stage.boardSize, stage.fen);
    if (!setup) return checkers::fail(setup.error().message);
    stage.setup = std::move(*setup);
    // The replay below gives kPerson the first turn, so a position with the other side to move is
    // refused here.
    if (DraughtsFen::SideToMove(stage.numbering(), stage.setup) != CatalogueStage::kPerson)
        return checkers::fail("FEN " + Quoted(stage.fen) + ": the person's colour '" +
                              std::string(1, DraughtsFen::FirstMoverLetter(stage.boardSize)) +
                              "' must be to move");
    const auto goal = GoalOf(words[5]);
    if (!goal) return checkers::fail("the goal " + Quoted(words[5]) + " is neither win nor shot");
    stage.goal = *goal;
    const auto par = Number(words[6], 1, kMostPar);
    if (!par)
        return checkers::fail("the par " + Quoted(words[6]) + " is not 1 ... " +
                              std::to_string(kMostPar));
    stage.par = *par;
    const auto depth = Number(words[7], 1, kDeepest);
    if (!depth)
        return checkers::fail("the depth " + Quoted(words[7]) + " is not 1 ... " +
                              std::to_string(kDeepest));
    stage.depth = *depth;

    // The solution is played out from the position: each turn must be legal where it
    // stands, and none may follow the end of the game.
    CheckersLogic logic = stage.startPosition();
    Role side = CatalogueStage::kPerson;
    for (std::size_t i = 8; i < words.size(); ++i) {
        // Word 8 is turn 1, word 10 is turn 3.
        const std::size_t turnNumber = i - 7;
        // Asked before each turn and not after it, so the last turn may itself end the game.
        if (logic.CheckEndGameGetWinner(side) != Role::NONE)
            return checkers::fail("solution turn " + std::to_string(turnNumber) + " " +
                                  Quoted(words[i]) + " follows the end of the game");
        // Worked out anew for each turn, since the board and the side have both changed.
        const std::vector<Turn> legal = logic.GetLegalMoves(side);
        auto turn = MoveNotation::ParseTurn(stage.numbering(), words[i], legal);
        if (!turn)
            return checkers::fail("solution turn " + std::to_string(turnNumber) + " " +
                                  Quoted(words[i]) + ": " + turn.error().message);
        logic.MakeMoveSeq(*turn);
        // The word is copied because it views the text being parsed. Both vectors grow together,
        // so the same index gives a turn's text and its parsed form; the parsed turn is moved away
        // only after the board has played it.
        stage.solution.emplace_back(words[i]);
        stage.solutionTurns.push_back(std::move(*turn));
        side = Assets::Script::Opponent(side);
    }
    return stage;
}

}  // namespace

// PresetOf has nothing for custom rules; the American preset then stands in, matching RulesWord,
// which writes "american" for everything but International.
Assets::Script::RuleSet CatalogueStage::ruleSet() const {
    const auto options = RuleFamilies::PresetOf(rules);
    return RuleFamilies::RulesOf(options.value_or(RuleFamilies::kAmericanStandard));
}

// Builds a new board on each call, so a caller can play on it, as ParseStage does, and leave the
// stage unchanged.
CheckersLogic CatalogueStage::startPosition() const {
    CheckersLogic logic(boardSize, ruleSet());
    DraughtsFen::Place(numbering(), setup, logic);
    return logic;
}

namespace {

// The card's line with the board's "8×8" for %s.
const char* cardLabelForm(GameRuleType rules) {
    // TRANSLATORS: a stage's card; %s is the board's size, "8×8".
    return rules == GameRuleType::International ? checkers::trMark("%s International")
                                                : checkers::trMark("%s American");
}

// Uses the multiplication sign for display; the catalogue's own size word, from SizeWord, has a
// plain "x".
std::string boardText(int boardSize) {
    const std::string side = std::to_string(boardSize);
    return side + "\u00d7" + side;
}

}  // namespace

std::string CatalogueStage::cardLabel() const {
    return checkers::filled(cardLabelForm(rules), boardText(boardSize));
}

std::string CatalogueStage::goalText() const {
    return goal == StageGoal::WinningShot ? checkers::trMark("Find the winning shot")
                                          : checkers::trMark("Win the game");
}

// Translates the form before filling in the size, so one translation with %s serves every board
// size.
std::string CatalogueStage::cardLabelShown() const {
    return checkers::filled(checkers::tr(cardLabelForm(rules)), boardText(boardSize));
}

std::string CatalogueStage::goalTextShown() const {
    return checkers::tr(goalText());
}

// The path doubles as the name in Parse's messages, which then begin "path:line: ".
checkers::Result<StageCatalogue> StageCatalogue::Load(const std::string& path) {
    auto text = checkers::readRegularFile(path, kLargestFile);
    if (!text) return checkers::pass(text);
    return Parse(*text, path);
}

checkers::Result<StageCatalogue> StageCatalogue::Parse(std::string_view text,
                                                       const std::string& name) {
    StageCatalogue catalogue;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline. `end` is then npos, and end + 1 would wrap to 0,
        // remove nothing and keep the loop going forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank lines and comments are skipped, so messages give the line's true
        // place in the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> words = Words(line);
        // A '#' opens a comment only at the start of the first word; later in a line it belongs to
        // an ordinary word.
        if (words.empty() || words.front().front() == '#') continue;
        const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
        auto stage = ParseStage(words);
        if (!stage) return checkers::fail(where + stage.error().message);
        auto& stages = catalogue.levels_[static_cast<std::size_t>(stage->level)];
        // Caught here, a repeat is reported with its line. Left to the check after sorting, 1, 2,
        // 2 would read as "no stage 3 before stage 2".
        const bool twice = std::any_of(stages.begin(), stages.end(),
                                       [&](const auto& s) { return s.number == stage->number; });
        if (twice)
            return checkers::fail(where + LevelWord(stage->level) + " stage " +
                                  std::to_string(stage->number) + " given twice");
        stages.push_back(std::move(*stage));
    }
    for (auto& stages : catalogue.levels_) {
        std::sort(stages.begin(), stages.end(),
                  [](const auto& a, const auto& b) { return a.number < b.number; });
        for (std::size_t i = 0; i < stages.size(); ++i) {
            // With stages 1, 2 and 4, index 2 expects 3 and finds 4, so stage 3 is reported
            // missing. A level with no stages passes; complete() tells whether every level is
            // full.
            if (stages[i].number != static_cast<int>(i) + 1)
                return checkers::fail(name + ": " + LevelWord(stages[i].level) + " has no stage " +
                                      std::to_string(i + 1) + " before stage " +
                                      std::to_string(stages[i].number));
        }
    }
    return catalogue;
}

// "assets" and "assets/" give the same path; an empty folder gives the bare file name.
std::string StageCatalogue::PathIn(const std::string& assetFolder) {
    if (assetFolder.empty()) return FILE_NAME;
    return assetFolder + (assetFolder.back() == '/' ? "" : "/") + FILE_NAME;
}

// The cast turns a negative value into a huge one, so the single bound check covers both ends. The
// empty list is static because a reference to it is returned.
const std::vector<CatalogueStage>& StageCatalogue::stagesOf(GameModeType level) const {
    static const std::vector<CatalogueStage> kNone;
    const auto index = static_cast<std::size_t>(level);
    if (index >= levels_.size()) return kNone;
    return levels_[index];
}

// Number n sits at index n - 1, as Parse has ensured. The pointer leads into the catalogue's own
// list and must not outlive it.
const CatalogueStage* StageCatalogue::stage(GameModeType level, int number) const {
    const auto& stages = stagesOf(level);
    if (number < 1 || number > static_cast<int>(stages.size())) return nullptr;
    return &stages[static_cast<std::size_t>(number - 1)];
}

std::size_t StageCatalogue::size() const {
    std::size_t count = 0;
    for (const auto& stages : levels_) count += stages.size();
    return count;
}

// Numbers are unique, without gaps and capped at STAGES_PER_LEVEL, so comparing the counts is
// enough.
bool StageCatalogue::complete() const {
    return std::all_of(levels_.begin(), levels_.end(), [](const auto& stages) {
        return stages.size() == static_cast<std::size_t>(STAGES_PER_LEVEL);
    });
}

// The fields must keep the order in which ParseStage reads them. The FEN and the turns go out as
// they were written, while the blanks between words become single spaces.
std::string StageCatalogue::FormatLine(const CatalogueStage& stage) {
    std::string line = LevelWord(stage.level) + " " + std::to_string(stage.number) + " " +
                       SizeWord(stage.boardSize) + " " + RulesWord(stage.rules) + " " + stage.fen +
                       " " + GoalWord(stage.goal) + " " + std::to_string(stage.par) + " " +
                       std::to_string(stage.depth);
    for (const std::string& turn : stage.solution) line += " " + turn;
    return line;
}

std::string StageCatalogue::LevelWord(GameModeType level) {
    switch (level) {
        case GameModeType::EASY:
            return "easy";
        case GameModeType::MEDIUM:
            return "medium";
        case GameModeType::HARD:
            return "hard";
        case GameModeType::EXPERT:
            return "expert";
        default:
            return GameModeTypeName(level);
    }
}

std::string StageCatalogue::SizeWord(int boardSize) {
    return std::to_string(boardSize) + "x" + std::to_string(boardSize);
}

std::string StageCatalogue::RulesWord(GameRuleType rules) {
    return rules == GameRuleType::International ? "international" : "american";
}

std::string StageCatalogue::GoalWord(StageGoal goal) {
    return goal == StageGoal::WinningShot ? "shot" : "win";
}
