// Feeds arbitrary text to the game-file reader and replays what it reads, positions of
// their own (SetUp and FEN tags) included. Whatever it reads must replay or be refused with
// a message, and a game it writes must read back to the same game; anything else (or a
// sanitizer report) is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/PdnFile.h"
#include "rules/DraughtsFen.h"
#include "rules/MoveNotation.h"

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
        // A game that replays also replays as a saved game's (our Black side to move at the
        // end), and its final position written as a FEN reads back.
        if (replay) {
            auto opener = PdnFile::OpenerLeaving(game, Assets::Script::Role::Black);
            if (!opener) std::abort();
            auto left = PdnFile::Play(game, *opener);
            if (!left || left->toMove != Assets::Script::Role::Black) std::abort();
            const Assets::Script::MoveNotation::Numbering numbering{left->logic.BoardSize(),
                                                                    *opener};
            const std::string fen =
                Assets::Script::DraughtsFen::Format(numbering, left->logic, left->toMove);
            if (!Assets::Script::DraughtsFen::Parse(left->logic.BoardSize(), fen)) std::abort();
        }
        auto again = PdnFile::Read(PdnFile::Write(game), limits);
        if (!again || again->size() != 1 || (*again)[0].moves != game.moves ||
            (*again)[0].result != game.result)
            std::abort();
    }
    return 0;
}
