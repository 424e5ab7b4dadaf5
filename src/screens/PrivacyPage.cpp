/*
 * Builds the privacy statement as translated text and puts it on a page of labels. Opening the
 * page takes the data folder's path from the world's services, turns it into topics and writes
 * them into the labels before the page becomes visible. The functions that make the text are
 * static and touch no label, so they work without a page. A label or root whose handle yields null
 * is skipped.
 */
#include "screens/PrivacyPage.h"

#include "base/Translation.h"
#include "persistence/StageManager.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiLabel.h"
#include "shell/SoundController.h"

using checkers::filled;
using checkers::tr;

std::string PrivacyPage::Intro() {
    return tr(
        "Nothing leaves this machine. The game has no account and sends nothing over the "
        "network; the star button and \u201cRead online\u201d only ask your browser to open "
        "a page. Everything it keeps is listed here.");
}

std::vector<PrivacyTopic> PrivacyPage::Topics(const std::string& dataFolder) {
    // An empty path means a run without a data folder. Only the first topic changes with it; the
    // other five name their files either way.
    const bool kept = !dataFolder.empty();
    std::vector<PrivacyTopic> topics;
    topics.reserve(kTopicCount);
    // The order of these calls is the order on the page, since fill() pairs topic i with row i.
    topics.push_back({tr("Data folder"),
                      kept ? dataFolder : tr("None in this run: the game keeps nothing on disk.")});
    // TRANSLATORS: %s is a file's name.
    topics.push_back(
        {tr("Settings"), filled(tr("%s in the data folder: your choices on the "
                                   "settings screen and the menus, and your best times."),
                                platform::PreferenceStore::kFileName)});
    // TRANSLATORS: each %s is a file's name.
    topics.push_back(
        {tr("Saved games"),
         filled(filled(tr("%s to %s in the data folder: one per computer level, the game you left, "
                          "to go on with it."),
                       "snapshot0.dat"),
                "snapshot4.dat")});
    // The inner call puts in the first name and its result is the outer call's pattern, so the
    // easy file is named first and the expert one last.
    topics.push_back({tr("Stage progress"),
                      filled(filled(tr("%s to %s in the data folder: the stars and times of the "
                                       "stages."),
                                    StageManager::FILE_NAME_EASY),
                             StageManager::FILE_NAME_EXPERT)});
    topics.push_back({tr("Game record"), filled(tr("%s in the data folder: the moves of the games "
                                                   "you played, finished or not."),
                                                kGameRecordFile)});
    topics.push_back({tr("Log"), filled(tr("%s in the data folder: what the game did and any "
                                           "trouble it met, to find faults."),
                                        kLogFile)});
    return topics;
}

std::string PrivacyPage::Closing() {
    return tr("Delete any of these files and the game starts afresh without it.");
}

void PrivacyPage::show() {
    fill(Topics(world().services().dataFolder().path()));
    if (platform::SceneObject* o = root.get()) o->setActive(true);
}

void PrivacyPage::close() {
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
    if (platform::SceneObject* o = root.get()) o->setActive(false);
}

// False without a root, so the settings screen's back key then passes this page by.
bool PrivacyPage::isShown() const {
    const platform::SceneObject* o = root.get();
    return o != nullptr && o->activeSelf();
}

void PrivacyPage::fill(const std::vector<PrivacyTopic>& topics) {
    if (platform::UiLabel* l = intro.get()) l->setText(Intro());
    if (platform::UiLabel* l = closing.get()) l->setText(Closing());
    // The shorter list ends the loop: with eight rows and six topics, rows 6 and 7 keep the text
    // they had.
    for (std::size_t i = 0; i < rows.size() && i < topics.size(); ++i) {
        if (platform::UiLabel* l = rows[i].title.get()) l->setText(topics[i].title);
        if (platform::UiLabel* l = rows[i].text.get()) l->setText(topics[i].text);
    }
}
