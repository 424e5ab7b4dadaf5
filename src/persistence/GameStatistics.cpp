#include "persistence/GameStatistics.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "persistence/GameInfo.h"

namespace {

namespace fs = std::filesystem;

// How a finished game went for the person (or player one).
enum class Outcome { Won, Lost, Drawn };

// The colour whose tag names `name`: "White", "Black", or empty when neither does.
std::string_view ColourNamed(const persistence::PdnGame& game, std::string_view name) {
    const std::string* white = game.tag("White");
    const std::string* black = game.tag("Black");
    if (white != nullptr && *white == name) return "White";
    if (black != nullptr && *black == name) return "Black";
    return {};
}

// The winning colour of a result ("White", "Black"), "draw", or empty when unfinished or no
// result at all.
std::string_view WinnerOf(std::string_view result) {
    if (result == "1-0" || result == "2-0") return "White";
    if (result == "0-1" || result == "0-2") return "Black";
    if (result == "1/2-1/2" || result == "1-1") return "draw";
    return {};
}

// The game's result: the Result tag when it has one, else the one closing its moves.
std::string_view ResultOf(const persistence::PdnGame& game) {
    if (const std::string* tag = game.tag("Result"); tag != nullptr && *tag != "*") return *tag;
    return game.result;
}

// The files "games-N.pdn" in `folder` with their N.
std::vector<std::pair<int, std::string>> MovedOnFiles(const std::string& folder) {
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        constexpr std::string_view kStem = "games-";
        constexpr std::string_view kExtension = ".pdn";
        if (name.size() <= kStem.size() + kExtension.size() || !name.starts_with(kStem) ||
            !name.ends_with(kExtension))
            continue;
        const std::string_view digits(name.data() + kStem.size(),
                                      name.size() - kStem.size() - kExtension.size());
        int number = 0;
        const auto [rest, error] = std::from_chars(digits.begin(), digits.end(), number);
        if (error != std::errc() || rest != digits.end() || number <= 0) continue;
        found.emplace_back(number, it->path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

std::string GameStatistics::Mark::ToText() const {
    char text[48];
    std::snprintf(text, sizeof text, "%zu:%016llx", games,
                  static_cast<unsigned long long>(lastGame));
    return text;
}

std::optional<GameStatistics::Mark> GameStatistics::Mark::FromText(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    Mark mark;
    const char* end = text.data() + colon;
    auto [rest, error] = std::from_chars(text.data(), end, mark.games);
    if (error != std::errc() || rest != end) return std::nullopt;
    const char* hexEnd = text.data() + text.size();
    auto [hexRest, hexError] = std::from_chars(end + 1, hexEnd, mark.lastGame, 16);
    if (hexError != std::errc() || hexRest != hexEnd) return std::nullopt;
    return mark;
}

GameStatistics::GameStatistics() {
    for (const StatisticsLevel& level : kStatisticsLevels) {
        LevelStatistics row;
        row.mode = level.mode;
        row.caption = level.caption;
        row.bestTime = GameInfo::NO_BEST_TIME;
        rows.push_back(std::move(row));
    }
}

std::string GameStatistics::ComputerName(GameModeType mode) {
    return "Computer (" + GameModeTypeName(mode) + ")";
}

const LevelStatistics* GameStatistics::Row(GameModeType mode) const {
    for (const LevelStatistics& row : rows)
        if (row.mode == mode) return &row;
    return nullptr;
}

LevelStatistics* GameStatistics::Row(GameModeType mode) {
    return const_cast<LevelStatistics*>(std::as_const(*this).Row(mode));
}

void GameStatistics::Count(const persistence::PdnGame& game) {
    // Whose game it is: the person against a level's computer, or the two players.
    LevelStatistics* row = nullptr;
    std::string_view ours;
    for (LevelStatistics& candidate : rows) {
        if (candidate.mode == GameModeType::TWOPLAYER) {
            if (!ColourNamed(game, kPlayerTwo).empty()) ours = ColourNamed(game, kPlayerOne);
        } else if (!ColourNamed(game, ComputerName(candidate.mode)).empty()) {
            ours = ColourNamed(game, kPerson);
        } else {
            continue;
        }
        if (!ours.empty()) row = &candidate;
        break;
    }
    if (row == nullptr) return;
    const std::string_view winner = WinnerOf(ResultOf(game));
    if (winner.empty()) return;
    const Outcome outcome = winner == "draw" ? Outcome::Drawn
                            : winner == ours ? Outcome::Won
                                             : Outcome::Lost;
    ++row->played;
    switch (outcome) {
        case Outcome::Won:
            ++row->won;
            ++row->currentStreak;
            row->longestStreak = std::max(row->longestStreak, row->currentStreak);
            break;
        case Outcome::Lost:
            ++row->lost;
            row->currentStreak = 0;
            break;
        case Outcome::Drawn:
            ++row->drawn;
            row->currentStreak = 0;
            break;
    }
}

void GameStatistics::CountStages(const StageManager& stages) {
    for (LevelStatistics& row : rows) {
        const StageManager::Table* table = stages.tableOf(row.mode);
        if (table == nullptr) continue;
        row.stages = static_cast<int>(table->size());
        row.mostStars = 3 * row.stages;
        row.stagesDone = 0;
        row.stars = 0;
        for (const auto& [id, stage] : *table) {
            if (stage == nullptr) continue;
            if (stage->IsDone() > 0) ++row.stagesDone;
            row.stars += std::clamp(stage->Star(), 0, 3);
        }
    }
}

std::uint64_t GameStatistics::Fingerprint(const persistence::PdnGame& game) {
    // FNV-1a over the game's text: the same game gives the same number in every run.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : persistence::PdnFile::Write(game)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::vector<std::string> GameStatistics::RecordFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (auto& [number, path] : MovedOnFiles(folder)) files.push_back(std::move(path));
    files.push_back((fs::path(folder) / "games.pdn").string());
    return files;
}

namespace {

// Reads every game of the record in `folder`, oldest first, handing each to `each` with its
// place in the record; the first trouble goes to `problem`. The number of games read.
template <typename Each>
std::size_t ReadRecord(const std::string& folder, std::string* problem, Each each) {
    std::size_t index = 0;
    for (const std::string& path : GameStatistics::RecordFiles(folder)) {
        auto reader = persistence::PdnReader::Open(path);
        if (!reader) {
            if (!reader.error().absent() && problem != nullptr && problem->empty())
                *problem = reader.error().message;
            continue;
        }
        for (;;) {
            auto next = reader->Next();
            if (!next) {
                if (problem != nullptr && problem->empty())
                    *problem = path + ": " + next.error().message;
                break;
            }
            if (!*next) break;
            each(index++, **next);
        }
    }
    return index;
}

}  // namespace

std::size_t GameStatistics::CountRecord(const std::string& folder, const std::optional<Mark>& from,
                                        std::string* problem) {
    if (folder.empty()) return 0;
    // The games are kept until the mark is confirmed: a record without the marked game
    // where the mark says is counted whole.
    std::vector<persistence::PdnGame> beforeMark;
    bool markFound = !from || from->games == 0;
    const std::size_t markAt = from ? from->games : 0;
    GameStatistics* self = this;
    const std::size_t total =
        ReadRecord(folder, problem, [&](std::size_t index, const persistence::PdnGame& game) {
            if (markFound && index >= markAt) {
                self->Count(game);
                return;
            }
            if (index + 1 == markAt && Fingerprint(game) == from->lastGame) {
                markFound = true;
                beforeMark.clear();
                return;
            }
            beforeMark.push_back(game);
            if (index + 1 >= markAt) {
                // The marked game is not where the mark says: the whole record counts.
                markFound = true;
                for (const persistence::PdnGame& earlier : beforeMark) self->Count(earlier);
                beforeMark.clear();
            }
        });
    // A record shorter than the mark is not the one marked either.
    if (!markFound)
        for (const persistence::PdnGame& earlier : beforeMark) Count(earlier);
    return total;
}

GameStatistics::Mark GameStatistics::MarkAtEnd(const std::string& folder) {
    Mark mark;
    if (folder.empty()) return mark;
    ReadRecord(folder, nullptr, [&](std::size_t index, const persistence::PdnGame& game) {
        mark.games = index + 1;
        mark.lastGame = Fingerprint(game);
    });
    return mark;
}
