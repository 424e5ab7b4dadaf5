#include "app/CheckersApp.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/MinimaxAgents.h"
#include "app/ControlGallery.h"
#include "app/FrameStats.h"
#include "app/InputScript.h"
#include "base/OutsideFile.h"
#include "base/PrintableText.h"
#include "base/Translation.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/PrefsKeys.h"
#include "persistence/StageManager.h"
#include "platform/core/Log.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/World.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/WindowInput.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DesktopAdvertising.h"
#include "platform/services/DesktopFolderLock.h"
#include "platform/services/DesktopLogFile.h"
#include "platform/services/DesktopQuit.h"
#include "platform/services/DesktopReviewFlow.h"
#include "platform/services/DesktopWebPageOpener.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/view/FrameDrawing.h"
#include "scenes/SceneRegistry.h"
#include "scenes/SplashScene.h"
#include "shell/Boot.h"

using namespace platform;

namespace {

void installDesktopServices(World& world, const DataFolder& folder) {
    Services& services = world.services();
    Log& log = world.log();
    services.setQuit(std::make_unique<DesktopQuit>(log));
    services.setWebPages(std::make_unique<DesktopWebPageOpener>(log));
    services.setAdvertising(std::make_unique<DesktopAdvertising>(log));
    services.setReview(std::make_unique<DesktopReviewFlow>(log));
    services.setDataFolder(folder);
    // Settings, best times and the mute flag live in the data folder; without one they
    // last for this run only.
    if (folder.isSet()) world.setPrefs(std::make_unique<PreferenceStore>(folder.path()));
}

}  // namespace

std::string CheckersApp::assetFolder(const AppOptions& options, const std::string& executable) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) program = std::filesystem::absolute(executable, ec);
    // A build keeps its assets beside the program; an installed game keeps them in the
    // shared-data tree next to bin/, wherever the tree was installed or unpacked.
    const std::filesystem::path beside = program.parent_path() / "assets";
    const std::filesystem::path installed =
        program.parent_path().parent_path() / "share" / "checkers" / "assets";
    if (!std::filesystem::is_directory(beside, ec) && std::filesystem::is_directory(installed, ec))
        return installed.string();
    return beside.string();
}

std::string CheckersApp::windowIcon(const std::string& assetFolder) {
    const std::filesystem::path inTheme = "hicolor/128x128/apps/checkers.png";
    std::filesystem::path assets = std::filesystem::path(assetFolder).lexically_normal();
    if (!assets.has_filename()) assets = assets.parent_path();
    std::error_code ec;
    for (const std::filesystem::path& candidate :
         {assets / "icon" / inTheme, assets.parent_path().parent_path() / "icons" / inTheme}) {
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

std::string CheckersApp::localeFolder(const std::string& executable) {
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) program = std::filesystem::absolute(executable, ec);
    const std::filesystem::path beside = program.parent_path() / "locale";
    const std::filesystem::path installed =
        program.parent_path().parent_path() / "share" / "locale";
    if (!std::filesystem::is_directory(beside, ec) && std::filesystem::is_directory(installed, ec))
        return installed.string();
    return beside.string();
}

namespace {

// The names of the files the game writes in its data folder ('*' for any text).
std::vector<std::string> ourFiles() {
    std::vector<std::string> names{"checkers.log", "checkers.log.1", DesktopFolderLock::kFileName,
                                   std::string(PreferenceStore::kFileName) + "*", "games*.pdn"};
    for (GameModeType level : kAllLevels)
        names.push_back(GameProgressUtils::FileName(ComputerLevelOf(level)));
    for (const char* stages : {StageManager::FILE_NAME_EASY, StageManager::FILE_NAME_MEDIUM,
                               StageManager::FILE_NAME_HARD, StageManager::FILE_NAME_EXPERT})
        names.emplace_back(stages);
    return names;
}

// The seconds Easy seeds from, when --ai-seed fixes them.
int fixedAiSeconds = 0;

// Registers every scene the game can start with.
void registerScenes(World& world) {
    ControlGallery::registerScene(world.scenes());
    Scenes::registerAll(world);
}

// Why `name` cannot be the first scene (none of that name), or nothing. Asked of a world of
// its own, which opens no window and touches no file.
std::string unknownScene(const std::string& name) {
    World scenes;
    registerScenes(scenes);
    if (scenes.scenes().isRegistered(name)) return {};
    std::string known;
    for (const std::string& scene : scenes.scenes().names())
        known += (known.empty() ? "" : ", ") + scene;
    return "no scene named \"" + name + "\" (the scenes are " + known + ")";
}

}  // namespace

int CheckersApp::run(const AppOptions& options, const std::string& executable) {
    if (options.aiSeed >= 0) {
        fixedAiSeconds = options.aiSeed;
        Assets::Script::MinimaxAgents::secondsOfLocalTime = [] { return fixedAiSeconds; };
    }
    // Input problems are reported before a window opens or the data folder is made.
    const std::string first = options.scene.empty() ? SplashScene::kSceneName : options.scene;
    if (const std::string why = unknownScene(first); !why.empty()) {
        std::fprintf(stderr, "checkers: --scene: %s\n", checkers::printable(why).c_str());
        return 2;
    }
    std::optional<InputScript> script;
    if (!options.inputScript.empty()) {
        std::string why;
        script = InputScript::load(options.inputScript, &why);
        if (!script) {
            std::fprintf(stderr, "checkers: --input: %s\n", checkers::printable(why).c_str());
            return 2;
        }
    }
    // The screenshot goes only where a regular file may be written: a link, a pipe or a
    // device at that path stays as it is, and the run would be for nothing.
    if (!options.screenshot.empty()) {
        if (auto replaceable = checkers::checkReplaceable(options.screenshot); !replaceable) {
            std::fprintf(stderr, "checkers: --screenshot: %s\n",
                         checkers::printable(replaceable.error().message).c_str());
            return 2;
        }
    }

    // The data folder and the log file in it come first, so that everything after is
    // logged. Without them the game still runs: it only cannot keep anything.
    checkers::Result<DataFolder> located = DataFolder::locate(options.dataDir);
    if (!located) {
        std::fprintf(stderr, "checkers: %s\n",
                     checkers::printable(located.error().message).c_str());
        return 2;
    }
    DataFolder folder = *located;
    std::string why;
    std::unique_ptr<DesktopLogFile> logFile;
    std::optional<DesktopFolderLock> folderLock;
    if (folder.create(&why)) {
        // What earlier versions wrote there readable by every user becomes the player's
        // alone before anything opens it.
        folder.makeFilesPrivate(ourFiles());
        // One copy of the game per data folder: a second one would write over the first
        // one's settings and saved games. The lock goes when the process does.
        folderLock.emplace(DesktopFolderLock::take(folder.path()));
        if (folderLock->state() == DesktopFolderLock::State::HeldElsewhere) {
            std::fprintf(stderr, "checkers: %s\n",
                         checkers::printable(folderLock->message()).c_str());
            return 1;
        }
        logFile = DesktopLogFile::open(folder.file("checkers.log"), &why, CHECKERS_VERSION);
        if (!logFile) Log::toStandardError(Log::Level::Warning, why);
        if (folderLock->state() == DesktopFolderLock::State::Unavailable)
            Log::toStandardError(Log::Level::Warning, folderLock->message());
    } else {
        Log::toStandardError(Log::Level::Warning, why + "; nothing will be kept");
        folder = DataFolder();
    }

    // Then the window, the renderer and sound.
    SdlBackendOptions backendOptions;
    backendOptions.windowWidth = options.windowWidth;
    backendOptions.windowHeight = options.windowHeight;
    backendOptions.mute = options.mute;
    backendOptions.fixedStep = options.fixedStep;
    backendOptions.paced = !options.unpaced;
    // Frames run back to back (scripted runs, figures) are each drawn, as they always were.
    backendOptions.skipStillFrames = !options.unpaced;
    // The routine lines of every start go to the log file only, unless asked for.
    const Log::Level stderrLeast = options.verbose ? Log::Level::Info : Log::Level::Warning;
    if (logFile) {
        logFile->setStandardErrorLevel(stderrLeast);
        backendOptions.logSink = logFile->sink();
    } else {
        backendOptions.logSink = [stderrLeast](Log::Level level, const std::string& text) {
            if (static_cast<int>(level) >= static_cast<int>(stderrLeast))
                Log::toStandardError(level, text);
        };
    }
    std::unique_ptr<SdlBackend> backend;
    try {
        backend = std::make_unique<SdlBackend>(std::move(backendOptions));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "checkers: %s\n", checkers::printable(e.what()).c_str());
        return 1;
    }
    World& world = backend->world();
    Log& log = world.log();
    if (folder.isSet()) log.info("data folder: " + folder.path());

    // The desktop's services, the pictures and sounds, and every scene the game knows.
    installDesktopServices(world, folder);
    // A save killed part way leaves its temporary file, which the next save into the same
    // folder removes; a run that saves nothing there would keep it, so the leftovers of
    // ended processes go now: those inside the data folder, and those of saved games that
    // earlier versions wrote beside it.
    if (folder.isSet()) GameProgressUtils::RemoveLeftovers();
    const std::string assets = assetFolder(options, executable);
    if (!std::filesystem::is_directory(assets))
        log.warning("no asset folder at " + assets + "; pictures and sounds will be missing");
    world.resources().setRoot(assets);
    // A game run from another asset folder (a test's, say) may have no icon: the window
    // manager's own then stands in, which is worth a line in the log, not a warning.
    if (const std::string icon = windowIcon(assets); icon.empty()) {
        log.info("no window icon beside " + assets);
    } else if (backend->setWindowIcon(icon, &why)) {
        log.info("window icon: " + icon);
    } else {
        log.warning("cannot load the window icon " + icon + ": " + why);
    }
    // The player's language: the one chosen on the settings screen, else the system's.
    checkers::startTranslations(localeFolder(executable));
    checkers::useLanguage(world.prefs().getString(PrefsKeys::language));
    log.info("language: " + checkers::languageInUse());
    registerScenes(world);
    backend->setFrameBuilder([](World& w, DrawList& list) { FrameDrawing::build(w, list); });

    // The first scene: the splash, or the one asked for.
    Boot::Execute(world);
    world.scenes().load(first);

    // Frames until the window closes, the script quits or the frames asked for are done.
    FrameStats stats;
    for (long long frame = 1;; ++frame) {
        const bool scriptQuits = script && script->play(frame, backend->input());
        const bool goOn = backend->frame();
        // Kept only when asked for: a long session would otherwise hold every frame's times.
        if (options.stats) stats.add(backend->lastFrameTiming());
        if (!goOn || scriptQuits || (options.frames > 0 && frame >= options.frames)) break;
    }

    // What the run leaves behind, while the window still exists.
    int status = 0;
    if (!options.screenshot.empty()) {
        if (backend->saveScreenshot(options.screenshot, &why)) {
            log.info("screenshot: " + options.screenshot);
        } else {
            log.error("cannot save the screenshot " + options.screenshot + ": " + why);
            status = 1;
        }
    }
    if (options.stats) std::fputs(stats.report(backend->rendererName()).c_str(), stderr);
    // The world goes first (its objects' last hooks run), then the window and SDL.
    backend.reset();
    return status;
}
