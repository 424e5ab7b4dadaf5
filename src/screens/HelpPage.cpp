/*
 * Turns the checkers settings into eight illustrated rule explanations and writes them into the
 * rows of a help page. Opening the page first gathers a settings value, from the stored
 * preferences or from the running game, then derives texts and picture lists from it, and finally
 * copies these into labels and image layers before the page is made visible. The derivation step
 * touches no page state, so the same settings give the same topics in a given language. Topics and
 * rows are matched by position alone, so the order in which topics are added decides where each
 * one appears.
 */
#include "screens/HelpPage.h"

#include <iterator>
#include <utility>

#include "base/Translation.h"
#include "board/CheckerBoard.h"
#include "persistence/GameInfo.h"
#include "persistence/PrefsKeys.h"
#include "persistence/SettingsRules.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "rules/CheckersLogic.h"
#include "session/GameManager.h"
#include "shell/GameController.h"
#include "shell/SoundController.h"

using checkers::tr;

namespace {

// The small pictures the rows are drawn from: the game's own board, piece, crown and hint
// pictures.
constexpr const char* kRedPiece = "skin/piece/0";
constexpr const char* kBlackPiece = "skin/piece/1";
constexpr const char* kCrown = "skin/crown";
constexpr const char* kCanMove = "skin/hints/can_move";
constexpr const char* kDestination = "skin/hints/selected_destination";
constexpr const char* kPath = "skin/hints/move_path";
constexpr const char* kError = "skin/hints/error";

// Picks the folder by board size and the file by skin number: size 10 with skin 2 gives
// "skin/board_10x10/2". Sizes other than 6 and 10 use the plain folder, matching the fallback in
// boardWords.
std::string boardPicture(const HelpSettings& s) {
    const std::string folder = s.boardSize == 6    ? "skin/board_6x6/"
                               : s.boardSize == 10 ? "skin/board_10x10/"
                                                   : "skin/board/";
    return folder + std::to_string(s.boardSkin);
}

// What the board topic says of a board `n` squares a side with `men` men a side.
std::string boardWords(std::int32_t n, int men) {
    // TRANSLATORS: %d is the number of men each side starts with.
    if (n == 6)
        return checkers::trn(
            "A 6 \u00d7 6 board; %d man a side. Men step forward and are "
            "crowned on the far row.",
            "A 6 \u00d7 6 board; %d men a side. Men step forward and are "
            "crowned on the far row.",
            men);
    if (n == 10)
        return checkers::trn(
            "A 10 \u00d7 10 board; %d man a side. Men step forward and are "
            "crowned on the far row.",
            "A 10 \u00d7 10 board; %d men a side. Men step forward and are "
            "crowned on the far row.",
            men);
    return checkers::trn(
        "An 8 \u00d7 8 board; %d man a side. Men step forward and are "
        "crowned on the far row.",
        "An 8 \u00d7 8 board; %d men a side. Men step forward and are "
        "crowned on the far row.",
        men);
}

}  // namespace

// Starts from the defaults of HelpSettings and overwrites what the record and preferences supply.
HelpSettings HelpPage::SettingsFrom(const GameInfo& info, const platform::PreferenceStore& prefs) {
    HelpSettings s;
    const auto choice = static_cast<std::int32_t>(info.CurrentBoardSize());
    // The stored choice is an index into kBoardSizes, not a number of squares. An index outside
    // the table leaves the default of 8, and the check must come before the lookup to keep the
    // read within bounds.
    if (choice >= 0 && choice < static_cast<std::int32_t>(std::size(GameManager::kBoardSizes)))
        s.boardSize = GameManager::kBoardSizes[choice];
    // A missing key reads as 0, so with nothing stored the person moves first.
    s.personMovesFirst = prefs.getInt(PrefsKeys::playAsDrop, 0) == 0;
    s.rules = RuleFamilies::RulesOf(info, prefs);
    s.boardSkin = info.SkinBoard();
    return s;
}

// Begins with the next game's settings and replaces the size, opening side and rules when a
// session exists. The board skin is not replaced, so the drawings use the saved skin even over a
// game.
HelpSettings HelpPage::SettingsInForce(const GameInfo& info, const platform::PreferenceStore& prefs,
                                       const GameManager* session) {
    HelpSettings s = SettingsFrom(info, prefs);
    if (session == nullptr) return s;
    // The game being played: its board, its opening side and the rules its board enforces
    // now (the settings screen may have changed them since it started).
    s.boardSize = session->BoardSize;
    s.personMovesFirst = session->PlayAs == Assets::Script::Role::Black;
    const CheckerBoard* board = session->checkerBoard.get();
    // The board's logic holds the rules being enforced, so it takes precedence; the session's own
    // copy serves while there is no board or the board has no logic yet.
    s.rules = board != nullptr && board->logic ? board->logic->Rules() : session->Rules;
    return s;
}

std::vector<HelpTopic> HelpPage::HelpTopics(const HelpSettings& s) {
    const Assets::Script::RuleSet& r = s.rules;
    const std::string board = boardPicture(s);
    // A temporary logic object supplies the number of men, so the text follows the rules code
    // instead of a second table kept here.
    const int men = Assets::Script::CheckersLogic(s.boardSize, r).AllPiecesEachSide();
    std::vector<HelpTopic> topics;
    // This only sets aside capacity. A topic added or removed below also needs kTopicCount and the
    // page's rows to agree, because fill drops whatever has no partner.
    topics.reserve(kTopicCount);

    topics.push_back({tr("The board"), boardWords(s.boardSize, men), {board}});

    // The sentence about two players is added whatever the setting, since personMovesFirst
    // concerns only games against the computer.
    topics.push_back(
        {tr("First move"),
         std::string(s.personMovesFirst ? tr("Against the computer you move first.")
                                        : tr("Against the computer the computer moves first.")) +
             " " + tr("With two players, player two opens."),
         {board, s.personMovesFirst ? kRedPiece : kBlackPiece}});

    topics.push_back(
        {tr("Capturing"),
         r.captureMandatory
             ? tr("Taking is compulsory: when one of your pieces can capture, you must capture.")
             : tr("Taking is optional: you may make a quiet move even when a capture is there."),
         {board, kRedPiece, r.captureMandatory ? kCanMove : kDestination}});

    topics.push_back({tr("Longest capture"),
                      r.captureMandatoryMaxMen
                          ? tr("Of several captures you must play one that takes the most pieces.")
                          : tr("Of several captures you may play any one, short or long."),
                      {board, kBlackPiece, kPath}});

    topics.push_back({tr("Men capturing backward"),
                      r.captureBackward
                          ? tr("Men may capture backward as well as forward.")
                          : tr("Men capture forward only; only kings capture backward."),
                      {board, kRedPiece, r.captureBackward ? kPath : kError}});

    // The movement marker is a fourth layer present only for flying kings; otherwise the list ends
    // at the crown.
    topics.push_back(
        {tr("Flying kings"),
         r.flyingKing ? tr("Kings move and capture along whole diagonals, any number of squares.")
                      : tr("Kings move and capture one square at a time, forward or backward."),
         r.flyingKing ? std::vector<std::string>{board, kRedPiece, kCrown, kPath}
                      : std::vector<std::string>{board, kRedPiece, kCrown}});

    std::string stop;
    // Flying is tested first because the stop flag matters only for flying kings: with flyingKing
    // off, the short-king text is chosen even if flyingKingStopAfterCapture is on.
    if (!r.flyingKing)
        stop = tr("A capturing king lands on the square right behind the piece it takes.");
    else if (r.flyingKingStopAfterCapture)
        stop =
            tr("A flying king that captures must stop on the square right behind the piece "
               "it takes.");
    else
        stop =
            tr("A flying king that captures may land on any free square beyond the piece it "
               "takes.");
    topics.push_back(
        {tr("Landing after a capture"), stop, {board, kRedPiece, kCrown, kDestination}});

    // The switch counts only while taking is optional; the page says so when it is on.
    std::string priority;
    // Three outcomes from two flags: with priority and compulsory capture both on, the second text
    // explains that priority has no effect.
    if (!r.kingCapturePriority)
        priority = tr("Kings have no priority: a man's capture counts as much as a king's.");
    else if (r.captureMandatory)
        priority =
            tr("Kings capture first only while taking is optional; now every capture counts "
               "alike.");
    else
        priority =
            tr("When a king can capture, men may not: take with a king or make a quiet move.");
    // The hint marker needs the same two conditions as the last text above, so picture and words
    // change together.
    topics.push_back({tr("King priority"), priority,
                      r.kingCapturePriority && !r.captureMandatory
                          ? std::vector<std::string>{board, kRedPiece, kCrown, kCanMove}
                          : std::vector<std::string>{board, kRedPiece, kCrown}});
    return topics;
}

// Derives the topics anew at each opening, so changed settings or rules appear the next time the
// page is shown. An empty session handle gives null, which selects the next game's settings.
void HelpPage::show() {
    fill(HelpTopics(SettingsInForce(app->MyGameInfo(), world().prefs(), session.get())));
    // Activated after filling, so the rows already hold the current texts when the page appears.
    if (platform::SceneObject* o = root.get()) o->setActive(true);
}

void HelpPage::hide() {
    if (platform::SceneObject* o = root.get()) o->setActive(false);
}

void HelpPage::close() {
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
    hide();
}

bool HelpPage::isShown() const {
    const platform::SceneObject* o = root.get();
    return o != nullptr && o->activeSelf();
}

// Can be called repeatedly on the same rows: each matched row has its texts replaced and its
// layers switched on or off again. Rows beyond the last topic keep their former content.
void HelpPage::fill(const std::vector<HelpTopic>& topics) {
    for (std::size_t i = 0; i < rows.size() && i < topics.size(); ++i) {
        const HelpTopic& t = topics[i];
        Row& row = rows[i];
        if (platform::UiLabel* l = row.title.get()) l->setText(t.title);
        if (platform::UiLabel* l = row.text.get()) l->setText(t.text);
        for (std::size_t k = 0; k < row.layers.size(); ++k) {
            platform::UiImage* image = row.layers[k].get();
            if (image == nullptr) continue;
            // With four layers and three pictures, layers 0 to 2 are shown and layer 3 is hidden.
            // Pictures beyond the last layer are dropped.
            const bool used = k < t.pictures.size();
            if (used) image->setPicture(world().resources().loadPicture(t.pictures[k]));
            // Set in both directions: a layer hidden by an earlier fill must come back when used,
            // and a marker left from earlier rules must disappear.
            image->object().setActive(used);
        }
    }
}
