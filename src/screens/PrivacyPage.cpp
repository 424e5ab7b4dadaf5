#include "screens/PrivacyPage.h"

#include "persistence/StageManager.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiLabel.h"
#include "shell/SoundController.h"

std::string PrivacyPage::Intro() {
    return "Nothing leaves this machine. The game has no account and sends nothing over the "
           "network; the star button and \u201cRead online\u201d only ask your browser to open "
           "a page. Everything it keeps is listed here.";
}

std::vector<PrivacyTopic> PrivacyPage::Topics(const std::string& dataFolder) {
    const bool kept = !dataFolder.empty();
    const std::string in = " in the data folder";
    std::vector<PrivacyTopic> topics;
    topics.reserve(kTopicCount);
    topics.push_back(
        {"Data folder", kept ? dataFolder : "None in this run: the game keeps nothing on disk."});
    topics.push_back({"Settings", std::string(platform::PreferenceStore::kFileName) + in +
                                      ": your choices on the settings screen and the menus, "
                                      "and your best times."});
    topics.push_back({"Saved games", "snapshot0.dat to snapshot4.dat" + in +
                                         ": one per computer level, the game you left, to go "
                                         "on with it."});
    topics.push_back({"Stage progress", std::string(StageManager::FILE_NAME_EASY) + " to " +
                                            StageManager::FILE_NAME_EXPERT + in +
                                            ": the stars and times of the stages."});
    topics.push_back({"Game record", std::string(kGameRecordFile) + in +
                                         ": the moves of the games you played, finished or not."});
    topics.push_back({"Log", std::string(kLogFile) + in +
                                 ": what the game did and any trouble it met, to find faults."});
    return topics;
}

std::string PrivacyPage::Closing() {
    return "Delete any of these files and the game starts afresh without it.";
}

void PrivacyPage::show() {
    fill(Topics(world().services().dataFolder().path()));
    if (platform::SceneObject* o = root.get()) o->setActive(true);
}

void PrivacyPage::close() {
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
    if (platform::SceneObject* o = root.get()) o->setActive(false);
}

bool PrivacyPage::isShown() const {
    const platform::SceneObject* o = root.get();
    return o != nullptr && o->activeSelf();
}

void PrivacyPage::fill(const std::vector<PrivacyTopic>& topics) {
    if (platform::UiLabel* l = intro.get()) l->setText(Intro());
    if (platform::UiLabel* l = closing.get()) l->setText(Closing());
    for (std::size_t i = 0; i < rows.size() && i < topics.size(); ++i) {
        if (platform::UiLabel* l = rows[i].title.get()) l->setText(topics[i].title);
        if (platform::UiLabel* l = rows[i].text.get()) l->setText(topics[i].text);
    }
}
