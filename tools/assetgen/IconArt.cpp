/*
 * Draws each glyph from a distance function laid out on a fixed 128-unit canvas. The lookup
 * returns that function for the chosen icon, and the drawing method wraps it to convert between
 * pixels and canvas units. The wrapped shape is then filled twice, first as a dark offset shadow
 * and then as the white glyph, so a new icon needs only its own shape.
 */
#include "assetgen/IconArt.h"

#include <cmath>
#include <functional>

#include "assetgen/Geometry.h"
#include "assetgen/Paint.h"

namespace assetgen {

namespace {

using Shape = std::function<float(Vec2)>;

// Glyph shapes on a 128-unit canvas centred at (64, 64).
Shape glyph(Icon icon) {
    const Vec2 c{64, 64};
    switch (icon) {
        case Icon::Home:
            // The centre is captured by value because the returned function outlives this call.
            return [c](Vec2 p) {
                const Vec2 roof[] = {{64, 22}, {104, 60}, {24, 60}};
                const float body = sdf::box(p, c + Vec2{0, 18}, Vec2{28, 24}, 4);
                const float door = sdf::box(p, c + Vec2{0, 30}, Vec2{8, 13}, 3);
                // Subtracting 3 grows the roof and rounds its corners. The door reaches down to
                // 107 while the body ends at 106, so the cut opens the bottom edge.
                return sdf::subtract(sdf::unite(sdf::polygon(p, roof) - 3, body), door);
            };
        case Icon::Settings:
            return [c](Vec2 p) {
                float d = sdf::circle(p, c, 30);
                for (int i = 0; i < 8; ++i) {
                    const float a = static_cast<float>(i) * pi / 4;
                    // Turning the point back by the tooth's angle lets one upright box serve all
                    // eight teeth. The box reaches from 26 to 46 units out, so it overlaps the
                    // disc of radius 30 and leaves no gap.
                    const Vec2 q = rotated(p - c, -a);
                    d = sdf::unite(d, sdf::box(q, Vec2{0, -36}, Vec2{8, 10}, 3));
                }
                return sdf::subtract(d, sdf::circle(p, c, 13));
            };
        case Icon::Undo:
            return [c](Vec2 p) {
                // Sweeps 270 degrees clockwise on screen, from -171 at the left over the top and
                // the right to 99 at the bottom.
                const float bow = sdf::arc(p, c + Vec2{4, 6}, 30, -pi * 0.95f, pi * 0.55f, 7);
                const Vec2 head[] = {{14, 46}, {46, 30}, {44, 62}};
                return sdf::unite(bow, sdf::polygon(p, head) - 2);
            };
        case Icon::SoundOn:
        case Icon::SoundOff: {
            const bool on = icon == Icon::SoundOn;
            return [on](Vec2 p) {
                const Vec2 cone[] = {{22, 50}, {40, 50}, {62, 30}, {62, 98}, {40, 78}, {22, 78}};
                float d = sdf::polygon(p, cone) - 3;
                if (on) {
                    d = sdf::unite(d, sdf::arc(p, {60, 64}, 20, -0.8f, 0.8f, 5));
                    d = sdf::unite(d, sdf::arc(p, {60, 64}, 36, -0.85f, 0.85f, 5));
                } else {
                    // The cross takes the place of the sound waves beside the same cone.
                    d = sdf::unite(d, sdf::segment(p, {78, 48}, {106, 80}, 6));
                    d = sdf::unite(d, sdf::segment(p, {106, 48}, {78, 80}, 6));
                }
                return d;
            };
        }
        case Icon::Close:
            return [](Vec2 p) {
                return sdf::unite(sdf::segment(p, {36, 36}, {92, 92}, 10),
                                  sdf::segment(p, {92, 36}, {36, 92}, 10));
            };
        case Icon::ArrowLeft:
            return [](Vec2 p) {
                return sdf::unite(sdf::segment(p, {76, 28}, {42, 64}, 10),
                                  sdf::segment(p, {42, 64}, {76, 100}, 10));
            };
        case Icon::ArrowRight:
            return [](Vec2 p) {
                return sdf::unite(sdf::segment(p, {52, 28}, {86, 64}, 10),
                                  sdf::segment(p, {86, 64}, {52, 100}, 10));
            };
        case Icon::Play:
            return [](Vec2 p) {
                const Vec2 tri[] = {{44, 28}, {98, 64}, {44, 100}};
                return sdf::polygon(p, tri) - 6;
            };
        case Icon::Hint:
            return [](Vec2 p) {
                // A light bulb: globe, neck and base.
                float d = sdf::circle(p, {64, 52}, 28);
                const Vec2 neck[] = {{46, 66}, {82, 66}, {76, 88}, {52, 88}};
                d = sdf::unite(d, sdf::polygon(p, neck));
                d = sdf::unite(d, sdf::box(p, {64, 97}, {12, 5}, 3));
                // Cuts a glint into the upper left of the globe, from -162 to -99 degrees. It is a
                // hole, so the button shows through it.
                return sdf::subtract(d, sdf::arc(p, {64, 52}, 17, -pi * 0.9f, -pi * 0.55f, 3.5f));
            };
    }
    // A value outside the enum gets a shape that is far away everywhere, so nothing is drawn.
    return [](Vec2) { return 1e9f; };
}

}  // namespace

Image IconArt::icon(Icon icon, int size) {
    Image image(size, size);
    const float u = static_cast<float>(size) / 128.0f;
    const Shape shape = glyph(icon);
    // The point is divided to reach the canvas, and the result is multiplied to become pixels
    // again. At size 256, u is 2 and a canvas distance of 3 means 6 px; without the second step,
    // edge softness would change with the size.
    auto scaled = [&](Vec2 p) { return shape(p / u) * u; };
    fillShape(
        image,
        [&](Vec2 p) {
            return scaled(p - Vec2{0, 3 * u}) - 1 * u;
        },
        Rgba{0, 0, 0, 0.4f}, 6 * u);
    fillShape(image, scaled, [&](Vec2 p) {
        return verticalGradient(p, 20 * u, 108 * u, Rgba{1, 1, 1, 1}, Rgba::hex(0xE3E9F2));
    });
    return image;
}

}  // namespace assetgen
