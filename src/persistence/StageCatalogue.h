#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "persistence/GameTypes.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/DraughtsFen.h"
#include "rules/MoveNotation.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"

// The stages the game ships: 300 positions for each computer level, each with a goal, read
// from the catalogue file in the asset folder ("stages.txt", written by checkers-stagegen).
//
// In every stage the person plays the Black side (the red pieces) and moves first; the
// computer of the stage's level plays the White side. The square numbers of the position and
// of the solution are those of a game the person opened (MoveNotation, with the Black side as
// the opener), so on 8 x 8 the person's colour in the FEN is "B", on 6 x 6 and 10 x 10 "W".
//
// One stage a line, the fields separated by spaces; '#' starts a comment line:
//
//   LEVEL NUMBER SIZE RULES FEN GOAL PAR DEPTH SOLUTION...
//   easy 1 6x6 international W:W13,14,16:B2,5 shot 1 3 14-10 5x14 ...
//
// LEVEL is easy, medium, hard or expert; NUMBER 1 ... 300; SIZE 6x6, 8x8 or 10x10; RULES
// american or international (the two rule families of the settings); GOAL win ("Win the
// game") or shot ("Find the winning shot"); PAR the person's turns within which the goal
// earns three stars; DEPTH the search depth, in turns, at which the stage's proof holds; the
// SOLUTION the turns from the position, the person's first and the sides taking turns.
//
// For a shot the solution is the winning sequence with the best defence between, ending on
// the person's turn that completes it: the person must play its turns, and the computer
// answers with the solution's own replies. For a win the solution is one way the person won
// it against the level's computer; any win reaches the goal.

// What the person must do in a stage.
enum class StageGoal { WinGame, WinningShot };

// One stage of the catalogue.
struct CatalogueStage {
    GameModeType level = GameModeType::EASY;
    // 1 ... 300, as the stage card shows it; the stage store's id is number - 1.
    int number = 0;
    int boardSize = 8;
    // AmericanStandard or International.
    GameRuleType rules = GameRuleType::AmericanStandard;
    // The position as the file gives it, and as read.
    std::string fen;
    Assets::Script::DraughtsFen::Setup setup;
    StageGoal goal = StageGoal::WinGame;
    int par = 1;
    int depth = 1;
    // The solution as written, and the same turns as the rules engine plays them.
    std::vector<std::string> solution;
    std::vector<Assets::Script::Turn> solutionTurns;

    // The stage store's id of the stage (number - 1).
    int id() const { return number - 1; }
    // The rule flags of the stage's family.
    Assets::Script::RuleSet ruleSet() const;
    // The numbering of the position and the solution: the Black side opened.
    Assets::Script::MoveNotation::Numbering numbering() const { return {boardSize, kPerson}; }
    // The stage's position on a board of its size under its rules; the person to move.
    Assets::Script::CheckersLogic startPosition() const;
    // The card's line: "8×8 American", "10×10 International".
    std::string cardLabel() const;
    // The goal in the game's words: "Win the game" or "Find the winning shot".
    std::string goalText() const;
    // The same two in the player's language, for the screens.
    std::string cardLabelShown() const;
    std::string goalTextShown() const;

    static constexpr Assets::Script::Role kPerson = Assets::Script::Role::Black;
    static constexpr Assets::Script::Role kComputer = Assets::Script::Role::White;
};

class StageCatalogue {
public:
    // The file's name in the asset folder.
    static constexpr const char* FILE_NAME = "stages.txt";
    // Stages per level in a complete catalogue.
    static constexpr int STAGES_PER_LEVEL = 300;
    // Bigger files are refused unread.
    static constexpr std::size_t kLargestFile = std::size_t{8} * 1024 * 1024;

    // Reads the catalogue file at `path` (see Parse).
    static checkers::Result<StageCatalogue> Load(const std::string& path);
    // Reads a catalogue's text; `name` names it in messages. Refused, naming the line: a
    // field that is missing or not one of its words, a number out of range, a position the
    // FEN cannot hold or with the computer to move, a solution turn that is not legal where
    // it stands or a solution that goes on after the game ended, a stage given twice, and a
    // level whose stages are not numbered 1 ... n without a gap. A level may have fewer than
    // 300 stages (none at all, too): callers that need the whole catalogue check `complete`.
    static checkers::Result<StageCatalogue> Parse(std::string_view text, const std::string& name);

    // The file in the asset folder `assetFolder`.
    static std::string PathIn(const std::string& assetFolder);

    // The stages of `level`, by number (1 first); empty for a level without stages or for
    // any other mode.
    const std::vector<CatalogueStage>& stagesOf(GameModeType level) const;
    // Stage `number` (1 ... 300) of `level`, or null when there is none.
    const CatalogueStage* stage(GameModeType level, int number) const;
    // Stages of all levels.
    std::size_t size() const;
    // True when every level has its 300 stages.
    bool complete() const;

    // The line of `stage` as the file holds it.
    static std::string FormatLine(const CatalogueStage& stage);
    // The words of the file's fields.
    static std::string LevelWord(GameModeType level);
    static std::string SizeWord(int boardSize);
    static std::string RulesWord(GameRuleType rules);
    static std::string GoalWord(StageGoal goal);

private:
    std::array<std::vector<CatalogueStage>, 4> levels_;
};
