/*
 * Turns draughts games into PDN text and back, checks them by replaying, and adds them to files on
 * disk. On the way in, Source delivers characters, Reader cuts them into games, PdnReader hands
 * these out one at a time, and PdnFile::Read gathers them under its limits. Parsing settles just
 * the shape of a turn; whether it may be played is decided in Play, which needs the rules from
 * RulesOf and any FEN position from SetUpOf. On the way out, FromPlayed replays the undo records
 * to write each turn in the position it was played in, and Write lays out the text that Append
 * adds to a file. Failures travel back as Result values.
 */
#include "persistence/PdnFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/OutsideFile.h"
#include "persistence/AtomicFile.h"
#include "persistence/RuleFamilies.h"
#include "rules/MoveNotation.h"

using Assets::Script::CheckersLogic;
using Assets::Script::HistoryMove;
using Assets::Script::Opponent;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::Turn;
using checkers::fail;
namespace MoveNotation = Assets::Script::MoveNotation;
namespace DraughtsFen = Assets::Script::DraughtsFen;

namespace persistence {

namespace {

// The six flags in the order of a rule set.
struct Flag {
    const char* name;
    // A pointer to the member lets one table serve comparing, writing and parsing.
    bool RuleSet::*member;
};
// The order here is the order of the written RuleFlags text. A rule left out of this table would
// be ignored by SameRules, left unwritten by RuleFlags and refused as unknown by ParseRuleFlags.
constexpr Flag kFlags[] = {
    {"captureBackward", &RuleSet::captureBackward},
    {"flyingKing", &RuleSet::flyingKing},
    {"flyingKingStopAfterCapture", &RuleSet::flyingKingStopAfterCapture},
    {"kingCapturePriority", &RuleSet::kingCapturePriority},
    {"captureMandatory", &RuleSet::captureMandatory},
    {"captureMandatoryMaxMen", &RuleSet::captureMandatoryMaxMen},
};

bool SameRules(const RuleSet& a, const RuleSet& b) {
    return std::ranges::all_of(kFlags, [&](const Flag& f) { return a.*f.member == b.*f.member; });
}

// English checkers, the American Standard family of the settings: men capture forward
// only, kings step one square, capturing is a must and any sequence may be chosen.
RuleSet English() {
    return RuleFamilies::RulesOf(RuleFamilies::kAmericanStandard);
}

// International draughts, the family of that name: flying kings, men capture backward, the
// most pieces must go.
RuleSet International() {
    return RuleFamilies::RulesOf(RuleFamilies::kInternational);
}

// Text from a file shown in a message: at most 40 characters, control characters as '?'.
std::string Shown(std::string_view text) {
    std::string shown;
    for (char c : text.substr(0, 40)) {
        // Without the cast, bytes from 0x80 up are negative where char is signed and would all
        // turn into '?'.
        const auto u = static_cast<unsigned char>(c);
        shown += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (text.size() > 40) shown += "...";
    return "'" + shown + "'";
}

// Exact match, without marks. Several results, such as "1-0", also have the shape of a turn, so
// this test has to come before LooksLikeTurn.
bool IsResult(std::string_view token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "2-0" ||
           token == "0-2" || token == "1-1" || token == "*";
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A turn as written: numbers joined by '-' or 'x', perhaps followed by '!' or '?' marks.
bool LooksLikeTurn(std::string_view token) {
    while (!token.empty() && (token.back() == '!' || token.back() == '?')) token.remove_suffix(1);
    // "12-" and "x16" fail here, and a bare "12" fails below for want of a separator. Doubled
    // separators as in "12--16" pass: ParseTurn judges the rest against the legal turns.
    if (token.empty() || !IsDigit(token.front()) || !IsDigit(token.back())) return false;
    bool separator = false;
    for (char c : token) {
        if (IsDigit(c)) continue;
        if (c != '-' && c != 'x' && c != 'X') return false;
        separator = true;
    }
    return separator;
}

// "what: the system's reason for `error`".
std::string SystemReason(std::string what, int error) {
    what += ": ";
    what += std::error_code(error, std::generic_category()).message();
    return what;
}

// The characters of a game file, from memory or from a file read a piece at a time, with
// the line they are on for messages.
class Source {
public:
    // The text is viewed, not copied, so it must outlive the Source. fd_ stays -1, which makes the
    // first Refill report the end.
    explicit Source(std::string_view text) : window_(text) {}
    // Takes over `fd` and closes it at the end, on a read error or on destruction. The window
    // starts empty, so the first AtEnd reads the first piece.
    Source(int fd, std::string path) : fd_(fd), path_(std::move(path)), piece_(kPieceBytes) {}
    // A copy would close the same descriptor a second time, and its window_ would still point into
    // the other object's piece_.
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source() { Close(); }

    // More than a question: at the end of a piece it reads the next one and replaces the window.
    // It therefore has to be called between an Advance and the next Peek.
    bool AtEnd() { return pos_ >= window_.size() && !Refill(); }
    // The character at hand; only when not AtEnd().
    char Peek() const { return window_[pos_]; }
    // The line is counted once its '\n' has been passed, so an error found at the '\n' itself
    // still names the line it ends.
    void Advance() {
        if (window_[pos_] == '\n') ++line_;
        ++pos_;
    }
    std::size_t Line() const { return line_; }
    // Why the file could not be read to its end, once that happened.
    const std::optional<std::string>& ReadError() const { return readError_; }

private:
    // 64 << 10 is 65536 bytes held at a time, however long the file is.
    static constexpr std::size_t kPieceBytes = std::size_t{64} << 10;

    // Overwrites piece_ with the next bytes, so it may run only when the window is used up. The
    // end and an error both return false; ReadError tells them apart.
    bool Refill() {
        while (fd_ >= 0) {
            const ssize_t n = ::read(fd_, piece_.data(), piece_.size());
            // A signal cut in before any byte arrived; that is not a failure, so the read is tried
            // again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) readError_ = SystemReason("cannot read " + path_, errno);
            if (n <= 0) break;
            window_ = std::string_view(piece_.data(), static_cast<std::size_t>(n));
            pos_ = 0;
            return true;
        }
        // With fd_ at -1 later calls skip the loop, and pos_ stays at the window's end, so AtEnd
        // remains true.
        Close();
        return false;
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    // Either the caller's text or the filled part of piece_; pos_ counts within this window, not
    // within the whole file.
    std::string_view window_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    int fd_ = -1;
    std::string path_;
    // Keeps its size after construction, because window_ points into it. It stays empty for text
    // from memory.
    std::vector<char> piece_;
    std::optional<std::string> readError_;
};

// What ends a word of the move text.
bool EndsWord(char c) {
    // Brackets and ';' end a word without a space before them: "12-16{good}" gives the word
    // "12-16", then a comment.
    return std::string_view(" \t\r\n{}()[];").find(c) != std::string_view::npos;
}

// Reads the games of a file one after the other.
class Reader {
public:
    Reader(Source& source, const PdnLimits& limits) : in_(source), limits_(limits) {}

    // Game `number` (counting from 1), or nothing at the end of the text.
    checkers::Result<std::optional<PdnGame>> Next(std::size_t number) {
        // Blank lines after the last game must go first, or they would be taken for the start of a
        // game without a result.
        SkipSpace();
        if (AtEnd()) return std::optional<PdnGame>{};
        auto game = ReadGame(number);
        if (!game) return checkers::pass(game);
        return std::optional<PdnGame>{std::move(*game)};
    }

private:
    bool AtEnd() { return in_.AtEnd(); }
    char Peek() const { return in_.Peek(); }
    void Advance() { in_.Advance(); }
    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n'))
            Advance();
    }
    std::string Where(std::size_t number) const {
        return "game " + std::to_string(number) + ", line " + std::to_string(in_.Line()) + ": ";
    }

    // Expects '[' at hand and stops just after the ']'. Both name and value may have exactly
    // maxTagText characters: the name is tested before a character is added, the value after.
    checkers::Result<std::pair<std::string, std::string>> ReadTag(std::size_t number) {
        Advance();  // '['
        SkipSpace();
        std::string name;
        // std::isalnum is undefined for negative values, hence the cast.
        while (!AtEnd() && (std::isalnum(static_cast<unsigned char>(Peek())) || Peek() == '_')) {
            if (name.size() >= limits_.maxTagText)
                return fail(Where(number) + "a tag name too long");
            name += Peek();
            Advance();
        }
        if (name.empty()) return fail(Where(number) + "a tag without a name");
        SkipSpace();
        if (AtEnd() || Peek() != '"')
            return fail(Where(number) + "tag " + Shown(name) + " needs a value in quotes");
        Advance();
        std::string value;
        while (true) {
            // Stopping at the line break reports a forgotten quote on its own line, instead of
            // swallowing the following tags up to the next quote.
            if (AtEnd() || Peek() == '\n')
                return fail(Where(number) + "the value of tag " + Shown(name) + " is not closed");
            char c = Peek();
            Advance();
            if (c == '"') break;
            // A backslash counts as an escape only before a quote or another backslash, the two
            // that Quoted writes; elsewhere it stands for itself. The escaped quote is fetched
            // after the closing-quote test above, so it does not end the value.
            if (c == '\\' && !AtEnd() && (Peek() == '"' || Peek() == '\\')) {
                c = Peek();
                Advance();
            }
            value += c;
            if (value.size() > limits_.maxTagText)
                return fail(Where(number) + "the value of tag " + Shown(name) + " is too long");
        }
        SkipSpace();
        if (AtEnd() || Peek() != ']')
            return fail(Where(number) + "tag " + Shown(name) + " is not closed with ']'");
        Advance();
        return std::pair{std::move(name), std::move(value)};
    }

    // Skips a comment, a rest-of-line comment or a variation (with what it nests).
    checkers::Result<void> SkipAside(std::size_t number) {
        // Kept for the message: an aside that is never closed is noticed at the end of the text,
        // far from where it began.
        const std::size_t startLine = in_.Line();
        const char open = Peek();
        if (open == ';') {
            while (!AtEnd() && Peek() != '\n') Advance();
            return {};
        }
        // Counts open '(' outside comments. In "(12-16 {a ) b} (9-14))" it goes 1, then 2, 1 and
        // 0, and the ')' within the braces is not counted.
        int depth = 0;
        bool inComment = false;
        while (!AtEnd()) {
            const char c = Peek();
            Advance();
            // Inside braces nothing but '}' has a meaning, so comments do not nest and their
            // parentheses are free text.
            if (inComment) {
                if (c == '}') {
                    inComment = false;
                    // At depth 0 the comment was the whole aside; deeper, it merely stood in a
                    // variation that goes on.
                    if (depth == 0) return {};
                }
            } else if (c == '{') {
                inComment = true;
            } else if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (--depth == 0) return {};
            }
        }
        return fail("game " + std::to_string(number) + ", line " + std::to_string(startLine) +
                    ": " + (open == '{' ? "a comment" : "a variation") + " is not closed");
    }

    // Reads tags, then move text until a result word, which alone ends a game; the next game
    // starts right behind it. Tags may be missing altogether.
    checkers::Result<PdnGame> ReadGame(std::size_t number) {
        PdnGame game;
        // The tags, with the comments between them.
        while (!AtEnd()) {
            if (Peek() == ';' || Peek() == '{') {
                if (auto skipped = SkipAside(number); !skipped) return checkers::pass(skipped);
            } else if (Peek() == '[') {
                // Tested before the tag is read, so exactly maxTags tags are accepted. A repeated
                // name is kept twice, and PdnGame::tag finds the first.
                if (game.tags.size() >= limits_.maxTags)
                    return fail(Where(number) + "more than " + std::to_string(limits_.maxTags) +
                                " tags");
                auto tag = ReadTag(number);
                if (!tag) return checkers::pass(tag);
                game.tags.push_back(std::move(*tag));
            } else {
                break;
            }
            SkipSpace();
        }
        // The move text, up to its result.
        std::string word;
        while (true) {
            SkipSpace();
            // Text left after the last result, even a lone comment, counts as a further game and
            // ends up here.
            if (AtEnd()) return fail("game " + std::to_string(number) + " ends without a result");
            const char c = Peek();
            if (c == '{' || c == '(' || c == ';') {
                if (auto skipped = SkipAside(number); !skipped) return checkers::pass(skipped);
                continue;
            }
            if (c == '[')
                return fail(Where(number) + "a tag inside the move text (no result before it?)");
            if (c == ')' || c == '}')
                return fail(Where(number) + "'" + std::string(1, c) +
                            "' without its opening bracket");
            word.clear();
            while (!AtEnd() && !EndsWord(Peek())) {
                // No turn or result comes near this: the word is refused as it stands.
                if (word.size() >= limits_.maxWordText)
                    return fail(Where(number) + "unexpected " + Shown(word) + " in the move text");
                word += Peek();
                Advance();
            }
            // A view into `word`, valid until the next word is read; what is kept is copied out of
            // it below. Stripping the marks leaves at least one character, so a word of marks
            // alone is refused later rather than dropped.
            std::string_view token = word;
            // Marks of a good or a bad turn ("!", "?!") say nothing we keep.
            while (token.size() > 1 && (token.back() == '!' || token.back() == '?'))
                token.remove_suffix(1);
            if (IsResult(token)) {
                // The result in the move text is the one kept here; a Result tag stays among the
                // tags and is not compared with it.
                game.result = std::string(token);
                return game;
            }
            // A move number "12." or "12..." may be joined to the turn after it.
            std::size_t digits = 0;
            while (digits < token.size() && IsDigit(token[digits])) ++digits;
            // In "12...16-20" two digits are followed by a dot, so the number and the dots go and
            // "16-20" remains. A lone "12." leaves nothing and the next word is read. The number
            // itself is not checked against the count of turns.
            if (digits > 0 && digits < token.size() && token[digits] == '.') {
                token.remove_prefix(digits);
                while (!token.empty() && token.front() == '.') token.remove_prefix(1);
                if (token.empty()) continue;
                // "2.0-2": a result right after a move number still ends the game.
                if (IsResult(token)) {
                    game.result = std::string(token);
                    return game;
                }
            }
            // A stray ']' also ends here: it stops the word before its first character, and the
            // empty token is no turn. Without this refusal the loop would meet the same ']'
            // forever.
            if (!LooksLikeTurn(token))
                return fail(Where(number) + "unexpected " + Shown(token) + " in the move text");
            if (game.moves.size() >= limits_.maxMoves)
                return fail(Where(number) + "more than " + std::to_string(limits_.maxMoves) +
                            " turns");
            while (token.back() == '!' || token.back() == '?') token.remove_suffix(1);
            game.moves.emplace_back(token);
        }
    }

    // Not owned: the source must outlive the reader and must stay at its address.
    Source& in_;
    PdnLimits limits_;
};

// Escapes what ReadTag unescapes, so the value a\b is written a\\b and read back unchanged. Line
// breaks are the exception and come back as spaces.
std::string Quoted(const std::string& value) {
    std::string text = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') text += '\\';
        // A line break would end the tag: it is written as a space.
        text += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return text + "\"";
}

// The colour name of our side `side` in a game opened by `opener`.
std::string ColourOf(int n, Role opener, Role side) {
    // The written colour need not match our Role. Where OpenerName gives "Black", an opener of
    // Role::White is written "Black" and the other side "White".
    const std::string first(MoveNotation::OpenerName(n));
    const std::string second = first == "Black" ? "White" : "Black";
    return side == opener ? first : second;
}

// The turn of `legal` that the undo record `h` describes.
const Turn* TurnOf(const HistoryMove& h, const std::vector<Turn>& legal) {
    // A turn fits when its ends and the pieces it takes, in order, equal the record's, which tells
    // apart two captures between the same squares. Squares passed on the way are not compared, so
    // the first fit is returned. The pointer leads into `legal` and lives no longer than it.
    for (const Turn& t : legal) {
        if (t.empty() || t.front().from != h.from || t.back().to != h.to) continue;
        std::size_t captured = 0;
        bool same = true;
        for (const auto& step : t) {
            if (!step.IsJump()) continue;
            // The record may hold fewer pieces than the turn takes; the bound is tested before its
            // entry is read.
            if (captured >= h.killedPieces.size() ||
                h.killedPieces[captured].position != step.killedPieces) {
                same = false;
                break;
            }
            ++captured;
        }
        // The record may also hold more pieces than the turn takes, which the loop cannot notice,
        // so the counts have to agree as well.
        if (same && captured == h.killedPieces.size()) return &t;
    }
    return nullptr;
}

// True when two games of the same size hold the same pieces on the same squares.
bool SamePosition(const CheckersLogic& a, const CheckersLogic& b) {
    // Must come first: the loops below use the bounds of `a` to ask `b` for its squares.
    if (a.BoardSize() != b.BoardSize()) return false;
    for (int x = 0; x < a.BoardSize(); ++x)
        for (int y = 0; y < a.BoardSize(); ++y)
            if (a.PieceAt(x, y) != b.PieceAt(x, y)) return false;
    return true;
}

// True when the move text starts with the colour that is not the first mover's (a FEN with
// the other colour to move): its first turn is numbered "1...".
bool SecondColourStarts(const PdnGame& game) {
    // Write has no way to report an error, so a game whose rules or position cannot be read is
    // simply numbered from "1.".
    auto rules = PdnFile::RulesOf(game);
    if (!rules) return false;
    auto setup = PdnFile::SetUpOf(game, rules->first);
    return setup && setup->has_value() && !(*setup)->firstMoverToMove;
}

}  // namespace

// Names match exactly, including case, and the first of several equal names wins. The pointer
// leads into `tags`, so changing them can invalidate it.
const std::string* PdnGame::tag(std::string_view name) const {
    for (const auto& [key, value] : tags)
        if (key == name) return &value;
    return nullptr;
}

// Lives on the heap because `reader` refers to `source`: moving a PdnReader moves just the
// pointer, and that reference stays good. `source` is declared first so that it exists before the
// reader and outlasts it.
struct PdnReader::State {
    State(std::string_view text, const PdnLimits& limits)
        : source(text), limits(limits), reader(source, limits) {}
    State(int fd, std::string path, const PdnLimits& limits)
        : source(fd, std::move(path)), limits(limits), reader(source, limits) {}

    Source source;
    PdnLimits limits;
    Reader reader;
    // Games handed out so far; the next one is numbered games + 1 in messages.
    std::size_t games = 0;
    // Set at the end or at the first failure, since there is no sure place to resume from in the
    // middle of a game.
    bool stopped = false;
};

PdnReader::PdnReader(std::string_view text, const PdnLimits& limits)
    : state_(std::make_unique<State>(text, limits)) {}

PdnReader::PdnReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Defined here and not in the header, because deleting the state needs the complete State type.
PdnReader::PdnReader(PdnReader&&) noexcept = default;
PdnReader& PdnReader::operator=(PdnReader&&) noexcept = default;
PdnReader::~PdnReader() = default;

checkers::Result<PdnReader> PdnReader::Open(const std::string& path, const PdnLimits& limits) {
    // Only a regular file, opened without waiting: a pipe would wait for a writer.
    auto opened = checkers::openForReading(path);
    if (!opened) return checkers::pass(opened);
    // From here the raw descriptor belongs to the Source inside State, which closes it. The advice
    // below is a mere hint to the system, so its outcome is ignored.
    const int fd = opened->handle.release();
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return PdnReader(std::make_unique<State>(fd, path, limits));
}

checkers::Result<std::optional<PdnGame>> PdnReader::Next() {
    State& s = *state_;
    // After a failure this looks just like the end of the file, so a caller has to act on the
    // error when it is first returned.
    if (s.stopped) return std::optional<PdnGame>{};
    auto game = s.reader.Next(s.games + 1);
    // A file that could not be read to its end looks cut off to the reader: the reason
    // is the read error.
    if (s.source.ReadError()) {
        s.stopped = true;
        return fail(checkers::Error::Kind::Unreadable, *s.source.ReadError());
    }
    if (!game || !*game) {
        s.stopped = true;
        return game;
    }
    ++s.games;
    return game;
}

std::size_t PdnReader::gamesRead() const {
    return state_->games;
}

// All or nothing: one faulty game makes the whole call fail, and the games before it are dropped.
// PdnReader is the way to keep those.
checkers::Result<std::vector<PdnGame>> PdnFile::Read(std::string_view text,
                                                     const PdnLimits& limits) {
    if (text.size() > limits.maxBytes)
        return fail("the file has " + std::to_string(text.size()) + " bytes, more than the " +
                    std::to_string(limits.maxBytes) + " a game file may have");
    PdnReader reader(text, limits);
    std::vector<PdnGame> games;
    while (true) {
        auto game = reader.Next();
        if (!game) return checkers::pass(game);
        if (!*game) return games;
        // Tested after a further game was read, so a text with exactly maxGames games passes and
        // one more is refused.
        if (games.size() >= limits.maxGames)
            return fail("more than " + std::to_string(limits.maxGames) + " games");
        games.push_back(std::move(**game));
    }
}

// Gives the tags one to a line, a blank line, the wrapped move text with its result, and a closing
// blank line so that another game can follow. Turns are written as they stand, without being
// checked.
std::string PdnFile::Write(const PdnGame& game) {
    std::string text;
    for (const auto& [name, value] : game.tags) text += "[" + name + " " + Quoted(value) + "]\n";
    text += "\n";
    std::string line;
    const auto put = [&](const std::string& word) {
        // The 1 is the joining space: 70 characters and a word of 8 make 79 and fit, while a word
        // of 9 starts a new line. A number and its turn are put as one word, so they are not
        // split.
        if (!line.empty() && line.size() + 1 + word.size() > 79) {
            text += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    };
    // A game whose first turn is the second colour's numbers it "1...".
    const std::size_t offset = SecondColourStarts(game) ? 1 : 0;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        // With offset 0 three turns a, b, c read "1. a b 2. c". With offset 1 their plies are 1, 2
        // and 3, giving "1... a 2. b c".
        const std::size_t ply = i + offset;
        if (ply % 2 == 0)
            put(std::to_string(ply / 2 + 1) + ". " + game.moves[i]);
        else if (i == 0)
            put(std::to_string(ply / 2 + 1) + "... " + game.moves[i]);
        else
            put(game.moves[i]);
    }
    put(game.result);
    return text + line + "\n\n";
}

// The bare number stands for board and rules together, so it is given just when both are standard;
// RulesOf refuses a bare type whose RuleFlags differ. Any other game gets the long form with its
// size, such as "21,B,8,8,N1,0", and then depends on the RuleFlags tag.
std::string PdnFile::GameType(int boardSize, const RuleSet& rules) {
    if (boardSize == 8 && SameRules(rules, English())) return "21";
    if (boardSize == 10 && SameRules(rules, International())) return "20";
    const std::string n = std::to_string(boardSize);
    if (MoveNotation::OpenerOnLowNumbers(boardSize)) return "21,B," + n + "," + n + ",N1,0";
    return "20,W," + n + "," + n + ",N2,0";
}

// Every flag is written, also those that are off, because ParseRuleFlags refuses a text that lacks
// one.
std::string PdnFile::RuleFlags(const RuleSet& rules) {
    std::string text;
    for (const Flag& f : kFlags) {
        if (!text.empty()) text += ',';
        text += std::string(f.name) + "=" + (rules.*f.member ? "1" : "0");
    }
    return text;
}

// The flags may come in any order, but each has to appear exactly once, without spaces.
checkers::Result<RuleSet> PdnFile::ParseRuleFlags(std::string_view text) {
    RuleSet rules;
    bool seen[std::size(kFlags)] = {};
    std::size_t start = 0;
    // The `<=` gives a trailing comma one last, empty item, which is then refused as an unknown
    // flag. Without such a comma, `start` ends at size + 1 and the loop stops.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view item = text.substr(start, end - start);
        const std::size_t eq = item.find('=');
        // When there is no '=', `eq` is npos and the whole item is taken as the name.
        const std::string_view name = item.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? "" : item.substr(eq + 1);
        bool known = false;
        for (std::size_t i = 0; i < std::size(kFlags); ++i) {
            if (name != kFlags[i].name) continue;
            known = true;
            if (seen[i]) return fail("RuleFlags names " + Shown(name) + " twice");
            if (value != "0" && value != "1")
                return fail("RuleFlags: " + Shown(name) + " must be =0 or =1");
            seen[i] = true;
            rules.*kFlags[i].member = value == "1";
        }
        if (!known) return fail("RuleFlags: unknown flag " + Shown(name));
        start = end + 1;
    }
    // An omitted flag is an error, so a game is not silently played with a default its writer did
    // not name.
    for (std::size_t i = 0; i < std::size(kFlags); ++i)
        if (!seen[i]) return fail("RuleFlags lacks " + std::string(kFlags[i].name));
    return rules;
}

// The sign of the score is seen from the first mover. Zero means no result, "*", and not a draw,
// which has its own DrawText.
std::string PdnFile::ResultText(int boardSize, int firstMoverScore) {
    if (firstMoverScore == 0) return "*";
    const bool firstIsWhite = !MoveNotation::OpenerOnLowNumbers(boardSize);
    // White wins when the first mover won and is White, or lost and is Black. With the opener on
    // the low numbers firstIsWhite is false, so a score of 1 gives "0-1", or "0-2" on the 10 x 10
    // board.
    const bool whiteWins = (firstMoverScore > 0) == firstIsWhite;
    if (boardSize == 10) return whiteWins ? "2-0" : "0-2";
    return whiteWins ? "1-0" : "0-1";
}

std::string PdnFile::DrawText(int boardSize) {
    return boardSize == 10 ? "1-1" : "1/2-1/2";
}

// Builds the record by playing the game again and matching every undo record to a legal turn, so a
// history that does not fit its position fails instead of being written. `start` is the game as it
// was continued, or null for one played from the beginning.
checkers::Result<PdnGame> PdnFile::FromPlayed(const CheckersLogic& logic, Role winner,
                                              const Players& players, const CheckersLogic* start) {
    const int n = logic.boardSize;
    const RuleSet rules = logic.Rules();
    // The turns played since the game started or was continued.
    const std::size_t before = start == nullptr ? 0 : start->histories.size();
    if (start != nullptr) {
        if (start->BoardSize() != n)
            return fail("the game was continued from a board of another size");
        // The length is tested first, because std::equal reads as many turns from logic.histories
        // as `start` has.
        if (logic.histories.size() < before ||
            !std::equal(start->histories.begin(), start->histories.end(), logic.histories.begin()))
            return fail("the turns do not follow from the position the game was continued from");
    }
    if (logic.histories.size() == before) return fail("no turn was played");
    // Whoever played the first turn recorded here counts as the opener, whichever Role that is;
    // the square numbers and the colour names follow from it. The test above ensures that this
    // turn exists.
    const Role opener = logic.histories[before].Side;
    if (opener != Role::Black && opener != Role::White)
        return fail("the first turn was played by no side");
    const MoveNotation::Numbering numbering{n, opener};

    // Each turn written as it read in the position it was played in.
    PdnGame game;
    CheckersLogic replay(n, rules);
    // Has to be worked out while `replay` still holds the untouched starting board. A continued
    // game that has the same pieces there needs no FEN.
    const bool setUp = start != nullptr && !SamePosition(*start, replay);
    if (start != nullptr) {
        // A clone, because `start` is still needed unchanged for the FEN below. It gets the rules
        // of the finished game, so its turns are found under the rules written in the record.
        replay = start->Clone();
        replay.ApplyRuleSet(rules);
    }
    Role side = opener;
    for (std::size_t i = before; i < logic.histories.size(); ++i) {
        const HistoryMove& h = logic.histories[i];
        const std::vector<Turn> legal = replay.GetLegalMoves(side);
        // The sides must alternate: a record of the wrong side is no match, even if its squares
        // would fit.
        const Turn* turn = h.Side == side ? TurnOf(h, legal) : nullptr;
        if (turn == nullptr)
            return fail("turn " + std::to_string(i - before + 1) + " does not follow from the " +
                        (setUp ? "position the game was continued from" : "starting position"));
        game.moves.push_back(MoveNotation::FormatTurn(numbering, *turn, legal));
        // Played after the text is made, because `turn` and `legal` describe the position before
        // it.
        replay.MakeMoveSeq(*turn);
        side = Opponent(side);
    }

    // From the opener's view: 1 if the opener won, -1 if the other side did. NONE gives 0 and so
    // "*", which means a draw is not told apart here.
    const int score = winner == Role::NONE ? 0 : winner == opener ? 1 : -1;
    game.result = ResultText(n, score);
    // Players are given by our Role, the tags by written colour. If Role::White is written "Black"
    // in this game, the two names change places.
    const std::string& whiteName =
        ColourOf(n, opener, Role::White) == "White" ? players.whiteSide : players.blackSide;
    const std::string& blackName =
        ColourOf(n, opener, Role::White) == "White" ? players.blackSide : players.whiteSide;
    // game.result must be set by now, as the Result tag repeats it.
    game.tags = {{"Event", players.event},
                 {"Date", players.date},
                 {"Round", "-"},
                 {"White", whiteName},
                 {"Black", blackName},
                 {"Result", game.result},
                 {"GameType", GameType(n, rules)}};
    if (setUp) {
        // A saved position no game reaches (a man on its crowning row, too many pieces)
        // would give a record no reader takes.
        std::string fen = DraughtsFen::Format(numbering, *start, opener);
        if (auto readable = DraughtsFen::Parse(n, fen); !readable)
            return fail("the position the game was continued from: " + readable.error().message);
        // The FEN comes from `start`, since `replay` has already moved on to the last position.
        // Both tags go together, as SetUpOf refuses SetUp "1" without a FEN.
        game.tags.emplace_back(kSetUpTag, "1");
        game.tags.emplace_back(kFenTag, std::move(fen));
    }
    // Written for standard games too; RulesOf accepts it there because the flags equal the
    // standard ones.
    game.tags.emplace_back(kRuleFlagsTag, RuleFlags(rules));
    return game;
}

checkers::Result<std::pair<int, RuleSet>> PdnFile::RulesOf(const PdnGame& game) {
    // The board and the standard rules of the GameType (English checkers without).
    const std::string* type = game.tag("GameType");
    const std::string typeText = type == nullptr ? "21" : *type;
    std::vector<std::string> fields;
    // Empty fields are kept, so positions stay fixed, and there is at least one field, which makes
    // fields[0] valid. "21,B,8,8,N1,0" gives six.
    for (std::size_t start = 0;;) {
        const std::size_t end = typeText.find(',', start);
        fields.push_back(typeText.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // At most three digits, so std::stoi cannot overflow; -1 marks all that is not such a number.
    const auto number = [](const std::string& f) {
        if (f.empty() || f.size() > 3 ||
            !std::all_of(f.begin(), f.end(), [](char c) { return IsDigit(c); }))
            return -1;
        return std::stoi(f);
    };
    const int base = number(fields[0]);
    int n = 0;
    const RuleSet* standard = nullptr;
    const RuleSet english = English();
    const RuleSet international = International();
    if (fields.size() == 1) {
        if (base == 21) {
            n = 8;
            standard = &english;
        } else if (base == 20) {
            n = 10;
            standard = &international;
        } else {
            return fail("GameType " + Shown(typeText) +
                        " is no game we play (21 checkers, 20 international draughts, or a "
                        "type with the board's width and height)");
        }
    } else {
        // The colour and whatever follows the height are not looked at.
        if (fields.size() < 4 || base < 0)
            return fail("GameType " + Shown(typeText) + ": expects type,colour,width,height");
        const int width = number(fields[2]);
        const int height = number(fields[3]);
        // Two unreadable sizes are both -1 and thus equal, but the list of sizes refuses them.
        if (width != height || (width != 6 && width != 8 && width != 10))
            return fail("GameType " + Shown(typeText) +
                        ": the board must be 6 x 6, 8 x 8 or 10 x 10");
        n = width;
        // Any other pairing, such as type 21 on 10 x 10, leaves `standard` null, and the game then
        // needs its RuleFlags tag.
        if (base == 21 && n == 8) standard = &english;
        if (base == 20 && n == 10) standard = &international;
    }

    // Our own tag names the rules exactly; it must not contradict a standard type.
    const std::string* flags = game.tag(kRuleFlagsTag);
    if (flags == nullptr) {
        if (standard == nullptr)
            return fail("GameType " + Shown(typeText) + " needs a " + std::string(kRuleFlagsTag) +
                        " tag naming its rules");
        return std::pair{n, *standard};
    }
    auto rules = ParseRuleFlags(*flags);
    if (!rules) return checkers::pass(rules);
    // Only a bare type fixes the rules. The long form "21,B,8,8,N1,0" may carry other flags, which
    // is how GameType writes an 8 x 8 game with changed rules.
    if (fields.size() == 1 && standard != nullptr && !SameRules(*rules, *standard))
        return fail("GameType " + typeText + " is a standard game, but " +
                    std::string(kRuleFlagsTag) + " names other rules");
    return std::pair{n, *rules};
}

// `opener` chooses which of our sides plays the file's first mover; anything but Black or White
// becomes Black. The Result tag must be a known result, but it is not compared with the position
// reached.
checkers::Result<PdnFile::Replay> PdnFile::Play(const PdnGame& game, Role opener) {
    auto rules = RulesOf(game);
    if (!rules) return checkers::pass(rules);
    const int n = rules->first;
    if (const std::string* result = game.tag("Result"); result != nullptr && !IsResult(*result))
        return fail("Result " + Shown(*result) + " is no result");
    if (opener != Role::Black && opener != Role::White) opener = Role::Black;
    auto setup = SetUpOf(game, n);
    if (!setup) return checkers::pass(setup);

    // Starts as the normal opening position with the opener to move; a FEN then replaces the
    // pieces and the side.
    Replay replay{CheckersLogic(n, rules->second), opener, opener, 0, 0};
    const MoveNotation::Numbering numbering{n, opener};
    if (setup->has_value()) {
        DraughtsFen::Place(numbering, **setup, replay.logic);
        replay.toMove = DraughtsFen::SideToMove(numbering, **setup);
    }
    // The move numbers count pairs of the first mover's turn and the other's.
    const std::size_t offset = replay.toMove == opener ? 0 : 1;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        // Numbers as Write does: with offset 1 the first turn is move (0 + 1) / 2 + 1 = 1 and the
        // second is already move 2.
        const std::string where = "move " + std::to_string((i + offset) / 2 + 1) + " (" +
                                  ColourOf(n, opener, replay.toMove) + "): ";
        // Worked out afresh before each turn, as ParseTurn reads the text against the turns
        // possible at this moment.
        const std::vector<Turn> legal = replay.logic.GetLegalMoves(replay.toMove);
        // A position of a file may have a side without pieces: that game is over too.
        if (legal.empty() || replay.logic.CheckEndGameGetWinner(replay.toMove) != Role::NONE)
            return fail(where + "'" + game.moves[i] + "' after the game is over");
        auto turn = MoveNotation::ParseTurn(numbering, game.moves[i], legal);
        if (!turn) return fail(where + turn.error().message);
        replay.logic.MakeMoveSeq(*turn);
        (replay.toMove == Role::Black ? replay.blackTurns : replay.whiteTurns)++;
        // Changed last, because the turn just counted belongs to the side that played it.
        replay.toMove = Opponent(replay.toMove);
    }
    return replay;
}

// No value means the normal starting position. A FEN alone is enough; a SetUp tag, if there is
// one, has to agree with it.
checkers::Result<std::optional<DraughtsFen::Setup>> PdnFile::SetUpOf(const PdnGame& game,
                                                                     int boardSize) {
    const std::string* setUp = game.tag(kSetUpTag);
    const std::string* fen = game.tag(kFenTag);
    if (setUp != nullptr && *setUp != "0" && *setUp != "1")
        return fail("SetUp " + Shown(*setUp) +
                    R"( must be "0" (the starting position) or "1" (the FEN's position))");
    if (fen == nullptr) {
        if (setUp != nullptr && *setUp == "1") return fail("SetUp \"1\" needs a FEN tag");
        return std::optional<DraughtsFen::Setup>{};
    }
    if (setUp != nullptr && *setUp == "0")
        return fail("SetUp \"0\" names the starting position, yet the game has a FEN tag");
    auto setup = DraughtsFen::Parse(boardSize, *fen);
    if (!setup) return checkers::pass(setup);
    return std::optional<DraughtsFen::Setup>{std::move(*setup)};
}

// Finds the opener to pass to Play so that `toMove` is on turn after the last move. It merely
// counts the turns and does not play them.
checkers::Result<Role> PdnFile::OpenerLeaving(const PdnGame& game, Role toMove) {
    auto rules = RulesOf(game);
    if (!rules) return checkers::pass(rules);
    auto setup = SetUpOf(game, rules->first);
    if (!setup) return checkers::pass(setup);
    const bool firstMoverStarts = !setup->has_value() || (*setup)->firstMoverToMove;
    // After an even number of turns the colour that started is to move again.
    const bool firstMoverLast = firstMoverStarts == (game.moves.size() % 2 == 0);
    return firstMoverLast ? toMove : Opponent(toMove);
}

namespace {

// A path cut before its extension: "data/games" and ".pdn". A name without an extension
// (or with only a leading dot) has an empty one.
std::pair<std::string, std::string> SplitExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // A dot before the name belongs to a folder: in "my.games/list" the dot is at 2 and the name
    // starts at 9, so there is no extension.
    if (dot == std::string::npos || dot <= nameStart) return {path, ""};
    return {path.substr(0, dot), path.substr(dot)};
}

// The highest N of the files named as PdnFile::MovedOnName(path, N) names them, 0 for none.
int HighestMovedOn(const std::string& path) {
    namespace fs = std::filesystem;
    const auto [stem, extension] = SplitExtension(path);
    // For "data/games.pdn" this is "games-", compared with bare file names in the folder "data".
    const std::string before = fs::path(stem).filename().string() + "-";
    const fs::path folder = fs::path(path).parent_path();
    int highest = 0;
    // Errors end the search without an exception, keeping the highest number found so far. MoveOn
    // can live with too low a number, as it goes on when a name is taken.
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The strict length test leaves at least one character between prefix and extension, so
        // digits[0] below exists. "games-12.pdn" has 12 - 6 - 4 = 2.
        if (name.size() <= before.size() + extension.size() || !name.starts_with(before) ||
            !name.ends_with(extension))
            continue;
        const std::string_view digits = std::string_view(name).substr(
            before.size(), name.size() - before.size() - extension.size());
        int number = 0;
        const auto [last, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole middle must be a number that fits an int, without a leading zero, as
        // MovedOnName writes it; "games-007.pdn" is passed over. A text like "-3" parses too, but
        // cannot exceed `highest`, which starts at 0.
        if (error == std::errc() && last == digits.data() + digits.size() && digits[0] != '0')
            highest = std::max(highest, number);
    }
    return highest;
}

// Renames the game file at `path` to the next free MovedOnName, never over a file already
// there; the new name, or why it could not.
checkers::Result<std::string> MoveOn(const std::string& path) {
    // Counts on from the highest number instead of filling gaps: beside "-1" and "-3" the next
    // file is "-4", so higher numbers are later files.
    int number = HighestMovedOn(path);
    std::string target;
    // Starts as EEXIST to let the loop run once; after that it repeats only while the name tried
    // was taken. The INT_MAX test keeps ++number from overflowing.
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST && number < INT_MAX; ++attempt) {
        target = PdnFile::MovedOnName(path, ++number);
        // The system tests the name and renames in one step, so a file created since the folder
        // was searched is not replaced.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        // Saved at once, because the access call below sets errno anew.
        error = errno;
        // A file system that cannot refuse to replace: the name was free a moment ago.
        if ((error == EINVAL || error == ENOSYS) && ::access(target.c_str(), F_OK) != 0 &&
            errno == ENOENT) {
            if (::rename(path.c_str(), target.c_str()) == 0) return target;
            error = errno;
        }
    }
    if (error == EEXIST)
        return fail(checkers::Error::Kind::Unreadable, "no free name to rename " + path + " to");
    return fail(checkers::Error::Kind::Unreadable,
                SystemReason("cannot rename " + path + " to " + target, error));
}

}  // namespace

// "data/games.pdn" with 3 gives "data/games-3.pdn". HighestMovedOn takes such names apart again,
// so the two have to change together.
std::string PdnFile::MovedOnName(const std::string& path, int number) {
    const auto [stem, extension] = SplitExtension(path);
    return stem + "-" + std::to_string(number) + extension;
}

// Returns the name the old file was moved to, or an empty text if it stayed in place. The old
// content is read whole and written back with the new game behind it.
checkers::Result<std::string> PdnFile::Append(const std::string& path, const PdnGame& game,
                                              std::size_t moveOnAt) {
    // A file that has grown to the limit is moved on from before it is read.
    std::string movedTo;
    struct stat info {};
    // `info` is filled only when lstat succeeds, so that test comes first; a missing file simply
    // skips the move. lstat looks at a link itself, so a symbolic link is not moved on.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<std::uint64_t>(info.st_size) >= moveOnAt) {
        auto moved = MoveOn(path);
        if (!moved) return checkers::pass(moved);
        movedTo = std::move(*moved);
    }
    std::vector<std::uint8_t> bytes;
    if (auto old = AtomicFile::read(path)) {
        bytes = std::move(*old);
    } else if (!old.error().absent()) {
        // Only a missing file counts as empty. Going on after another read error would replace the
        // old games with the new one alone.
        return checkers::pass(old);
    }
    // The new game starts after a blank line, whatever the old file ended with.
    if (!bytes.empty() && bytes.back() != '\n') bytes.push_back('\n');
    // An old text ending in "1-0" gets its '\n' above and a second one here; one already ending in
    // two line breaks gets none.
    if (bytes.size() >= 2 && bytes[bytes.size() - 2] != '\n') bytes.push_back('\n');
    const std::string text = Write(game);
    bytes.insert(bytes.end(), text.begin(), text.end());
    if (auto written = AtomicFile::write(path, bytes); !written) return checkers::pass(written);
    return movedTo;
}

}  // namespace persistence
