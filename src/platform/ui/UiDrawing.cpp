/*
 * Turns the elements of the user interface into draw commands in screen pixels. drawUi takes one
 * canvas scale, walks the nodes with UiWalk and hands each enabled image or label to its helper,
 * which scales the rectangle and fades the colour. Commands show in the order they are added, so
 * the open drop-down list comes after the whole walk.
 */
#include "platform/ui/UiDrawing.h"

#include <algorithm>
#include <cmath>

#include "platform/media/DrawList.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiDropDown.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiWalk.h"

namespace platform {

namespace {

ScreenRect toScreen(const CanvasRect& r, float factor) {
    return {r.x * factor, r.y * factor, r.width * factor, r.height * factor};
}

// Only the alpha changes; the colour is passed by value, so the caller's own stays as it was.
Colour faded(Colour c, float alpha) {
    c.a *= alpha;
    return c;
}

// The centred part of `r` with the picture's proportions.
CanvasRect fitted(const CanvasRect& r, const Picture& picture) {
    // Sizes of zero or less leave the rectangle as it is, which also keeps both divisions below
    // away from zero.
    if (picture.width <= 0 || picture.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
    float w = r.width;
    float h = w / aspect;
    // Full width is tried first. A 200 x 100 picture has aspect 2: in a 100 x 100 rectangle it
    // becomes 100 x 50, moved up by 25. In a 300 x 100 rectangle the height would be 150, so it is
    // cut to 100, the width becomes 200 and the picture moves right by 50.
    if (h > r.height) {
        h = r.height;
        w = h * aspect;
    }
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

int pixelSize(int canvasSize, float factor) {
    // Zero stays zero, while a positive size never falls below one pixel: 12 x 0.02 is 0.24, which
    // rounds to 0 and is raised to 1.
    if (canvasSize <= 0) return 0;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(canvasSize) * factor)));
}

void drawImage(const UiImage& image, const UiNode& n, float factor, DrawList& out) {
    DrawCommand c;
    const PictureRef& picture = image.picture();
    c.kind = picture ? DrawCommand::Kind::Picture : DrawCommand::Kind::Box;
    // The picture is tested first because fitted dereferences it; a plain box fills its whole
    // rectangle.
    const CanvasRect r = picture && image.preserveAspect() ? fitted(n.shown, *picture) : n.shown;
    c.dest = toScreen(r, factor);
    c.colour = faded(image.shownColour(), n.alpha);
    c.picture = picture;
    // A mirroring scale mirrors the picture.
    c.flipX = n.placement.scale.x < 0;
    c.flipY = n.placement.scale.y < 0;
    c.fill = image.fillMethod();
    c.fillAmount = image.fillAmount();
    out.add(std::move(c));
}

void drawLabel(const UiLabel& label, const UiNode& n, float factor, DrawList& out) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.dest = toScreen(n.shown, factor);
    c.colour = faded(label.shownColour(), n.alpha);
    c.text = label.text();
    // The absolute value keeps the size positive under a mirroring scale: size 20 with factor 1.5
    // and vertical scale -2 gives 60 pixels. Horizontal scale does not change the font size.
    c.fontSize = label.fontSize() > 0
                     ? pixelSize(label.fontSize(), factor * std::fabs(n.placement.scale.y))
                     : 0;
    c.align = label.align();
    c.wrap = label.wraps();
    out.add(std::move(c));
}

void drawOpenList(const UiDropDown& list, float factor, DrawList& out) {
    // The list is drawn outside the walk and has no node to take an alpha from, so it asks the
    // fade groups of its control.
    const float alpha = FadeGroup::effectiveAlphaOf(list.object());
    DrawCommand back;
    back.kind = DrawCommand::Kind::Box;
    back.dest = toScreen(list.listRect(), factor);
    back.colour = faded(list.listColour(), alpha);
    out.add(std::move(back));
    const int count = static_cast<int>(list.options().size());
    for (int i = 0; i < count; ++i) {
        const CanvasRect row = list.rowRect(i);
        const bool selected = i == list.value();
        // The mark goes in before the text so that the text lies over it. A row both selected and
        // hovered gets the hovered colour.
        if (selected || i == list.hoveredRow()) {
            DrawCommand mark;
            mark.kind = DrawCommand::Kind::Box;
            mark.dest = toScreen(row, factor);
            mark.colour = faded(
                i == list.hoveredRow() ? list.hoveredRowColour() : list.selectedRowColour(), alpha);
            out.add(std::move(mark));
        }
        DrawCommand text;
        text.kind = DrawCommand::Kind::Text;
        // A little room at the left, as captions usually have.
        const float inset = std::min(row.width * 0.05f, row.height * 0.3f);
        // The inset is taken off the width as well, so the right edge stays put. A 200 x 40 row
        // gets min(10, 12) = 10; a 400 x 20 row gets min(20, 6) = 6, so wide, low rows are not
        // indented too far.
        text.dest = toScreen({row.x + inset, row.y, row.width - inset, row.height}, factor);
        text.colour = faded(list.textColour(), alpha);
        text.text = list.optionShown(i);
        text.fontSize = pixelSize(list.listFontSize(), factor);
        text.align = TextAlign::Left;
        out.add(std::move(text));
    }
}

}  // namespace

void drawUi(World& world, DrawList& out) {
    const float factor = Canvas::scaleFactorFor(world.screen());
    UiWalk::visit(world, [factor, &out](const UiNode& n) {
        if (n.rect == nullptr) return;
        for (std::size_t i = 0; i < n.object->componentTotal(); ++i) {
            const Component* c = n.object->componentAt(i);
            // The walk yields objects, so each component's own state still has to be checked here.
            if (!c->enabled() || c->isBeingDestroyed()) continue;
            if (const auto* image = dynamic_cast<const UiImage*>(c)) {
                drawImage(*image, n, factor, out);
            } else if (const auto* label = dynamic_cast<const UiLabel*>(c)) {
                drawLabel(*label, n, factor, out);
            }
        }
    });
    if (const UiDropDown* list = world.uiInput().openList()) drawOpenList(*list, factor, out);
}

}  // namespace platform
