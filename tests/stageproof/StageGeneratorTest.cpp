#include "stagegen/StageGenerator.h"

#include <gtest/gtest.h>

#include <string>

#include "persistence/StageCatalogue.h"
#include "stageproof/StageProof.h"

namespace {

stagegen::Options Small(std::uint64_t seed, std::size_t jobs) {
    stagegen::Options options;
    options.seed = seed;
    options.games = 3;
    options.stagesPerLevel = 3;
    options.jobs = jobs;
    return options;
}

// A small catalogue: what the generator writes reads back whole, every stage holds, and the
// analysis engine agrees with each by its margins.
TEST(StageGenerator, WritesStagesThatHoldWithRoomToSpare) {
    stagegen::Report report;
    const std::string text = stagegen::Generate(Small(26, 2), "the command", report);
    EXPECT_NE(text.find("#   the command\n"), std::string::npos);
    EXPECT_NE(text.find("seed 26"), std::string::npos);
    auto catalogue = StageCatalogue::Parse(text, "generated");
    ASSERT_TRUE(catalogue) << catalogue.error().message;
    EXPECT_GT(report.positions, 0u);
    std::size_t written = 0;
    for (const int stages : report.stages) written += static_cast<std::size_t>(stages);
    EXPECT_EQ(catalogue->size(), written);
    for (const GameModeType level :
         {GameModeType::EASY, GameModeType::MEDIUM, GameModeType::HARD, GameModeType::EXPERT}) {
        EXPECT_FALSE(catalogue->stagesOf(level).empty()) << StageCatalogue::LevelWord(level);
        for (const CatalogueStage& stage : catalogue->stagesOf(level)) {
            SCOPED_TRACE(StageCatalogue::FormatLine(stage));
            EXPECT_TRUE(StageProof::Check(stage).empty());
            EXPECT_TRUE(StageProof::EngineAgrees(stage).empty());
        }
    }
}

// The seed alone decides the file: the same seed on another number of threads writes the
// same text, another seed another.
TEST(StageGenerator, TheSeedDecidesTheCatalogue) {
    stagegen::Report one;
    stagegen::Report three;
    stagegen::Report other;
    const std::string first = stagegen::Generate(Small(7, 1), "c", one);
    EXPECT_EQ(stagegen::Generate(Small(7, 3), "c", three), first);
    EXPECT_NE(stagegen::Generate(Small(8, 3), "c", other), first);
}

}  // namespace
