#pragma once

#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"

namespace platform {
class SceneObject;
class UiLabel;
}  // namespace platform

// One part of the privacy statement: what is kept, and where and why.
struct PrivacyTopic {
    std::string title;
    std::string text;
};

// The privacy statement, on a page of the settings screen: what the game keeps on this
// machine and in which files, and that nothing leaves it. The text is a pure function of the
// data folder (Topics); the page fills its labels each time it opens.
class PrivacyPage : public platform::Component {
public:
    // The names of the game record and the log the game writes in its data folder.
    static constexpr const char* kGameRecordFile = "games.pdn";
    static constexpr const char* kLogFile = "checkers.log";

    // The statement's opening: nothing leaves the machine.
    static std::string Intro();
    // What is kept and where, for the data folder `dataFolder` (empty: this run has none).
    static std::vector<PrivacyTopic> Topics(const std::string& dataFolder);
    static constexpr std::size_t kTopicCount = 6;
    // Its last word: how to remove what is kept.
    static std::string Closing();

    // One part of the page, filled by fill().
    struct Row {
        platform::Handle<platform::UiLabel> title;
        platform::Handle<platform::UiLabel> text;
    };
    platform::Handle<platform::UiLabel> intro;
    std::vector<Row> rows;
    platform::Handle<platform::UiLabel> closing;
    // The page as a whole: shown and hidden.
    platform::Handle<platform::SceneObject> root;

    // Fills the page for the world's data folder and shows it.
    void show();
    // Its close button and the back key: the click, then hidden.
    void close();
    bool isShown() const;
    // Writes the intro, `topics` and the closing into the labels (extra topics or rows are
    // left out).
    void fill(const std::vector<PrivacyTopic>& topics);
};
