/*
 * Draws each picture by stacking filled shapes from back to front, so the order of the fillShape
 * calls decides what stays visible. A shape is a lambda that gives the signed distance of a point,
 * negative inside: subtracting from the distance grows the shape, adding shrinks it, and sampling
 * at a shifted point moves it. Y runs downwards. Several methods derive a unit u from the
 * picture's size, which keeps the proportions at any resolution. The two buttons share the raised
 * helper, while the others build their layers themselves.
 */
#include "assetgen/UiArt.h"

#include <cmath>

#include "assetgen/Geometry.h"
#include "assetgen/Paint.h"

namespace assetgen {

namespace {

// The shared look of raised controls: a drop shadow, a darker base giving thickness, a
// gradient face, a gloss band on its upper half and a fine outline.
template <class Shape>
void raised(Image& image, Shape shape, Rgba face, float top, float bottom, float depth,
            float glossInset) {
    // The top and bottom arguments must be the vertical extent of the face, with bottom the
    // greater, because the gradients divide by their difference. The shadow falls 1.6 depths and
    // the base 1 depth, so the caller has to leave room for both below the face.
    fillShape(
        image,
        [&](Vec2 p) {
            return shape(p - Vec2{0, depth * 1.6f});
        },
        Rgba{0, 0, 0, 0.35f}, depth * 2.0f);
    fillShape(
        image,
        [&](Vec2 p) {
            return shape(p - Vec2{0, depth});
        },
        darken(face, 0.38f));
    fillShape(image, shape, [&](Vec2 p) {
        // The plain face colour is reached at mid-height: t = 0.25 gives the half-way mix of the
        // lightened colour and face, and t = 1 the darkened one.
        const float t = clamp01((p.y - top) / (bottom - top));
        return t < 0.5f ? mix(lighten(face, 0.22f), face, t * 2)
                        : mix(face, darken(face, 0.12f), (t - 0.5f) * 2);
    });
    const float middle = (top + bottom) / 2;
    // Adding glossInset shrinks the shape, which leaves a margin of face colour around the gloss;
    // the second term cuts it off at the middle line.
    fillShape(
        image, [&](Vec2 p) { return sdf::intersect(shape(p) + glossInset, p.y - middle); },
        [&](Vec2 p) {
            // Opacity falls from 0.38 at the top to 0.06 at the middle, so the band ends in a
            // faint step instead of fading out.
            return Rgba{1, 1, 1, 0.32f * (1 - clamp01((p.y - top) / (middle - top))) + 0.06f};
        });
    fillShape(
        image, [&](Vec2 p) { return sdf::ring(shape(p), 1.0f); },
        darken(face, 0.5f).withAlpha(0.7f));
}

}  // namespace

Image UiArt::stageBox(bool unlocked, int width, int height) {
    Image image(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The margins scale with the width alone; the height only stretches the card. At 280 wide u is
    // 1, which leaves 12 pixels above and beside the card and 24 below it. The base, moved down by
    // 8, then ends 16 from the bottom edge, and the shadow, moved by 12, ends 12 from it before
    // softening.
    const float u = w / 280.0f;
    const Vec2 c{w / 2, h / 2 - 6 * u};
    const Vec2 half{w / 2 - 12 * u, h / 2 - 18 * u};
    const float radius = 34 * u;
    auto card = [&](Vec2 p) { return sdf::box(p, c, half, radius); };
    const Rgba top = unlocked ? Rgba::hex(0xFFFFFF) : Rgba::hex(0x8C9DB6);
    const Rgba bottom = unlocked ? Rgba::hex(0xD6F0F3) : Rgba::hex(0x5B6B86);
    const Rgba base = unlocked ? Rgba::hex(0x8CCBD3) : Rgba::hex(0x3E4A5E);

    fillShape(
        image,
        [&](Vec2 p) {
            return card(p - Vec2{0, 12 * u});
        },
        Rgba{0, 0, 0, 0.3f}, 16 * u);
    fillShape(
        image,
        [&](Vec2 p) {
            return card(p - Vec2{0, 8 * u});
        },
        base);
    fillShape(image, card,
              [&](Vec2 p) { return verticalGradient(p, c.y - half.y, c.y + half.y, top, bottom); });
    // A gloss on the upper third and a thin inner line that reads as a bevelled edge.
    const float glossTop = c.y - half.y;
    // This lies 0.7 of half.y below the card's top, which is 35% of its full height.
    const float glossBottom = c.y - half.y * 0.3f;
    fillShape(
        image, [&](Vec2 p) { return sdf::intersect(card(p) + 8 * u, p.y - glossBottom); },
        [&](Vec2 p) {
            const float t = clamp01((p.y - glossTop) / (glossBottom - glossTop));
            // A quarter of the opacity is left at the lower end: 0.55 falls to about 0.14 on an
            // unlocked card, 0.2 to 0.05 on a locked one.
            return Rgba{1, 1, 1, (unlocked ? 0.55f : 0.2f) * (1 - 0.75f * t)};
        });
    fillShape(
        image,
        [&](Vec2 p) {
            // Half size and radius shrink by the same 7u, so the line's corners stay concentric
            // with the card's.
            return sdf::ring(sdf::box(p, c, half - Vec2{7 * u, 7 * u}, radius - 7 * u), 1.2f * u);
        },
        Rgba{1, 1, 1, unlocked ? 0.9f : 0.28f});
    fillShape(
        image, [&](Vec2 p) { return sdf::ring(card(p), 1.0f); },
        darken(base, 0.3f).withAlpha(0.6f));

    if (!unlocked) {
        // A small padlock in the top-right corner, clear of the number and the stars.
        const Vec2 lock = c + Vec2{half.x - 40 * u, -half.y + 42 * u};
        const Rgba ink = Rgba{1, 1, 1, 0.85f};
        fillShape(
            image,
            [&](Vec2 p) {
                // The shackle's bow. The subtracted half-plane starts half a pixel above the arc's
                // centre line and covers everything below, so only the upper half of the arc
                // remains and the straight legs continue from there.
                return sdf::subtract(sdf::arc(p, lock - Vec2{0, 8 * u}, 10 * u, -pi, 0, 3.2f * u),
                                     -(p.y - (lock.y - 8 * u)) - 0.5f);
            },
            ink);
        fillShape(
            image,
            [&](Vec2 p) {
                // Each leg ends 2u above lock, while the body's top is 5u above it. The 3u overlap
                // keeps a gap from opening between them.
                return sdf::segment(p, lock + Vec2{-10 * u, -8 * u}, lock + Vec2{-10 * u, -2 * u},
                                    3.2f * u);
            },
            ink);
        fillShape(
            image,
            [&](Vec2 p) {
                return sdf::segment(p, lock + Vec2{10 * u, -8 * u}, lock + Vec2{10 * u, -2 * u},
                                    3.2f * u);
            },
            ink);
        fillShape(
            image,
            [&](Vec2 p) {
                // The keyhole is cut out of the body rather than painted on it, so the card's own
                // colour shows through.
                return sdf::subtract(
                    sdf::box(p, lock + Vec2{0, 8 * u}, Vec2{16 * u, 13 * u}, 4 * u),
                    sdf::circle(p, lock + Vec2{0, 7 * u}, 3.5f * u));
            },
            ink);
    }
    return image;
}

Image UiArt::star(bool filled, int size) {
    Image image(size, size);
    const float u = static_cast<float>(size) / 96.0f;
    const Vec2 c{48 * u, 50 * u};
    const auto corners = starPoints(c, 40 * u, 17 * u, 5);
    // Subtracting 3u moves the edge outwards and rounds the points: the tips reach 43u from c
    // instead of 40u.
    auto shape = [&](Vec2 p) { return sdf::polygon(p, corners) - 3 * u; };
    if (filled) {
        fillShape(
            image,
            [&](Vec2 p) {
                return shape(p - Vec2{0, 3 * u}) - 2 * u;
            },
            Rgba{0, 0, 0, 0.35f}, 6 * u);
        // Lies under the face and is 3u larger, so only a brown rim of it stays visible.
        fillShape(
            image, [&](Vec2 p) { return shape(p) - 3 * u; }, Rgba::hex(0xA8560A));
        fillShape(image, shape, [&](Vec2 p) {
            return verticalGradient(p, c.y - 40 * u, c.y + 36 * u, Rgba::hex(0xFFF48A),
                                    Rgba::hex(0xFFA418));
        });
        fillShape(
            image,
            [&](Vec2 p) {
                // Adding 3u cancels the rounding, which confines the highlight to the original
                // polygon; the tilted ellipse then limits it to the upper left.
                return sdf::intersect(shape(p) + 3 * u, sdf::ellipse(p, c - Vec2{9 * u, 14 * u},
                                                                     Vec2{22 * u, 13 * u}, -0.6f));
            },
            Rgba{1, 1, 1, 0.5f}, 4 * u);
    } else {
        // This pale shape fills the whole star, not just the rim. The body drawn over it is 0.7
        // opaque, so it looks lighter than its own two colours.
        fillShape(
            image, [&](Vec2 p) { return shape(p) - 3 * u; }, Rgba{1, 1, 1, 0.6f});
        fillShape(image, shape, [&](Vec2 p) {
            return verticalGradient(p, c.y - 40 * u, c.y + 36 * u, Rgba::hex(0x3A4560, 0.7f),
                                    Rgba::hex(0x262D40, 0.7f));
        });
    }
    return image;
}

Image UiArt::dot(bool current, int size) {
    Image image(size, size);
    const float u = static_cast<float>(size) / 32.0f;
    const Vec2 c{16 * u, 16 * u};
    if (current) {
        fillShape(
            image, [&](Vec2 p) { return sdf::circle(p, c, 14 * u); }, Rgba::hex(0xFFC928, 0.35f),
            4 * u);
        // On the 32-pixel grid this disc of radius 12 is covered by the face of radius 10.5,
        // leaving a 1.5-pixel rim.
        fillShape(
            image, [&](Vec2 p) { return sdf::circle(p, c, 12 * u); }, Rgba::hex(0xA86A06));
        fillShape(
            image, [&](Vec2 p) { return sdf::circle(p, c, 10.5f * u); },
            [&](Vec2 p) {
                return verticalGradient(p, c.y - 10 * u, c.y + 10 * u, Rgba::hex(0xFFF08A),
                                        Rgba::hex(0xFFB21E));
            });
        fillShape(
            image,
            [&](Vec2 p) {
                return sdf::circle(p, c - Vec2{3 * u, 3.5f * u}, 3 * u);
            },
            Rgba{1, 1, 1, 0.7f}, 2 * u);
    } else {
        fillShape(
            image, [&](Vec2 p) { return sdf::circle(p, c, 11 * u); }, Rgba{0, 0, 0, 0.25f});
        // The low opacity lets the page behind show through, and the brighter ring on top carries
        // the outline.
        fillShape(
            image, [&](Vec2 p) { return sdf::circle(p, c, 9.5f * u); }, Rgba{1, 1, 1, 0.35f});
        fillShape(
            image, [&](Vec2 p) { return sdf::ring(sdf::circle(p, c, 9 * u), 1.5f * u); },
            Rgba{1, 1, 1, 0.9f});
    }
    return image;
}

Image UiArt::button(Rgba colour, int width, int height) {
    Image image(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float depth = h * 0.06f;
    // Moving the centre up and trimming half.y makes room below for the layers of raised. At a
    // height of 100, depth is 6 and the face runs from 9.6 to 78.4; the base ends at 84.4 and the
    // shadow at 88, leaving 12 pixels, exactly the softness of two depths that raised gives it.
    const Vec2 c{w / 2, h / 2 - depth};
    const Vec2 half{w / 2 - depth * 1.5f, h / 2 - depth * 2.6f};
    // Taken from the height alone, so the corners keep their shape at any sufficient width. At
    // 0.85 of half.y a short straight stretch remains at each end.
    const float radius = half.y * 0.85f;
    raised(
        image, [&](Vec2 p) { return sdf::box(p, c, half, radius); }, colour, c.y - half.y,
        c.y + half.y, depth, depth * 0.9f);
    return image;
}

Image UiArt::roundButton(Rgba colour, int size) {
    Image image(size, size);
    const float s = static_cast<float>(size);
    const float depth = s * 0.045f;
    const Vec2 c{s / 2, s / 2 - depth};
    // Divides the height as button does: at a size of 100, depth is 4.5 and r is 38.3, so the face
    // runs from 7.2 to 83.8 and 16.2 pixels stay free for the base and shadow.
    const float r = s / 2 - depth * 2.6f;
    raised(
        image, [&](Vec2 p) { return sdf::circle(p, c, r); }, colour, c.y - r, c.y + r, depth,
        depth);
    return image;
}

Image UiArt::panel(bool dark, int size) {
    Image image(size, size);
    const float s = static_cast<float>(size);
    const float u = s / 320.0f;
    const Vec2 c{s / 2, s / 2 - 4 * u};
    // Together with the raised centre this leaves 14u above and at the sides but 22u below, where
    // the shadow drops by 6u.
    const Vec2 half{s / 2 - 14 * u, s / 2 - 18 * u};
    const float radius = 44 * u;
    auto shape = [&](Vec2 p) { return sdf::box(p, c, half, radius); };
    fillShape(
        image,
        [&](Vec2 p) {
            return shape(p - Vec2{0, 6 * u});
        },
        Rgba{0, 0, 0, 0.35f}, 18 * u);
    if (dark) {
        fillShape(image, shape, [&](Vec2 p) {
            return verticalGradient(p, c.y - half.y, c.y + half.y, Rgba::hex(0x2A3A5C, 0.94f),
                                    Rgba::hex(0x162036, 0.94f));
        });
        // The line sits 3u inside the edge, so it lies wholly on the dark body; the light panel's
        // outline follows the edge itself.
        fillShape(
            image, [&](Vec2 p) { return sdf::ring(shape(p) + 3 * u, 1.5f * u); },
            Rgba{1, 1, 1, 0.22f});
    } else {
        fillShape(image, shape, [&](Vec2 p) {
            return verticalGradient(p, c.y - half.y, c.y + half.y, Rgba::hex(0xFFFFFF),
                                    Rgba::hex(0xE6ECF4));
        });
        fillShape(
            image, [&](Vec2 p) { return sdf::ring(shape(p), 1.2f * u); },
            Rgba::hex(0x6A7890, 0.45f));
    }
    return image;
}

Image UiArt::bar(bool fill, int width, int height) {
    Image image(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const Vec2 c{w / 2, h / 2};
    // The margin is a fixed 2 pixels at any size, so both dimensions must exceed 4 for half to
    // stay positive. Track and fill use the same shape and therefore line up when one is laid over
    // the other.
    const Vec2 half{w / 2 - 2, h / 2 - 2};
    auto shape = [&](Vec2 p) { return sdf::box(p, c, half, half.y); };
    if (fill) {
        fillShape(image, shape, [&](Vec2 p) {
            return verticalGradient(p, 2, h - 2, Rgba::hex(0x9CF06A), Rgba::hex(0x3DAE2E));
        });
        // At a height of 40 the gloss is inset by 4.8 pixels and stops at y = 18, just above the
        // middle.
        fillShape(
            image, [&](Vec2 p) { return sdf::intersect(shape(p) + h * 0.12f, p.y - h * 0.45f); },
            Rgba{1, 1, 1, 0.35f});
    } else {
        fillShape(image, shape, [&](Vec2 p) {
            return verticalGradient(p, 2, h - 2, Rgba::hex(0x10182A, 0.75f),
                                    Rgba::hex(0x2A3550, 0.75f));
        });
        fillShape(
            image, [&](Vec2 p) { return sdf::ring(shape(p), 1.0f); }, Rgba{1, 1, 1, 0.35f});
    }
    return image;
}

Image UiArt::selectFrame(int size) {
    Image image(size, size);
    const float s = static_cast<float>(size);
    const float u = s / 200.0f;
    const Vec2 c{s / 2, s / 2};
    const Vec2 half{s / 2 - 14 * u, s / 2 - 14 * u};
    // The ring measures from the box's outline, so the middle stays uncovered and the item shows
    // through. Subtracting from this distance below widens the band both inwards and outwards, for
    // the glow and the dark edging.
    auto frame = [&](Vec2 p) { return sdf::ring(sdf::box(p, c, half, 26 * u), 5 * u); };
    fillShape(
        image, [&](Vec2 p) { return frame(p) - 4 * u; }, Rgba::hex(0xFFD23F, 0.4f), 10 * u);
    fillShape(
        image, [&](Vec2 p) { return frame(p) - 1.5f * u; }, Rgba::hex(0x7A4B00, 0.8f));
    fillShape(image, frame, [&](Vec2 p) {
        return verticalGradient(p, 0, s, Rgba::hex(0xFFF08A), Rgba::hex(0xFFB21E));
    });
    return image;
}

Image UiArt::white(int size) {
    Image image(size, size);
    // Shading each pixel without a shape avoids softened edges, so the picture is opaque right
    // into its corners.
    shadeAll(image, [](Vec2) { return Rgba{1, 1, 1, 1}; });
    return image;
}

Image UiArt::confetti(int width, int height) {
    Image image(width, height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const Vec2 c{w / 2, h / 2};
    fillShape(
        image,
        [&](Vec2 p) {
            return sdf::box(p, c, Vec2{w / 2 - 1, h / 2 - 1}, w * 0.12f);
        },
        [&](Vec2 p) {
            // A fold down the middle: one half catches the light, the other less.
            const float t = p.x < c.x ? 0.82f : 1.0f;
            // The shade goes into the colour, not the opacity, so a multiplying tint keeps the
            // fold: the left half comes out at 82% of the tint.
            return Rgba{t, t, t, 1};
        });
    return image;
}

}  // namespace assetgen
