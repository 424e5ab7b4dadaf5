/*
 * Paints a draw list by turning each command into SDL renderer calls. paint() clears the output,
 * narrows the viewport and clip to the letterbox, then hands the commands in list order to the
 * function for their kind, which flips the rectangle to y down, converts the tint and draws.
 * Textures come from text_ and pictures_, which are told of the frame's end after the last
 * command. Blend modes and tints stay set on the renderer and the textures from one draw to the
 * next, so a command can meet what an earlier one left.
 */
#include "platform/sdl/SdlPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(Colour c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The command's rectangle in output coordinates relative to the letterbox (y down).
SDL_FRect flipped(const ScreenRect& r, float screenHeight) {
    // The rectangle's top edge is its y plus its height, measured from the bottom: on a screen 960
    // high, y 100 and height 50 give 810 from the top.
    return {r.x, screenHeight - (r.y + r.height), r.width, r.height};
}

// Turns a point about `centre` by `degrees` counter-clockwise as seen on screen (y down).
SDL_FPoint turned(SDL_FPoint p, SDL_FPoint centre, float degrees) {
    if (degrees == 0) return p;
    const float a = degrees * kPi / 180.0f;
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    // With y down the sine terms have the opposite signs to the textbook formula: a point one to
    // the right of the centre, turned by 90 degrees, lands one above it.
    return {centre.x + dx * std::cos(a) + dy * std::sin(a),
            centre.y - dx * std::sin(a) + dy * std::cos(a)};
}

SDL_RendererFlip flipOf(const DrawCommand& c) {
    int f = SDL_FLIP_NONE;
    if (c.flipX) f |= SDL_FLIP_HORIZONTAL;
    if (c.flipY) f |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(f);
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, std::string fontFile, Log& log, bool scaleOnce,
                       std::size_t scaledBudget)
    : renderer_(renderer),
      scaleOnce_(scaleOnce),
      text_(renderer, std::move(fontFile), log),
      pictures_(renderer, log, scaledBudget) {}

SdlPainter::~SdlPainter() = default;

void SdlPainter::letterboxChanged() {
    pictures_.forgetSizes();
}

void SdlPainter::paint(const DrawList& list, const Letterbox& box, Colour background) {
    // The renderer still holds the last frame's viewport and clip, so both go back to the whole
    // output first.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (box.width <= 0 || box.height <= 0) return;

    const SDL_Rect area{box.x, box.y, box.width, box.height};
    SDL_RenderSetViewport(renderer_, &area);
    // Relative to the viewport: nothing spills onto the bars.
    const SDL_Rect clip{0, 0, box.width, box.height};
    SDL_RenderSetClipRect(renderer_, &clip);
    const SDL_Color bg = toSdl(background);
    // The background is written as it is, with alpha forced to 255, so a see-through `background`
    // colour has no effect on the result.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, nullptr);

    const auto height = static_cast<float>(box.height);
    for (const DrawCommand& c : list.commands()) {
        if (c.colour.a <= 0) continue;
        // Text is let through with an empty box because its size can come from the font size;
        // centred text then stands centred on the box's position.
        const bool empty = c.dest.width <= 0 || c.dest.height <= 0;
        if (empty && c.kind != DrawCommand::Kind::Text) continue;
        switch (c.kind) {
            case DrawCommand::Kind::Picture:
                drawPicture(c, height);
                break;
            case DrawCommand::Kind::Text:
                drawText(c, height);
                break;
            case DrawCommand::Kind::Box:
                drawBox(c, height);
                break;
        }
    }
    text_.endFrame();
    pictures_.endFrame();
}

void SdlPainter::drawPicture(const DrawCommand& c, float screenHeight) {
    if (!c.picture) return;
    const SDL_FRect dest = flipped(c.dest, screenHeight);
    const float amount = std::clamp(c.fillAmount, 0.0f, 1.0f);
    const SDL_Color tint = toSdl(c.colour);

    // A radial fill at 1 or more skips the fan and is drawn below as a plain whole picture.
    if (c.fill == FillMethod::Radial && amount < 1) {
        // The fan samples the picture itself; its own filter does the scaling.
        const SdlPictures::Drawable whole = pictures_.original(*c.picture);
        if (whole.texture == nullptr) return;
        // An earlier plain copy may have switched blending off on a texture, so the mode is set
        // here and not taken as found.
        SDL_SetTextureBlendMode(whole.texture, SDL_BLENDMODE_BLEND);
        if (amount > 0) drawRadial(c, whole.texture, dest);
        return;
    }
    // The software renderer draws into whole pixels, cutting the fractions off the size.
    const SdlPictures::Drawable d =
        scaleOnce_ ? pictures_.sized(*c.picture, static_cast<int>(dest.w), static_cast<int>(dest.h))
                   : pictures_.original(*c.picture);
    SDL_Texture* t = d.texture;
    if (t == nullptr) return;
    // Tint and alpha stay on the texture, so they are set for each draw; the same picture may
    // appear again in another colour.
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    // A solid picture under a solid tint covers what is behind it: a plain copy, no blending.
    SDL_SetTextureBlendMode(t,
                            d.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);

    if (c.fill == FillMethod::Horizontal && amount < 1) {
        if (amount <= 0) return;
        // The picture shows from its left edge up to `amount` of its width: the same share
        // of the source (taken from the right when mirrored, which then shows on the left),
        // still turning about the whole picture's centre.
        const int sw =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(d.width) * amount)));
        // With a picture 200 wide and an amount of 0.25, `sw` is 50 and a mirrored source starts
        // at 150; a destination 80 wide shrinks to 20. The floor of 1 above keeps a tiny amount
        // from giving an empty source.
        const SDL_Rect src{c.flipX ? d.width - sw : 0, 0, sw, d.height};
        const SDL_FRect part{dest.x, dest.y, dest.w * amount, dest.h};
        // SDL takes this point relative to the corner of `part`, which is also the corner of
        // `dest`, so half the full size is the whole picture's centre.
        const SDL_FPoint centre{dest.w * 0.5f, dest.h * 0.5f};
        SDL_RenderCopyExF(renderer_, t, &src, &part, -c.rotation, &centre, flipOf(c));
        return;
    }
    // SDL turns clockwise for positive angles while the command's rotation is counter-clockwise,
    // hence the minus; the null centre means the middle of `dest`.
    SDL_RenderCopyExF(renderer_, t, nullptr, &dest, -c.rotation, nullptr, flipOf(c));
}

void SdlPainter::drawRadial(const DrawCommand& c, SDL_Texture* t, const SDL_FRect& dest) {
    // The shown part of a picture filled clockwise from the top is a polygon: the centre,
    // the top middle, every corner the sweep has passed, and the point where the sweep's
    // edge meets the border. A triangle fan of it is exact, not an approximation.
    const float hw = dest.w * 0.5f;
    const float hh = dest.h * 0.5f;
    const SDL_FPoint centre{dest.x + hw, dest.y + hh};
    const float end = std::clamp(c.fillAmount, 0.0f, 1.0f) * 2 * kPi;
    // Clockwise angle from the top to the top right corner: 45 degrees for a square, about 26.6
    // for a picture 100 wide and 200 high. The other corners follow by symmetry, listed in the
    // order the sweep meets them so that the rim comes out in order.
    const float cornerAngle = std::atan2(std::fabs(hw), std::fabs(hh));
    const std::array<std::pair<float, SDL_FPoint>, 4> corners{{
        {cornerAngle, {hw, -hh}},
        {kPi - cornerAngle, {hw, hh}},
        {kPi + cornerAngle, {-hw, hh}},
        {2 * kPi - cornerAngle, {-hw, -hh}},
    }};
    std::vector<SDL_FPoint> rim{{0, -hh}};
    for (const auto& [angle, offset] : corners) {
        // A corner exactly at the end of the sweep is left out, since the edge point added below
        // lands on it.
        if (angle < end) rim.push_back(offset);
    }
    const float dx = std::sin(end);
    const float dy = -std::cos(end);
    // The sweep's edge is stretched until it meets the nearer border. A direction almost parallel
    // to a side gets a huge distance instead of a division by nearly zero. For a square at 0.25
    // the direction is (1, 0), so `s` is `hw` and the point is the middle of the right side.
    const float sx = std::fabs(dx) > 1e-6f ? std::fabs(hw / dx) : 1e30f;
    const float sy = std::fabs(dy) > 1e-6f ? std::fabs(hh / dy) : 1e30f;
    const float s = std::min(sx, sy);
    rim.push_back({dx * s, dy * s});

    const SDL_Color tint = toSdl(c.colour);
    // The tint travels in the vertices, so the texture's own modulation is put back to neutral.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    auto vertex = [&](SDL_FPoint offset) {
        float u = hw != 0 ? (offset.x + hw) / dest.w : 0.5f;
        float v = hh != 0 ? (offset.y + hh) / dest.h : 0.5f;
        // Mirroring changes only where the picture is sampled, not the positions, so a flipped
        // picture still fills clockwise from the top.
        if (c.flipX) u = 1 - u;
        if (c.flipY) v = 1 - v;
        const SDL_FPoint at =
            turned({centre.x + offset.x, centre.y + offset.y}, centre, c.rotation);
        return SDL_Vertex{at, tint, {u, v}};
    };
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(rim.size() * 3);
    const SDL_Vertex middle = vertex({0, 0});
    // One triangle for each neighbouring pair of rim points. The rim has two points at least and
    // six at most (top middle, four corners, edge point), which makes one to five triangles.
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        vertices.push_back(middle);
        vertices.push_back(vertex(rim[i]));
        vertices.push_back(vertex(rim[i + 1]));
    }
    SDL_RenderGeometry(renderer_, t, vertices.data(), static_cast<int>(vertices.size()), nullptr,
                       0);
}

namespace {

// A label without a size takes most of its box's height.
int letterSize(const DrawCommand& c) {
    // A box 40 high gives size 28; the floor of 1 keeps a flat box from asking for size 0.
    return c.fontSize > 0 ? c.fontSize
                          : std::max(1, static_cast<int>(std::lround(c.dest.height * 0.7f)));
}

}  // namespace

// Drawing and textSize() both go through here, and textFits() passes the same arguments to
// `text_`, so what is measured is what gets drawn. A change to the arguments must be made in both
// places.
const SdlText::Rendered* SdlPainter::renderedText(const DrawCommand& c) {
    if (c.text.empty()) return nullptr;
    return text_.fitted(c.text, letterSize(c), c.wrap, c.dest.width, c.dest.height, c.align)
        .rendered;
}

bool SdlPainter::textFits(const DrawCommand& c) {
    if (c.text.empty()) return true;
    return text_.fitted(c.text, letterSize(c), c.wrap, c.dest.width, c.dest.height, c.align).fits;
}

Vec2 SdlPainter::textSize(const DrawCommand& c) {
    const SdlText::Rendered* r = renderedText(c);
    if (r == nullptr) return {};
    return {static_cast<float>(r->width), static_cast<float>(r->height)};
}

void SdlPainter::drawText(const DrawCommand& c, float screenHeight) {
    const SdlText::Rendered* r = renderedText(c);
    if (r == nullptr) return;
    const SDL_FRect dest = flipped(c.dest, screenHeight);
    const auto w = static_cast<float>(r->width);
    const auto h = static_cast<float>(r->height);
    float x = dest.x;
    if (c.align == TextAlign::Center) x = dest.x + (dest.w - w) * 0.5f;
    if (c.align == TextAlign::Right) x = dest.x + dest.w - w;
    // Lines stand in the middle of their box's height.
    const float y = dest.y + (dest.h - h) * 0.5f;
    // Whole-pixel positions with the texture's own size keep unrotated letters a one-to-one copy.
    // Text 41 wide centred in a box 100 wide starts at 29.5, rounded to 30.
    const SDL_FRect at{std::round(x), std::round(y), w, h};
    const SDL_Color tint = toSdl(c.colour);
    SDL_SetTextureColorMod(r->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(r->texture, tint.a);
    // The text turns about the middle of its box, not its own middle, so left- or right-aligned
    // text keeps its place in a turned box. SDL wants the point relative to the corner of `at`,
    // rounding included.
    const SDL_FPoint centre{dest.x + dest.w * 0.5f - at.x, dest.y + dest.h * 0.5f - at.y};
    SDL_RenderCopyExF(renderer_, r->texture, nullptr, &at, -c.rotation, &centre, SDL_FLIP_NONE);
}

void SdlPainter::drawBox(const DrawCommand& c, float screenHeight) {
    const SDL_FRect dest = flipped(c.dest, screenHeight);
    const SDL_Color tint = toSdl(c.colour);
    if (c.rotation == 0) {
        // paint() turned blending off for the background, so it goes on again here; without it a
        // see-through box would overwrite what is behind it.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(renderer_, &dest);
        return;
    }
    const SDL_FPoint centre{dest.x + dest.w * 0.5f, dest.y + dest.h * 0.5f};
    // SDL's rectangle fill cannot turn, so a rotated box has its corners turned one by one and is
    // drawn as geometry.
    const std::array<SDL_FPoint, 4> corners{{{dest.x, dest.y},
                                             {dest.x + dest.w, dest.y},
                                             {dest.x + dest.w, dest.y + dest.h},
                                             {dest.x, dest.y + dest.h}}};
    std::array<SDL_Vertex, 4> v{};
    for (std::size_t i = 0; i < 4; ++i)
        v[i] = {turned(corners[i], centre, c.rotation), tint, {0, 0}};
    // The corners run round the box from the top left, so these two triangles share the diagonal
    // from corner 0 to corner 2 and cover it without overlapping.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v.data(), 4, order, 6);
}

}  // namespace platform
