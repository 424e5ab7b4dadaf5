/*
 * Builds the help window as a tree of objects and hands its empty slots to a HelpPage component:
 * the picture layers start without a picture and the row labels without text. The component is
 * added first and given its root, controller and session, then the rows are appended in topic
 * order. The root is switched off at the end, so the window starts hidden.
 */
#include "scenes/HelpPageLayout.h"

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
#include "screens/HelpPage.h"
#include "session/GameManager.h"

using namespace platform;
using checkers::trMark;
using SceneLayout::element;
using SceneLayout::image;
using SceneLayout::label;
using SceneLayout::stretched;

namespace {

constexpr Colour kInk{0.16f, 0.18f, 0.26f, 1};
constexpr Colour kSoftInk{0.30f, 0.33f, 0.42f, 1};
constexpr Colour kDim{0.02f, 0.03f, 0.06f, 0.70f};

// The panel, laid out from its lower-left corner.
constexpr Vec2 kPanel{1000, 1780};
// The first row's centre is at 1780 - 250 = 1530 and the second at 1530 - 182 = 1348; with
// pictures 150 high, 32 units stay free between rows.
constexpr float kFirstRowY = kPanel.y - 250;
constexpr float kRowStep = 182;
constexpr float kPictureSide = 150;
// The most pictures a row lays over each other: the board, a piece, a crown, a marker.
constexpr std::size_t kLayers = 4;

}  // namespace

HelpPage* HelpPageLayout::build(World& world, GameController& app, GameManager* session,
                                SceneObject* parent) {
    SceneObject* root = stretched(kHelpPage, parent);
    auto* page = root->addComponent<HelpPage>();
    page->root = root;
    page->app = &app;
    page->session = session;

    image(world, stretched("Help Backdrop", root), nullptr, kDim)->setCatchesPointer(true);
    SceneObject* panel = element("Help Panel", root, {540, 960}, kPanel);
    image(world, panel, "UI/Panel");
    label(element("Help Title", panel, {kPanel.x / 2, kPanel.y - 110}, {760, 110}),
          trMark("How to Play"), 76, kInk);

    for (std::size_t i = 0; i < HelpPage::kTopicCount; ++i) {
        const std::string name = "Help Row " + std::to_string(i);
        const float y = kFirstRowY - kRowStep * static_cast<float>(i);
        HelpPage::Row row;
        // The picture: the board fills the box, a piece and its marks stand in the middle.
        SceneObject* picture =
            element(name + " Picture", panel, {150, y}, {kPictureSide, kPictureSide});
        // Layer 0 fills the 150-unit box; layers 1 to 3 are 150 * 0.55 = 82.5 units wide and share
        // its centre. They are made from the bottom up, so the order in row.layers is the stacking
        // order.
        for (std::size_t k = 0; k < kLayers; ++k) {
            const float side = k == 0 ? kPictureSide : kPictureSide * 0.55f;
            SceneObject* layer = element(name + " Layer " + std::to_string(k), picture,
                                         {kPictureSide / 2, kPictureSide / 2}, {side, side});
            row.layers.emplace_back(image(world, layer, nullptr));
        }
        row.title = label(element(name + " Title", panel, {600, y + 50}, {680, 50}), "", 40, kInk,
                          TextAlign::Left);
        UiLabel* text = label(element(name + " Text", panel, {600, y - 22}, {680, 110}), "", 30,
                              kSoftInk, TextAlign::Left);
        text->setWraps(true);
        row.text = text;
        page->rows.push_back(std::move(row));
    }

    SceneObject* close = element(kClose, panel, {kPanel.x - 40, kPanel.y - 40}, {130, 130});
    close->addComponent<UiImage>()->setPicture(
        world.resources().loadPicture("UI/Button_Round_Red"));
    auto* closeButton = close->addComponent<UiButton>();
    image(world, element("Help Close Icon", close, {65, 67}, {66, 66}), "UI/Icon_Close");
    // The listener asks the Handle at each click instead of keeping the raw pointer; a null answer
    // turns the click into nothing.
    const Handle<HelpPage> self(page);
    closeButton->onClick().addLayoutListener([self] {
        if (HelpPage* p = self.get()) p->close();
    });
    root->setActive(false);
    return page;
}
