/*
 * Checks how a scene becomes a list of draw commands in screen pixels. Renderers and particle
 * effects are placed in a world, the frame builder goes over them through the camera, and the
 * tests compare the resulting order, rectangles, rotations and flips. The scale is chosen so that
 * expected pixels can be worked out by hand from world units. A last test drives the same drawing
 * through the headless backend, which keeps the frame drawn by its latest step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessBackend.h"
#include "platform/media/DrawList.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/view/Camera.h"
#include "platform/view/FrameDrawing.h"
#include "platform/view/ImageRenderer.h"
#include "platform/view/ParticleEffect.h"

using namespace platform;

namespace {

// The path is carried into the draw commands, which lets the tests tell pictures apart by name.
PictureRef pictureOf(const std::string& path, int width, int height) {
    return std::make_shared<const Picture>(Picture{path, path + ".png", width, height});
}

// A square screen of 1000 pixels and a camera 10 units high at the origin: one world unit
// is 100 pixels and the world origin is the screen's centre.
class DrawFrameTest : public ::testing::Test {
protected:
    DrawFrameTest() {
        world.screen() = ScreenSize{1000, 1000};
        SceneObject* cam = SceneObject::create("Main Camera");
        cam->transform().setPosition({0, 0, -10});
        camera = cam->addComponent<Camera>();
        camera->setOrthographicSize(5);
    }

    // Sets the world position even when a parent is given, so a test wanting a local offset sets
    // it afterwards. The order of calls matters as well, because equal drawing orders are resolved
    // by when the renderer was created.
    ImageRenderer* renderer(const std::string& name, Vec3 at = {}, int order = 0,
                            SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::create(name, parent);
        o->transform().setPosition(at);
        auto* r = o->addComponent<ImageRenderer>();
        r->setPicture(pictureOf(name, 200, 100));
        r->setDrawingOrder(order);
        return r;
    }

    // Rebuilds the one shared list on each call. References into an earlier result should not be
    // used after another draw.
    const DrawList& draw() {
        FrameDrawing::build(world, list);
        return list;
    }

    std::vector<std::string> drawnPaths() {
        std::vector<std::string> out;
        // A command without a picture is a plain particle box and is listed as "box".
        for (const DrawCommand& c : draw().commands())
            out.push_back(c.picture ? c.picture->path : "box");
        return out;
    }

    World world;
    Camera* camera = nullptr;
    DrawList list;
};

// A rectangle's x and y are its lower left corner, with y growing upwards, as the expected values
// in the tests show. The tolerance is a hundredth of a pixel.
void expectRect(const ScreenRect& r, ScreenRect e) {
    EXPECT_NEAR(r.x, e.x, 1e-2f);
    EXPECT_NEAR(r.y, e.y, 1e-2f);
    EXPECT_NEAR(r.width, e.width, 1e-2f);
    EXPECT_NEAR(r.height, e.height, 1e-2f);
}

TEST_F(DrawFrameTest, RenderersAreDrawnByDrawingOrderAndTiesInCreationOrder) {
    // Scene order (o1 before o2) differs from creation order (o2's renderer first).
    SceneObject* o1 = SceneObject::create("o1");
    SceneObject* o2 = SceneObject::create("o2");
    auto* second = o2->addComponent<ImageRenderer>();
    second->setPicture(pictureOf("tieA", 10, 10));
    auto* first = o1->addComponent<ImageRenderer>();
    first->setPicture(pictureOf("tieB", 10, 10));
    renderer("front", {}, 2);
    renderer("back", {}, -1);
    renderer("tieC", {}, 0);

    // tieA comes before tieB although its object was created later: what counts is when the
    // renderer was added.
    EXPECT_EQ(drawnPaths(), (std::vector<std::string>{"back", "tieA", "tieB", "tieC", "front"}));

    // A moving piece goes above its neighbours while its order is raised, and back after.
    second->setDrawingOrder(5);
    EXPECT_EQ(drawnPaths(), (std::vector<std::string>{"back", "tieB", "tieC", "front", "tieA"}));
    second->setDrawingOrder(0);
    // Returning to order 0 restores the old place among the ties. Changing the order does not
    // count as being created anew.
    EXPECT_EQ(drawnPaths().at(1), "tieA");
}

TEST_F(DrawFrameTest, RendererRectFollowsItsObjectsWorldTransformThroughTheCamera) {
    // The picture is 200 x 100 pixels: 2 x 1 world units, 200 x 100 screen pixels.
    struct Case {
        const char* what;
        Vec3 position;
        float turn;
        Vec3 scale;
        bool flipX;
        bool flipY;
        ScreenRect dest;
        float rotation;
        bool drawnFlipX;
        bool drawnFlipY;
    };
    // For "moved", the centre is at 500 + 100 and 500 + 200 pixels, and taking off half of 200 x
    // 100 gives 500, 650. A turn leaves the rectangle unturned and is reported separately, with
    // 330 degrees given as -30. A negative x scale becomes a horizontal flip, which a flip set on
    // the renderer cancels. A negative y scale becomes a half turn plus a horizontal flip, which
    // together mirror the picture vertically.
    const Case cases[] = {
        {"at the origin",
         {0, 0, 0},
         0,
         {1, 1, 1},
         false,
         false,
         {400, 450, 200, 100},
         0,
         false,
         false},
        {"moved", {1, 2, 5}, 0, {1, 1, 1}, false, false, {500, 650, 200, 100}, 0, false, false},
        {"scaled", {0, 0, 0}, 0, {2, 0.5f, 1}, false, false, {300, 475, 400, 50}, 0, false, false},
        {"turned", {0, 0, 0}, 90, {1, 1, 1}, false, false, {400, 450, 200, 100}, 90, false, false},
        {"turned back",
         {0, 0, 0},
         330,
         {1, 1, 1},
         false,
         false,
         {400, 450, 200, 100},
         -30,
         false,
         false},
        {"flipped", {0, 0, 0}, 0, {1, 1, 1}, true, true, {400, 450, 200, 100}, 0, true, true},
        {"mirrored", {0, 0, 0}, 0, {-1, 1, 1}, false, false, {400, 450, 200, 100}, 0, true, false},
        {"mirrored and flipped",
         {0, 0, 0},
         0,
         {-1, 1, 1},
         true,
         false,
         {400, 450, 200, 100},
         0,
         false,
         false},
        {"upside down",
         {0, 0, 0},
         0,
         {1, -1, 1},
         false,
         false,
         {400, 450, 200, 100},
         180,
         true,
         false},
    };
    ImageRenderer* r = renderer("piece");
    r->setColour({1, 0.5f, 0.25f, 0.75f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One renderer serves all the cases, so each case has to set position, turn, scale and
        // both flips, or values from the case before would leak in.
        Transform& t = r->transform();
        t.setPosition(c.position);
        t.setLocalEulerAngles({0, 0, c.turn});
        t.setLocalScale(c.scale);
        r->setFlipX(c.flipX);
        r->setFlipY(c.flipY);
        const auto& cmds = draw().commands();
        // ASSERT, because the checks below index the first command.
        ASSERT_EQ(cmds.size(), 1u);
        expectRect(cmds[0].dest, c.dest);
        EXPECT_NEAR(cmds[0].rotation, c.rotation, 1e-3f);
        EXPECT_EQ(cmds[0].flipX, c.drawnFlipX);
        EXPECT_EQ(cmds[0].flipY, c.drawnFlipY);
        EXPECT_EQ(cmds[0].kind, DrawCommand::Kind::Picture);
        EXPECT_EQ(cmds[0].colour, (Colour{1, 0.5f, 0.25f, 0.75f}));
    }
}

TEST_F(DrawFrameTest, ParentsCameraAndDrawingSizeAllShapeTheRect) {
    // A piece one unit right of a board turned a quarter turn and scaled by 2.
    SceneObject* board = SceneObject::create("Board");
    board->transform().setLocalEulerAngles({0, 0, 90});
    board->transform().setLocalScale({2, 2, 1});
    ImageRenderer* piece = renderer("piece", {}, 0, board);
    piece->transform().setLocalPosition({1, 0, 0});
    piece->setDrawingSize({0.5f, 0.5f});
    const auto& cmds = draw().commands();
    ASSERT_EQ(cmds.size(), 1u);
    // The local offset of 1 is scaled to 2 and turned from +x to +y, so the centre is at (0, 2),
    // or pixel (500, 700). The size 0.5 * 2 is one unit, 100 pixels, which puts the corner at 450,
    // 650.
    expectRect(cmds[0].dest, {450, 650, 100, 100});
    EXPECT_NEAR(cmds[0].rotation, 90, 1e-3f);

    // Back to the picture's own size.
    piece->useNaturalSize();
    // The natural 2 x 1 units doubled are 400 x 200 pixels around the same centre: 500 - 200 = 300
    // and 700 - 100 = 600.
    expectRect(draw().commands().at(0).dest, {300, 600, 400, 200});

    // The camera moved and rolled: the board's picture turns the other way on screen.
    camera->transform().setPosition({0, 2, -10});
    camera->transform().setLocalEulerAngles({0, 0, 90});
    const DrawCommand& c = draw().commands().at(0);
    // The camera now sits on the piece, so the centre is the middle of the screen, and its 90
    // degree roll cancels the board's 90.
    expectRect(c.dest, {300, 400, 400, 200});
    EXPECT_NEAR(c.rotation, 0, 1e-3f);
}

TEST_F(DrawFrameTest, OnlyActiveEnabledRenderersWithAPictureAreDrawn) {
    renderer("shown");
    renderer("inactive")->object().setActive(false);
    renderer("disabled")->setEnabled(false);
    renderer("empty")->setPicture(nullptr);
    SceneObject* hidden = SceneObject::create("HiddenParent");
    // The child stays active itself; only its parent is switched off, which must be enough to hide
    // it.
    renderer("child of inactive", {}, 0, hidden);
    hidden->setActive(false);

    EXPECT_EQ(drawnPaths(), std::vector<std::string>{"shown"});

    // Without a camera the scene shows nothing.
    camera->setEnabled(false);
    // The renderer "shown" is still active and enabled here, so the empty list comes from the
    // missing camera alone.
    EXPECT_TRUE(draw().commands().empty());
}

TEST_F(DrawFrameTest, PicturesWhollyOffScreenAreLeftOut) {
    // The view spans -5 ... 5 both ways; the picture is 2 x 1 units.
    renderer("parked", {99, 99, 0});
    renderer("just in", {5.9f, 0, 0});   // left edge at 4.9
    renderer("just out", {6.1f, 0, 0});  // left edge at 5.1
    renderer("below", {0, -5.6f, 0});    // top edge at -5.1
    // Lying flat it would miss the top edge; stood up by a quarter turn it reaches in.
    renderer("stood up", {0, 5.8f, 0})->transform().setLocalEulerAngles({0, 0, 90});
    // The last one is centred at 5.8. Lying flat its lower edge would be at 5.8 - 0.5 = 5.3,
    // outside the view; turned, it is at 5.8 - 1 = 4.8, inside.
    EXPECT_EQ(drawnPaths(), (std::vector<std::string>{"just in", "stood up"}));

    // Zero-sized pictures take no room at all.
    renderer("squashed")->transform().setLocalScale({0, 1, 1});
    // The squashed picture has its centre in the middle of the view, so it is left out for its
    // zero width and not for its place.
    EXPECT_EQ(drawnPaths().size(), 2u);
}

TEST_F(DrawFrameTest, ParticlesAreDrawnAtTheirEffectsDrawingOrder) {
    renderer("under", {}, 0);
    SceneObject* o = SceneObject::create("Confetti");
    auto* confetti = o->addComponent<ParticleEffect>();
    confetti->setDrawingOrder(1);
    // With no speed and no further emission, and with no frame stepped, the three particles stay
    // at the effect's origin, which makes their rectangles predictable.
    confetti->setSpeed({0, 0});
    confetti->setSize({0.5f, 0.5f});
    confetti->setBurstCount(3);
    confetti->setEmissionRate(0);
    renderer("over", {}, 2);
    // An effect that has not been played holds no particles and adds no commands.
    EXPECT_EQ(drawnPaths(), (std::vector<std::string>{"under", "over"}));

    confetti->play();
    EXPECT_EQ(drawnPaths(), (std::vector<std::string>{"under", "box", "box", "box", "over"}));
    const DrawCommand& box = draw().commands().at(1);
    EXPECT_EQ(box.kind, DrawCommand::Kind::Box);
    // 0.5 units are 50 pixels, centred on 500, so the corner is at 475.
    expectRect(box.dest, {475, 475, 50, 50});

    // With a picture, particles keep its shape: width from the size, height to match.
    confetti->setPicture(pictureOf("UI/Confetti", 24, 40));
    const DrawCommand& piece = draw().commands().at(1);
    EXPECT_EQ(piece.kind, DrawCommand::Kind::Picture);
    EXPECT_EQ(piece.picture->path, "UI/Confetti");
    // The height follows the picture's 24 to 40 shape: 50 * 40 / 24 = 83.3 pixels, so the lower
    // edge is at 500 - 41.7 = 458.3.
    expectRect(piece.dest, {475, 500 - 50 * 40 / 24.0f / 2, 50, 50 * 40 / 24.0f});
}

TEST(DrawFrameBackend, TheHeadlessBackendKeepsEachSteppedFrame) {
    HeadlessBackend backend;
    backend.setScreenSize(1000, 1000);
    SceneObject::create("Camera")->addComponent<Camera>();
    SceneObject* piece = SceneObject::create("Piece");
    piece->addComponent<ImageRenderer>()->setPicture(pictureOf("skin/piece/0", 100, 100));
    // Before the first step there is no drawn frame, and the list is empty.
    EXPECT_TRUE(backend.lastFrame().commands().empty());

    backend.step();
    ASSERT_EQ(backend.lastFrame().commands().size(), 1u);
    EXPECT_EQ(backend.lastFrame().commands()[0].picture->path, "skin/piece/0");

    // Parked off the board, it leaves the next frame.
    piece->transform().setPosition({99, 99, 0});
    // Moving the object does not touch the kept frame; the piece leaves it with the next step.
    EXPECT_EQ(backend.lastFrame().commands().size(), 1u);
    backend.step();
    EXPECT_TRUE(backend.lastFrame().commands().empty());
    piece->transform().setPosition({0, 0, 0});
    // redraw() shows the piece moved back without the test stepping another frame.
    EXPECT_EQ(backend.redraw().commands().size(), 1u);
}

}  // namespace
