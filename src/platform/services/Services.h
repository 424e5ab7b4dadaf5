#pragma once

#include <memory>

#include "platform/services/DataFolder.h"
#include "platform/services/SaveProblems.h"

namespace platform {

class AdvertisingPackage;
class QuitService;
class ReviewFlow;
class WebPageOpener;

// The application services a world offers its components: quitting, opening web pages,
// the advertising package, the store's review flow, the data folder and what could not be
// saved in it. A new world has test doubles (RecordingQuit, RecordingWebPageOpener,
// RecordingAdvertising, ScriptedReviewFlow and no data folder); the desktop application
// installs the Desktop* ones. The frame rate and vertical sync are the frame clock's
// settings, and the log is World::log() with the sink the application gives it.
class Services {
public:
    Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services();

    QuitService& quit() { return *quit_; }
    WebPageOpener& webPages() { return *webPages_; }
    AdvertisingPackage& advertising() { return *advertising_; }
    ReviewFlow& review() { return *review_; }
    const DataFolder& dataFolder() const { return dataFolder_; }
    // The saves that failed, for the player to hear of (see SaveProblems).
    SaveProblems& saveProblems() { return saveProblems_; }

    // Replace a service; null puts the test double back.
    void setQuit(std::unique_ptr<QuitService> service);
    void setWebPages(std::unique_ptr<WebPageOpener> service);
    void setAdvertising(std::unique_ptr<AdvertisingPackage> service);
    void setReview(std::unique_ptr<ReviewFlow> service);
    void setDataFolder(DataFolder folder) { dataFolder_ = std::move(folder); }

    // Delivers what completed since the last frame (review steps, ended browser launchers);
    // the world calls it early in every frame, so callbacks run on the frame thread.
    void tick();

private:
    std::unique_ptr<QuitService> quit_;
    std::unique_ptr<WebPageOpener> webPages_;
    std::unique_ptr<AdvertisingPackage> advertising_;
    std::unique_ptr<ReviewFlow> review_;
    DataFolder dataFolder_;
    SaveProblems saveProblems_;
};

}  // namespace platform
