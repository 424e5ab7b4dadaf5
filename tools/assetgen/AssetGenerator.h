#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "assetgen/AssetTable.h"

namespace assetgen {

// What one generation run did.
struct GenerationReport {
    int pictures = 0;                  // picture files written
    int sounds = 0;                    // sound files written
    std::vector<std::string> removed;  // files of an earlier run that the table no longer has
    std::vector<std::string> errors;   // one message per file that could not be written
};

// Writes every asset of the table into an output folder. A run always writes the same bytes,
// so running it again changes nothing; files of earlier runs that the table has dropped are
// removed, so a folder load never finds a stale skin.
class AssetGenerator {
public:
    // Name of the list of written files kept in the output folder between runs.
    static constexpr const char* manifestName = ".assetgen-files";

    // Generates the whole asset table into outDir (created when missing) on up to `threads`
    // threads (0 = one per processor).
    static GenerationReport run(const std::filesystem::path& outDir, unsigned threads = 0);

    // Generates the given drawings and sounds only; files of an earlier run into the same
    // folder that are not among them are removed.
    static GenerationReport run(const std::filesystem::path& outDir,
                                const std::vector<PictureAsset>& pictures,
                                const std::vector<SoundAsset>& sounds, unsigned threads = 0);
};

}  // namespace assetgen
