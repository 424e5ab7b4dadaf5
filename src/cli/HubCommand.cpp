#include "cli/HubCommand.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "ai/AnalysisEngine.h"
#include "base/PrintableText.h"
#include "cli/HubLine.h"
#include "cli/ProtocolBoard.h"
#include "persistence/RuleFamilies.h"
#include "rules/DraughtsFen.h"
#include "rules/MoveNotation.h"

namespace CheckersCli {

using Assets::Script::AnalysisEngine;
using Assets::Script::AnalysisLimits;
using Assets::Script::AnalysisResult;
using Assets::Script::CheckersLogic;
using Assets::Script::Opponent;
using Assets::Script::Role;
using Assets::Script::Turn;
namespace DraughtsFen = Assets::Script::DraughtsFen;
namespace MoveNotation = Assets::Script::MoveNotation;

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// The board and rules of each value of the `variant` parameter. The first is the default:
// international draughts, as every Hub interface expects of an engine.
struct Variant {
    std::string_view name;
    int boardSize;
    RuleFamilies::Options family;
};
constexpr Variant kVariants[] = {
    {"normal", 10, RuleFamilies::kInternational},
    {"english", 8, RuleFamilies::kAmericanStandard},
    {"international-8", 8, RuleFamilies::kInternational},
    {"international-6", 6, RuleFamilies::kInternational},
    {"english-10", 10, RuleFamilies::kAmericanStandard},
    {"english-6", 6, RuleFamilies::kAmericanStandard},
};

// The transposition table's size, as a power of two of entries (16 bytes each).
constexpr int kDefaultTableBits = 20;
constexpr int kFewestTableBits = 16;
constexpr int kMostTableBits = 24;
// A line longer than this is refused unread: a game's worth of moves fits many times.
constexpr std::size_t kLongestLine = 65536;
constexpr int kDeepest = 64;
// Thinking time of a `go` that no `level` limited.
constexpr double kDefaultMoveTime = 1.0;
// The longest any time limit of `level` may say, in seconds (a year).
constexpr double kLongestTime = 365.0 * 24 * 3600;
// The moves a clock without a move count is shared out over.
constexpr int kMovesToShareTheClock = 30;

// The engine's own time limit: far beyond any search; the searches here are ended by
// moving its clock forward (see SearchClock).
constexpr std::int64_t kEngineHorizonMs = 100'000'000;

// The letters of a board of `boardSize`: white and black men and kings. The colour that
// moves first from the start (white, or black on 8 x 8) is our Black side.
ProtocolBoard::Letters LettersFor(int boardSize) {
    if (DraughtsFen::FirstMoverLetter(boardSize) == 'B') return {'b', 'B', 'w', 'W'};
    return {'w', 'W', 'b', 'B'};
}

char ColourLetter(int boardSize, Role side) {
    const char first = DraughtsFen::FirstMoverLetter(boardSize);
    return side == Role::Black ? first : (first == 'W' ? 'B' : 'W');
}

// The clock the analysis engine reads. The engine stops when its clock passes its deadline,
// so a search is stopped from outside (by `stop`, or when its own time is up) by moving the
// clock forward: every reading from then on jumps further ahead than any deadline the
// engine set, even one it set after the stop was asked for.
class SearchClock {
public:
    // A new search; with `budget` and `counting`, it stops `budget` from now.
    void begin(std::optional<Clock::duration> budget, bool counting) {
        std::lock_guard lock(mutex_);
        stopping_ = false;
        jumps_ = 0;
        budget_ = budget;
        deadline_.reset();
        if (counting && budget_) deadline_ = Clock::now() + *budget_;
    }
    // The search's time starts now (a ponder search that is now a real one).
    void startCounting() {
        std::lock_guard lock(mutex_);
        if (budget_ && !deadline_) deadline_ = Clock::now() + *budget_;
    }
    void stop() {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    Clock::time_point now() {
        std::lock_guard lock(mutex_);
        const Clock::time_point real = Clock::now();
        if (!stopping_ && deadline_ && real >= *deadline_) stopping_ = true;
        if (stopping_ && jumps_ < kMostJumps) ++jumps_;
        return real + jumps_ * kJump;
    }

private:
    static constexpr std::chrono::milliseconds kJump{2 * kEngineHorizonMs};
    // A bound that keeps the readings far from overflow (some six years ahead).
    static constexpr int kMostJumps = 1000;

    std::mutex mutex_;
    bool stopping_ = false;
    std::int64_t jumps_ = 0;
    std::optional<Clock::duration> budget_;
    std::optional<Clock::time_point> deadline_;
};

// Standard output, shared by the reader and the search: whole lines, each flushed at once.
class Output {
public:
    explicit Output(std::ostream& out) : out_(out) {}
    void line(const std::string& text) {
        std::lock_guard lock(mutex_);
        out_ << text << '\n';
        out_.flush();
        if (!out_.good()) failed_ = true;
    }
    bool failed() const { return failed_.load(); }

private:
    std::mutex mutex_;
    std::ostream& out_;
    std::atomic<bool> failed_ = false;
};

// Standard input, one line at a time, each at most kLongestLine characters.
class LineReader {
public:
    enum class Got { Line, TooLong, End };
    Got next(std::string& line) {
        bool overlong = false;
        while (true) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                if (overlong || line.size() > kLongestLine) return Got::TooLong;
                if (!line.empty() && line.back() == '\r') line.pop_back();
                return Got::Line;
            }
            if (buffer_.size() > kLongestLine) {
                // The rest of an overlong line is read and thrown away.
                overlong = true;
                buffer_.clear();
            }
            if (ended_) {
                if (buffer_.empty() && !overlong) return Got::End;
                // A last line without its line end.
                line = std::move(buffer_);
                buffer_.clear();
                if (overlong) return Got::TooLong;
                return Got::Line;
            }
            char chunk[4096];
            const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) {
                ended_ = true;
                continue;
            }
            buffer_.append(chunk, static_cast<std::size_t>(count));
        }
    }

private:
    std::string buffer_;
    bool ended_ = false;
};

// A turn as Hub writes it: "32-28", or "28x19x23" for a capture (from, to, then every
// captured square).
std::string FormatMove(const MoveNotation::Numbering& numbering, const Turn& turn) {
    const ProtocolBoard::TurnFields fields = ProtocolBoard::FieldsOf(numbering, turn);
    if (fields.captured.empty())
        return std::to_string(fields.from) + "-" + std::to_string(fields.to);
    std::string text = std::to_string(fields.from) + "x" + std::to_string(fields.to);
    for (const int square : fields.captured) text += "x" + std::to_string(square);
    return text;
}

checkers::Result<ProtocolBoard::TurnFields> ParseMove(std::string_view text, int squareCount) {
    const std::string what = "bad move '" + checkers::printable(text) + "': ";
    std::vector<int> squares;
    char separator = 0;
    std::size_t at = 0;
    while (true) {
        int value = 0;
        const auto [end, error] =
            std::from_chars(text.data() + at, text.data() + text.size(), value);
        if (error != std::errc() || end == text.data() + at)
            return checkers::fail(what + "expects square numbers");
        if (value < 1 || value > squareCount)
            return checkers::fail(what + "no square " + std::to_string(value) + " on a board of " +
                                  std::to_string(squareCount));
        squares.push_back(value);
        at = static_cast<std::size_t>(end - text.data());
        if (at == text.size()) break;
        const char c = text[at] == 'X' ? 'x' : text[at];
        if (c != '-' && c != 'x')
            return checkers::fail(what + "expects '-' or 'x' between squares");
        if (separator != 0 && c != separator) return checkers::fail(what + "mixes '-' and 'x'");
        if (squares.size() > static_cast<std::size_t>(squareCount))
            return checkers::fail(what + "too many squares");
        separator = c;
        ++at;
    }
    if (squares.size() < 2) return checkers::fail(what + "expects two squares at least");
    ProtocolBoard::TurnFields fields{squares[0], squares[1], {}};
    if (separator == '-') {
        if (squares.size() != 2) return checkers::fail(what + "a quiet turn names two squares");
        return fields;
    }
    if (squares.size() < 3)
        return checkers::fail(what + "a capture names its start, its end and the pieces taken");
    fields.captured.assign(squares.begin() + 2, squares.end());
    std::vector<int> sorted = fields.captured;
    std::ranges::sort(sorted);
    if (std::ranges::adjacent_find(sorted) != sorted.end())
        return checkers::fail(what + "a captured square named twice");
    return fields;
}

// A real number of seconds from 0 to a year, or nothing.
std::optional<double> ParseSeconds(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0 || value > kLongestTime)
        return std::nullopt;
    return value;
}

template <typename Number>
std::optional<Number> ParseCount(std::string_view text, Number least, Number most) {
    Number value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

// The limits of the next search, as `level` set them.
struct Level {
    std::optional<int> depth;
    std::optional<std::uint64_t> nodes;
    std::optional<double> moveTime;
    std::optional<double> time;
    std::optional<int> moves;
    std::optional<double> inc;
    bool infinite = false;

    // The thinking time, or nothing for a search that only depth, nodes or `stop` end.
    std::optional<double> Budget() const {
        if (moveTime) return *moveTime;
        if (time) {
            const double clock = *time + inc.value_or(0);
            const int toGo = moves.value_or(kMovesToShareTheClock);
            // A little of the clock always stays in hand against the time lost around the
            // search.
            const double inHand = std::min(1.0, clock * 0.1);
            const double share = *time / std::max(1, toGo) + inc.value_or(0) * 0.8;
            return std::max(0.001, std::min(share, clock - inHand));
        }
        if (depth || nodes || infinite) return std::nullopt;
        return kDefaultMoveTime;
    }
};

class HubSession {
public:
    HubSession(std::ostream& out) : out_(out) {}
    ~HubSession() { EndSearch(); }
    HubSession(const HubSession&) = delete;
    HubSession& operator=(const HubSession&) = delete;

    int Run() {
        LineReader reader;
        std::string text;
        while (!out_.failed()) {
            const LineReader::Got got = reader.next(text);
            if (got == LineReader::Got::End) break;
            if (got == LineReader::Got::TooLong) {
                EndSearch();
                Error("a line longer than " + std::to_string(kLongestLine) + " characters");
                continue;
            }
            auto line = Hub::Parse(text);
            const std::string command = line ? line->command : std::string();
            if (Searching()) {
                if (command == "ping") {
                    out_.line("pong");
                    continue;
                }
                if (command == "ponder-hit") {
                    clock_.startCounting();
                    continue;
                }
                if (command == "stop") {
                    EndSearch();
                    continue;
                }
                // Anything else ends the search first; its answer comes before this line's.
            }
            EndSearch();
            if (!line) {
                Error(line.error().message);
                continue;
            }
            if (command == "quit") break;
            Handle(*line);
        }
        EndSearch();
        return out_.failed() ? 1 : 0;
    }

private:
    void Error(const std::string& message) {
        out_.line("error message=" + Hub::Quoted(checkers::printable(message)));
    }

    bool Searching() const { return search_.joinable() && !searchDone_.load(); }

    // Stops the search, if one runs, and waits for its answer.
    void EndSearch() {
        if (!search_.joinable()) return;
        clock_.stop();
        search_.join();
    }

    const Variant& CurrentVariant() const { return kVariants[variant_]; }

    AnalysisEngine& Engine() {
        if (!engine_) {
            engine_ = std::make_unique<AnalysisEngine>(tableBits_);
            engine_->setClock([this] { return clock_.now(); });
        }
        return *engine_;
    }

    void Handle(const Hub::Line& line) {
        const std::string& c = line.command;
        if (c.empty()) return;
        if (c == "hub") return Introduce();
        if (c == "set-param") return SetParam(line);
        if (c == "init") {
            initialised_ = true;
            Engine();
            out_.line("ready");
            return;
        }
        if (c == "new-game") {
            // Nothing learnt in one game carries over to the next.
            engine_.reset();
            return;
        }
        if (c == "ping") return out_.line("pong");
        if (c == "pos") return SetPosition(line);
        if (c == "level") return SetLevel(line);
        if (c == "go") return Go(line);
        // Nothing to stop: the search ended on its own and has answered.
        if (c == "stop" || c == "ponder-hit") return;
        Error("unknown command '" + c + "'");
    }

    void Introduce() {
        out_.line("id name=checkers-cli version=" CHECKERS_VERSION
                  " author=\"Checkers developers\"");
        std::string values;
        for (const Variant& v : kVariants)
            values += (values.empty() ? "" : " ") + std::string(v.name);
        out_.line("param name=variant value=" + std::string(CurrentVariant().name) +
                  " type=enum values=" + Hub::Quoted(values));
        out_.line("param name=tt-size value=" + std::to_string(tableBits_) + " type=int min=" +
                  std::to_string(kFewestTableBits) + " max=" + std::to_string(kMostTableBits));
        out_.line("wait");
    }

    void SetParam(const Hub::Line& line) {
        const Hub::Argument* name = line.find("name");
        const Hub::Argument* value = line.find("value");
        if (name == nullptr || name->value.empty()) return Error("set-param: missing name");
        if (value == nullptr || !value->hasValue)
            return Error("set-param: missing value for '" + name->value + "'");
        if (initialised_) return Error("set-param: parameters are set before init, not after");
        if (name->value == "variant") {
            for (std::size_t i = 0; i < std::size(kVariants); ++i) {
                if (kVariants[i].name == value->value) {
                    if (variant_ != i) position_.reset();
                    variant_ = i;
                    return;
                }
            }
            std::string names;
            for (const Variant& v : kVariants)
                names += (names.empty() ? "" : ", ") + std::string(v.name);
            return Error("set-param: no variant '" + value->value + "'; one of " + names);
        }
        if (name->value == "tt-size") {
            const auto bits = ParseCount<int>(value->value, kFewestTableBits, kMostTableBits);
            if (!bits)
                return Error("set-param: tt-size must be a whole number from " +
                             std::to_string(kFewestTableBits) + " to " +
                             std::to_string(kMostTableBits) + ", not '" + value->value + "'");
            tableBits_ = *bits;
            engine_.reset();
            return;
        }
        Error("set-param: no parameter '" + name->value + "'");
    }

    void SetPosition(const Hub::Line& line) {
        // Every position starts with fresh limits: a `level` belongs to the search after it.
        level_ = Level{};
        position_.reset();
        const Variant& variant = CurrentVariant();
        const int size = variant.boardSize;
        const int squares = MoveNotation::SquareCount(size);
        CheckersLogic logic(size, RuleFamilies::RulesOf(variant.family));
        Role toMove = Role::Black;
        if (const Hub::Argument* pos = line.find("pos"); pos != nullptr && pos->hasValue) {
            const std::string& text = pos->value;
            if (text.size() != static_cast<std::size_t>(squares) + 1)
                return Error("bad position: " + std::to_string(text.size()) +
                             " characters, a position of " + std::string(variant.name) + " has " +
                             std::to_string(squares + 1) +
                             " (the colour to move, then one letter a square)");
            if (text[0] != 'W' && text[0] != 'B')
                return Error("bad position: the colour to move must be W or B, not '" +
                             checkers::printable(text.substr(0, 1)) + "'");
            auto board =
                ProtocolBoard::ReadBoard(size, RuleFamilies::RulesOf(variant.family),
                                         std::string_view(text).substr(1), LettersFor(size));
            if (!board) return Error("bad position: " + board.error().message);
            toMove = text[0] == ColourLetter(size, Role::Black) ? Role::Black : Role::White;
            const int waiting = toMove == Role::Black ? board->BlackPieces() : board->RedPieces();
            if (waiting == 0) return Error("bad position: the side not to move has no piece");
            logic = std::move(*board);
        } else if (pos != nullptr) {
            return Error("bad position: pos is a flag here; give pos=<position>");
        }
        if (const Hub::Argument* moves = line.find("moves"); moves != nullptr) {
            const MoveNotation::Numbering numbering = ProtocolBoard::NumberingOf(size);
            std::string_view rest = moves->value;
            while (true) {
                while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
                    rest.remove_prefix(1);
                if (rest.empty()) break;
                const std::size_t end = rest.find_first_of(" \t");
                const std::string_view word = rest.substr(0, end);
                rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
                const auto fields = ParseMove(word, squares);
                if (!fields) return Error(fields.error().message);
                const std::vector<Turn> legal = logic.GetLegalMoves(toMove);
                const Turn* turn = ProtocolBoard::FindTurn(numbering, *fields, legal);
                if (turn == nullptr)
                    return Error("illegal move '" + std::string(word) + "' for " +
                                 (ColourLetter(size, toMove) == 'W' ? "white" : "black"));
                logic.MakeMoveSeq(*turn);
                toMove = Opponent(toMove);
            }
        }
        position_.emplace(std::move(logic));
        toMove_ = toMove;
    }

    void SetLevel(const Hub::Line& line) {
        Level level = level_;
        for (const Hub::Argument& a : line.arguments) {
            const auto bad = [&](const std::string& expected) {
                Error("level: " + a.name + " must be " + expected + ", not '" + a.value + "'");
            };
            if (a.name == "infinite") {
                level.infinite = true;
            } else if (a.name == "depth") {
                level.depth = ParseCount<int>(a.value, 1, kDeepest);
                if (!level.depth)
                    return bad("a whole number from 1 to " + std::to_string(kDeepest));
            } else if (a.name == "nodes") {
                level.nodes = ParseCount<std::uint64_t>(a.value, 1, UINT64_MAX);
                if (!level.nodes) return bad("a whole number of 1 or more");
            } else if (a.name == "moves") {
                level.moves = ParseCount<int>(a.value, 1, 1000000);
                if (!level.moves) return bad("a whole number of 1 or more");
            } else if (a.name == "move-time" || a.name == "time" || a.name == "inc") {
                const auto seconds = ParseSeconds(a.value);
                if (!seconds) return bad("seconds, from 0 to a year");
                (a.name == "move-time" ? level.moveTime
                 : a.name == "time"    ? level.time
                                       : level.inc) = *seconds;
            }
            // Other arguments are another interface's: left alone.
        }
        level_ = level;
    }

    void Go(const Hub::Line& line) {
        const Level level = level_;
        // The limits are spent: the next search needs a `level` of its own.
        level_ = Level{};
        const bool ponder = line.find("ponder") != nullptr;
        if (!position_) return Error("go: no position; send pos first");
        const Variant& variant = CurrentVariant();
        if (!position_->HasLegalMove(toMove_)) return Error("go: the side to move has no turn");

        AnalysisLimits limits;
        limits.timeMs = static_cast<int>(kEngineHorizonMs);
        limits.maxDepth = level.depth.value_or(kDeepest);
        limits.maxNodes = level.nodes.value_or(0);
        std::optional<Clock::duration> budget;
        if (const auto seconds = level.Budget())
            budget = std::chrono::duration_cast<Clock::duration>(Seconds(*seconds));
        clock_.begin(budget, !ponder);

        AnalysisEngine& engine = Engine();
        searchDone_ = false;
        const MoveNotation::Numbering numbering = ProtocolBoard::NumberingOf(variant.boardSize);
        search_ = std::thread(
            [this, &engine, numbering, limits, logic = position_->Clone(), side = toMove_] {
                const auto start = Clock::now();
                const AnalysisResult result = engine.analyse(logic, side, limits);
                const double seconds = Seconds(Clock::now() - start).count();
                Answer(numbering, result, seconds);
                searchDone_ = true;
            });
    }

    void Answer(const MoveNotation::Numbering& numbering, const AnalysisResult& result,
                double seconds) {
        if (result.turns.empty()) return Error("go: the side to move has no turn");
        const std::string move = FormatMove(numbering, result.turns.front().turn);
        const int score = result.turns.front().score;
        char text[160];
        if (std::abs(score) > AnalysisEngine::kWinBound) {
            // A result the search proved, n turns ahead: 99.xx, a nearer end higher.
            const int turns = std::min(99, AnalysisEngine::kWin - std::abs(score));
            std::snprintf(text, sizeof text, "%s99.%02d", score < 0 ? "-" : "", 99 - turns);
        } else {
            std::snprintf(text, sizeof text, "%.2f", score / 100.0);
        }
        const std::string scoreText = text;
        std::snprintf(text, sizeof text, "time=%.3f nps=%.1f", seconds,
                      seconds > 0 ? static_cast<double>(result.nodes) / seconds / 1e6 : 0.0);
        out_.line("info depth=" + std::to_string(result.depth) + " score=" + scoreText + " nodes=" +
                  std::to_string(result.nodes) + " " + text + " pv=" + Hub::Quoted(move));
        out_.line("done move=" + move);
    }

    Output out_;
    std::size_t variant_ = 0;
    int tableBits_ = kDefaultTableBits;
    bool initialised_ = false;
    SearchClock clock_;
    std::unique_ptr<AnalysisEngine> engine_;
    std::thread search_;
    std::atomic<bool> searchDone_ = false;
    std::optional<CheckersLogic> position_;
    Role toMove_ = Role::Black;
    Level level_;
};

}  // namespace

void HubOptions::AddTo(CLI::App& app) {
    command = app.add_subcommand(
        "hub",
        "Serve a draughts interface on standard input and output by the Hub protocol, with the "
        "analysis engine: 'hub', 'set-param', 'init', 'new-game', 'pos', 'level', 'go', "
        "'ping', 'stop', 'ponder-hit', 'quit'. The parameter 'variant' chooses the board and "
        "rules: normal (10 x 10 international, the default), english (8 x 8 American "
        "Standard), international-8, international-6, english-10, english-6. A position is "
        "the colour to move, W or B, then a letter a square in the standard numbering (w, b "
        "men; W, B kings; e empty); turns read 32-28, or 28x19x23 for a capture (the squares "
        "taken after its end). Ends at the end of input or at 'quit'");
}

namespace HubCommand {

int Run(std::ostream& out, std::ostream& /*err*/) {
    // An interface that goes away is told by the failed write, not by a signal that ends us.
    std::signal(SIGPIPE, SIG_IGN);
    HubSession session(out);
    return session.Run();
}

}  // namespace HubCommand

}  // namespace CheckersCli
