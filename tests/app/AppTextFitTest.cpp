// Every text of every screen and window (the menu, the settings over it and over a game,
// the stage screen, the game screen, and every page, window and question they hold), in every
// language the game speaks, keeps inside its box at the default 540 x 960 window and at a small 360
// x 640 one, drawn with the SDL backend's font and text drawing (shrunk as far as drawing shrinks
// it), and the font has a picture for each of its letters.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Translation.h"
#include "persistence/PrefsKeys.h"
#include "platform/media/DrawList.h"
#include "platform/media/Resources.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiLabel.h"
#include "platform/view/FrameDrawing.h"
#include "scenes/GameScene.h"
#include "scenes/MenuScene.h"
#include "scenes/SceneRegistry.h"
#include "shell/Boot.h"
#include "shell/GameController.h"
#include "shell/ScenceName.h"

using platform::DrawCommand;

namespace {

// Shows every object of `o` and below: the hidden pages, windows and questions too.
void showAll(platform::SceneObject& o) {
    o.setActive(true);
    for (std::size_t i = 0; i < o.childCount(); ++i) showAll(*o.child(i));
}

// The path of the label under `o` showing `text` ("Page/Title"), empty when none does.
std::string pathOf(const platform::SceneObject& o, const std::string& text) {
    if (const auto* l = o.component<platform::UiLabel>(); l != nullptr && l->text() == text)
        return o.name();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const std::string below = pathOf(*o.child(i), text);
        if (!below.empty()) return o.name() + "/" + below;
    }
    return {};
}

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

struct WindowSize {
    int width;
    int height;
};

class AppTextFitTest : public ::testing::TestWithParam<WindowSize> {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void SetUp() override {
        data =
            std::filesystem::temp_directory_path() /
            ("checkers-fit-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam().width));
        std::filesystem::create_directories(data);
        GameController::DestroyInstanceForTests();
        platform::SdlBackendOptions o;
        o.paced = false;
        o.mute = true;
        o.fixedStep = true;
        o.windowWidth = GetParam().width;
        o.windowHeight = GetParam().height;
        o.logSink = [](platform::Log::Level, const std::string&) {};
        backend = std::make_unique<platform::SdlBackend>(o);
        platform::World& w = backend->world();
        w.services().setDataFolder(platform::DataFolder(data.string()));
        w.resources().setRoot(CHECKERS_ASSETS_DIR);
        w.prefs().setString(PrefsKeys::GameType, "EASY");
        Scenes::registerAll(w);
        backend->setFrameBuilder([](platform::World& world, platform::DrawList& list) {
            platform::FrameDrawing::build(world, list);
        });
        Boot::Execute(w);
        checkers::startTranslations(CHECKERS_LOCALE_DIR);
    }

    void TearDown() override {
        checkers::useLanguage("en");
        backend.reset();
        GameController::DestroyInstanceForTests();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }

    platform::World& world() { return backend->world(); }

    // Runs frames until `done`, at most `frames` of them.
    template <typename Done>
    void runUntil(Done done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) backend->frame();
    }

    // Shows everything of the open scenes, lets a few frames pass, and checks each text
    // drawn: the failures name the screen, the label, the text and the language.
    void checkEverything(const std::string& screen) {
        for (const auto& scene : world().loadedScenes())
            for (std::size_t i = 0; i < scene->rootCount(); ++i) showAll(*scene->root(i));
        for (int i = 0; i < 3; ++i) backend->frame();
        platform::DrawList list;
        platform::FrameDrawing::build(world(), list);
        int texts = 0;
        for (const DrawCommand& c : list.commands()) {
            // A text scaled to nothing (a button before its window's opening grows it) is not
            // seen, so it has nothing to fit.
            if (c.kind != DrawCommand::Kind::Text || c.text.empty() || c.dest.height < 6 ||
                c.dest.width < 6)
                continue;
            ++texts;
            if (!seen.insert(c.text + "\x1f" + std::to_string(c.dest.width) + "x" +
                             std::to_string(c.dest.height))
                     .second)
                continue;
            std::string where;
            for (const auto& scene : world().loadedScenes())
                for (std::size_t i = 0; i < scene->rootCount() && where.empty(); ++i)
                    where = pathOf(*scene->root(i), c.text);
            const std::string label = screen + ", " + (where.empty() ? "?" : where) + ", \"" +
                                      c.text + "\", " + checkers::languageInUse();
            EXPECT_TRUE(backend->textFits(c)) << "wider or taller than its box (" << c.dest.width
                                              << " x " << c.dest.height << " px): " << label;
            const std::u32string missing = backend->missingGlyphs(c.text);
            std::string letters;
            for (char32_t m : missing) letters += utf8(m);
            EXPECT_TRUE(missing.empty()) << "no glyph for \"" << letters << "\": " << label;
        }
        EXPECT_GT(texts, 10) << screen << " shows almost no text";
    }

    // Opens the menu layer over the scene below as the game does: the settings screen, or
    // for `layer` StageGame the stage screen.
    void openLayer(ScenceName below, ScenceName layer = ScenceName::Settings) {
        GameController::Instance().CurrentSceneName(below);
        GameController::Instance().loadScence(layer, true);
        runUntil([this] { return world().findScene("Loading") == nullptr; }, 30);
        for (int i = 0; i < 5; ++i) backend->frame();
    }

    std::filesystem::path data;
    std::unique_ptr<platform::SdlBackend> backend;
    std::set<std::string> seen;
};

TEST_P(AppTextFitTest, EveryTextOfEveryScreenFitsInEveryLanguage) {
    for (const checkers::Language& language : checkers::kLanguages) {
        SCOPED_TRACE(language.code);
        checkers::useLanguage(language.code);
        ASSERT_EQ(checkers::languageInUse(), language.code);

        world().scenes().load(MenuScene::kSceneName);
        runUntil([this] { return world().findScene(MenuScene::kSceneName) != nullptr; }, 60);
        for (int i = 0; i < 5; ++i) backend->frame();
        checkEverything("menu");
        openLayer(ScenceName::MenuScene);
        checkEverything("settings over the menu");
        world().scenes().load(MenuScene::kSceneName);
        runUntil([this] { return world().findScene(MenuScene::kSceneName) != nullptr; }, 60);
        openLayer(ScenceName::MenuScene, ScenceName::StageGame);
        checkEverything("stages");

        world().scenes().load(GameScene::kSceneName);
        runUntil([this] { return world().findScene(GameScene::kSceneName) != nullptr; }, 60);
        for (int i = 0; i < 30; ++i) backend->frame();
        checkEverything("game");
        openLayer(ScenceName::MainPlayGame);
        checkEverything("settings over a game");
    }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, AppTextFitTest,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{360, 640}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
