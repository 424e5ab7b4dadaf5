/*
 * Builds the privacy page as a hidden tree of objects: a dimming backdrop, a panel in the middle,
 * then the title, intro, topic rows, closing line and two buttons. The intro, row and closing
 * labels are made empty and handed to the PrivacyPage component, which is how their text can be
 * filled in later. Presses on the two buttons go through handles to the settings screen and to the
 * page itself.
 */
#include "scenes/PrivacyPageLayout.h"

#include <string>

#include "base/Translation.h"
#include "platform/core/Colour.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "scenes/SceneLayout.h"
#include "scenes/SettingsPageLook.h"
#include "screens/PrivacyPage.h"
#include "screens/SettingController.h"

using namespace platform;
using namespace SettingsPageLook;
using checkers::trMark;
using SceneLayout::element;
using SceneLayout::image;
using SceneLayout::label;
using SceneLayout::stretched;

namespace {

// The text stands in a column inside its margins, each part's lines in a box for three of them.
constexpr float kColumnX = kPanel.x / 2;
constexpr float kColumnWidth = 880;
// Row i has its title at 1400 - 196 * i, so six rows fit: row 5 stands at 420 and its text ends at
// 278, just above the closing line's top edge at 268. A seventh would run into that line.
constexpr float kFirstRowY = 1400;
constexpr float kRowStep = 196;
constexpr float kTextHeight = 114;

// The caption sits at y 59, four units above the middle of the 110 high button. It lets the
// pointer through, so a press lands on the picture.
UiButton* button(World& world, SceneObject* parent, const char* name, Vec2 centre,
                 const char* picture, const char* caption) {
    SceneObject* o = element(name, parent, centre, {400, 110});
    o->addComponent<UiImage>()->setPicture(world.resources().loadPicture(picture));
    label(element(std::string(name) + " Caption", o, {200, 59}, {380, 96}), caption, 44, kWhite);
    return o->addComponent<UiButton>();
}

}  // namespace

PrivacyPage* PrivacyPageLayout::build(World& world, SceneObject* parent,
                                      const Handle<SettingController>& screen) {
    SceneObject* root = stretched(kPrivacyPage, parent);
    auto* page = root->addComponent<PrivacyPage>();
    page->root = root;

    // The backdrop covers the whole parent and takes presses, so they do not reach the screen
    // behind the page.
    image(world, stretched("Privacy Backdrop", root), nullptr, kDim)->setCatchesPointer(true);
    // Everything hangs on the canvas's middle, like the screen below.
    SceneObject* middle = SceneLayout::centred("Privacy Middle", root, {0, 0}, {1080, 1920});
    SceneObject* panel = element("Privacy Panel", middle, {540, 960}, kPanel);
    image(world, panel, nullptr, kPanelColour)->setCatchesPointer(true);
    image(world, element("Privacy Title Band", panel, {kColumnX, 1795}, {kPanel.x, 130}), nullptr,
          kBand);
    label(element("Privacy Title", panel, {kColumnX, 1795}, {900, 120}), trMark("Privacy"), 80,
          kTitle);
    UiLabel* intro = label(element("Privacy Intro", panel, {kColumnX, 1590}, {kColumnWidth, 200}),
                           "", 36, kText, TextAlign::Left);
    intro->setWraps(true);
    page->intro = intro;

    for (std::size_t i = 0; i < PrivacyPage::kTopicCount; ++i) {
        const std::string name = "Privacy Row " + std::to_string(i);
        const float y = kFirstRowY - kRowStep * static_cast<float>(i);
        PrivacyPage::Row row;
        row.title = label(element(name + " Title", panel, {kColumnX, y}, {kColumnWidth, 56}), "",
                          40, kAccent, TextAlign::Left);
        // The text box begins where the 56 high title ends: for row 0 the title covers 1372 to
        // 1428 and the text 1258 to 1372.
        UiLabel* text = label(element(name + " Text", panel, {kColumnX, y - 28 - kTextHeight / 2},
                                      {kColumnWidth, kTextHeight}),
                              "", 30, kSoftText, TextAlign::Left);
        text->setWraps(true);
        row.text = text;
        page->rows.push_back(std::move(row));
    }

    UiLabel* closing = label(element("Privacy Closing", panel, {kColumnX, 228}, {kColumnWidth, 80}),
                             "", 32, kText, TextAlign::Left);
    closing->setWraps(true);
    page->closing = closing;

    UiButton* online = button(world, panel, kReadOnline, {kColumnX - 230, 92}, "UI/Button_Blue",
                              trMark("Read online"));
    // The listener keeps a handle, so a press does nothing once the settings screen is gone.
    online->onClick().addLayoutListener([screen] {
        if (SettingController* s = screen.get()) s->openPrivacyOnline();
    });
    UiButton* close =
        button(world, panel, kClose, {kColumnX + 230, 92}, "UI/Button_Green", trMark("Close"));
    const Handle<PrivacyPage> self(page);
    close->onClick().addLayoutListener([self] {
        if (PrivacyPage* p = self.get()) p->close();
    });
    // Hidden last, after the component and its labels are in place.
    root->setActive(false);
    return page;
}
