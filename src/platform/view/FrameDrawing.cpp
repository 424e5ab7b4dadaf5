#include "platform/view/FrameDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/media/DrawList.h"
#include "platform/objects/Transform.h"
#include "platform/objects/World.h"
#include "platform/ui/UiDrawing.h"
#include "platform/view/Camera.h"
#include "platform/view/ImageRenderer.h"
#include "platform/view/ParticleEffect.h"

namespace platform {

namespace {

constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;

// A picture-shaped quad of the scene, as the camera sees it.
struct Placement {
    CameraView view;
    float pixelsPerUnit;
    float screenWidth;
    float screenHeight;

    // Fills in where `out` goes on screen for a quad centred on `centre` whose edges run
    // along the world vectors `axisX` x size.x and `axisY` x size.y. A quad the camera sees
    // mirrored gets flipX toggled. False when it is empty or wholly off screen.
    bool place(Vec3 centre, Vec3 axisX, Vec3 axisY, Vec2 size, DrawCommand& out) const {
        const Vec3& right = view.right;
        const Vec3& up = view.up;
        Vec2 px{Vec3::dot(axisX, right), Vec3::dot(axisX, up)};
        const Vec2 py{Vec3::dot(axisY, right), Vec3::dot(axisY, up)};
        if (px.x * py.y - px.y * py.x < 0) {
            // Mirrored: read it as flipped left to right, then turned.
            px = px * -1;
            out.flipX = !out.flipX;
        }
        const float lx = std::hypot(px.x, px.y);
        const float ly = std::hypot(py.x, py.y);
        const float width = std::abs(size.x) * lx * pixelsPerUnit;
        const float height = std::abs(size.y) * ly * pixelsPerUnit;
        if (!(width > 0) || !(height > 0)) return false;
        const float angle = lx > 0 ? std::atan2(px.y, px.x) : 0.0f;

        const Vec3 c = view.worldToScreen(centre);
        // The turned rectangle's bounding box decides whether any of it shows.
        const float cs = std::abs(std::cos(angle));
        const float sn = std::abs(std::sin(angle));
        const float hx = (cs * width + sn * height) * 0.5f;
        const float hy = (sn * width + cs * height) * 0.5f;
        if (c.x + hx <= 0 || c.x - hx >= screenWidth || c.y + hy <= 0 || c.y - hy >= screenHeight)
            return false;

        out.dest = ScreenRect{c.x - width * 0.5f, c.y - height * 0.5f, width, height};
        float degrees = angle * kDegreesPerRadian;
        // (-180, 180], and no negative zero: a half turn reads 180 however it was reached.
        if (degrees <= -180) degrees += 360;
        if (std::abs(degrees) < 1e-4f) degrees = 0;
        out.rotation = degrees;
        return true;
    }
};

void drawRenderer(const Placement& at, const ImageRenderer& r, DrawList& out) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Picture;
    c.picture = r.picture();
    c.colour = r.colour();
    c.flipX = r.flipX();
    c.flipY = r.flipY();
    const Mat4 m = r.transform().localToWorld();
    if (at.place(m.point({0, 0, 0}), m.vector({1, 0, 0}), m.vector({0, 1, 0}), r.drawingSize(), c))
        out.add(std::move(c));
}

void drawParticles(const Placement& at, const ParticleEffect& e, DrawList& out) {
    const PictureRef& picture = e.picture();
    // Particles keep the picture's shape; the size sets their width.
    const float shape = picture && picture->width > 0 ? static_cast<float>(picture->height) /
                                                            static_cast<float>(picture->width)
                                                      : 1.0f;
    for (const ParticleEffect::Particle& p : e.particles()) {
        DrawCommand c;
        c.kind = picture ? DrawCommand::Kind::Picture : DrawCommand::Kind::Box;
        c.picture = picture;
        c.colour = e.drawnColour(p);
        if (!(c.colour.a > 0)) continue;
        const float a = p.rotation / kDegreesPerRadian;
        const Vec3 ax{std::cos(a), std::sin(a)};
        const Vec3 ay{-std::sin(a), std::cos(a)};
        if (at.place(p.position, ax, ay, {p.size, p.size * shape}, c)) out.add(std::move(c));
    }
}

}  // namespace

void FrameDrawing::build(World& world, DrawList& out) {
    out.clear();
    appendScene(world, out);
    drawUi(world, out);
}

void FrameDrawing::appendScene(World& world, DrawList& out) {
    const Camera* camera = Camera::main(world);
    if (camera == nullptr) return;
    // The camera stands still while the frame is drawn: its view is taken once.
    const Placement at{camera->view(), camera->pixelsPerUnit(),
                       static_cast<float>(world.screen().width),
                       static_cast<float>(world.screen().height)};

    struct Entry {
        int order;
        std::uint64_t creation;
        const ImageRenderer* renderer;
        const ParticleEffect* effect;
    };
    std::vector<Entry> entries;
    for (const ImageRenderer* r : world.findComponents<ImageRenderer>()) {
        if (r->picture()) entries.push_back({r->drawingOrder(), r->creationIndex(), r, nullptr});
    }
    for (const ParticleEffect* e : world.findComponents<ParticleEffect>()) {
        if (!e->particles().empty())
            entries.push_back({e->drawingOrder(), e->creationIndex(), nullptr, e});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.order != b.order ? a.order < b.order : a.creation < b.creation;
    });
    for (const Entry& e : entries) {
        if (e.renderer != nullptr) {
            drawRenderer(at, *e.renderer, out);
        } else {
            drawParticles(at, *e.effect, out);
        }
    }
}

}  // namespace platform
