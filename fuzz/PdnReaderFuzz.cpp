// Feeds arbitrary text to the game-file reader and replays what it reads. Whatever it
// reads must replay or be refused with a message, and a game it writes must read back to
// the same game; anything else (or a sanitizer report) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persistence/PdnFile.h"

using persistence::PdnFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    persistence::PdnLimits limits;
    limits.maxGames = 50;
    limits.maxMoves = 300;
    auto games = PdnFile::Read(text, limits);
    if (!games) {
        if (games.error().message.empty()) std::abort();
        return 0;
    }
    for (const persistence::PdnGame& game : *games) {
        auto replay = PdnFile::Play(game);
        if (!replay && replay.error().message.empty()) std::abort();
        auto again = PdnFile::Read(PdnFile::Write(game), limits);
        if (!again || again->size() != 1 || (*again)[0].moves != game.moves ||
            (*again)[0].result != game.result)
            std::abort();
    }
    return 0;
}
