// checkers-assetgen: draws the game's pictures and synthesises its sounds into a folder.
//
//   checkers-assetgen OUTDIR    write every asset under OUTDIR
//   checkers-assetgen --list    print the files it would write, one a line

#include <chrono>
#include <cstdio>
#include <string>

#include "assetgen/AssetGenerator.h"
#include "assetgen/AssetTable.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).empty() || std::string(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: %s OUTDIR | --list\n",
                     argc > 0 ? argv[0] : "checkers-assetgen");
        return 2;
    }
    if (std::string(argv[1]) == "--list") {
        for (const std::string& file : assetgen::AssetTable::files())
            std::printf("%s\n", file.c_str());
        return 0;
    }
    const auto started = std::chrono::steady_clock::now();
    const assetgen::GenerationReport report = assetgen::AssetGenerator::run(argv[1]);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    for (const std::string& error : report.errors)
        std::fprintf(stderr, "error: %s\n", error.c_str());
    for (const std::string& file : report.removed) std::printf("removed stale %s\n", file.c_str());
    std::printf("wrote %d pictures and %d sounds to %s in %.2f s\n", report.pictures, report.sounds,
                argv[1], took.count());
    return report.errors.empty() ? 0 : 1;
}
