#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/GameTypes.h"
#include "platform/core/Handle.h"
#include "platform/objects/Component.h"
#include "rules/RuleSet.h"

class GameInfo;
class GameController;
class GameManager;

namespace platform {
class PreferenceStore;
class SceneObject;
class UiImage;
class UiLabel;
}  // namespace platform

// What the help page explains: the rules of the next game as the settings stand.
struct HelpSettings {
    // Squares along a side: 6, 8 or 10.
    std::int32_t boardSize = 8;
    // Against the computer the person opens, unless the play-as setting says second.
    bool personMovesFirst = true;
    // The rule flags the next game is played with.
    Assets::Script::RuleSet rules;
    // The board skin shown in the pictures.
    std::int32_t boardSkin = 0;
};

// One rule on the page: a heading, a plain-words explanation, and the pictures of its small
// board drawing, bottom layer first (a board or square, then pieces and markers over it).
struct HelpTopic {
    std::string title;
    std::string text;
    std::vector<std::string> pictures;
};

// The help page of the main menu and of a game. The text is a pure function of the settings
// (HelpTopics); the component fills the page's labels and pictures each time the page opens,
// from the rules in force (SettingsInForce).
class HelpPage : public platform::Component {
public:
    // The rules of the next game from the settings record and the screen keys, read as the
    // game session reads them.
    static HelpSettings SettingsFrom(const GameInfo& info, const platform::PreferenceStore& prefs);
    // What the page explains when it opens: over a game (`session` not null) the game being
    // played and the rules its board enforces now, else the next game's.
    static HelpSettings SettingsInForce(const GameInfo& info,
                                        const platform::PreferenceStore& prefs,
                                        const GameManager* session);
    // The page's eight topics, in this order: board, first move, capture obligation,
    // longest capture, backward captures by men, flying kings, stopping behind the piece,
    // king priority.
    static std::vector<HelpTopic> HelpTopics(const HelpSettings& settings);
    static constexpr std::size_t kTopicCount = 8;

    // One row of the page, filled by fill().
    struct Row {
        platform::Handle<platform::UiLabel> title;
        platform::Handle<platform::UiLabel> text;
        // The layers of the row's picture; a layer without a picture is hidden.
        std::vector<platform::Handle<platform::UiImage>> layers;
    };
    std::vector<Row> rows;
    // The page as a whole: shown and hidden.
    platform::Handle<platform::SceneObject> root;
    // Set by the page's builder: the application controller, whose record holds the
    // settings the next game plays by (never null), and the session of the game the page
    // lies over, whose rules are those in force (empty over the main menu).
    GameController* app = nullptr;
    platform::Handle<GameManager> session;

    // Fills the rows from the current settings and shows the page.
    void show();
    // Hides the page.
    void hide();
    // The close button and the back key on the page: the click, then hidden.
    void close();
    bool isShown() const;
    // Writes `topics` into the rows (extra topics or rows are left out).
    void fill(const std::vector<HelpTopic>& topics);
};
