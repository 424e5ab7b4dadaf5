/*
 * Builds the opening screen in code and registers it under its scene name, so that the director
 * can call the builder. A single canvas holds the background, title, board picture, progress bar,
 * loading text and a black cover, created from back to front because later objects are drawn over
 * earlier ones. The builder only sets the starting state; the cover, the bar's fill and the text
 * are then handed to the SplashManager on the same canvas.
 */
#include "scenes/SplashScene.h"

#include <string>

#include "base/Translation.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "scenes/SceneLayout.h"
#include "shell/SplashManager.h"

using namespace platform;
using checkers::trMark;
using SceneLayout::element;
using SceneLayout::image;
using SceneLayout::label;
using SceneLayout::stretched;

namespace {

constexpr Colour kTitle{0.98f, 0.95f, 0.86f, 1};
constexpr Colour kShadow{0.05f, 0.03f, 0.02f, 0.6f};

// The board with a few pieces standing on it, as on the cover of a box.
void buildBoardArt(World& world, SceneObject* canvas) {
    // The board spans 160 to 920 across and 620 to 1380 up, which keeps it clear of the title
    // (from 1490) and the progress bar (up to 408).
    constexpr Vec2 centre{540, 1000};
    constexpr float side = 760;
    image(world, element("Board Shadow", canvas, {centre.x + 18, centre.y - 18}, {side, side}),
          nullptr, kShadow);
    SceneObject* board = element("Board", canvas, centre, {side, side});
    image(world, board, "skin/board/0");

    // The board picture is 8 x 8 squares, dark where column + row is even.
    const float square = side / 8;
    // Gives a square's middle, measured from the board's lower-left corner. Squares are 760 / 8 =
    // 95 wide, so column 6, row 6 lies at 6.5 * 95 = 617.5 both ways.
    auto onSquare = [&](int col, int row) {
        return Vec2{square * (static_cast<float>(col) + 0.5f),
                    square * (static_cast<float>(row) + 0.5f)};
    };
    const float piece = square * 0.86f;
    struct Placed {
        int col, row;
        const char* picture;
    };
    // Column plus row must be even in each entry to land on a dark square. Leave (6, 6) free, as
    // the king is placed there separately.
    static constexpr Placed kPieces[] = {
        {0, 0, "skin/piece/0"}, {2, 0, "skin/piece/0"}, {4, 0, "skin/piece/0"},
        {6, 0, "skin/piece/0"}, {1, 1, "skin/piece/0"}, {5, 1, "skin/piece/0"},
        {3, 3, "skin/piece/0"}, {4, 4, "skin/piece/1"}, {0, 6, "skin/piece/1"},
        {2, 6, "skin/piece/1"}, {1, 7, "skin/piece/1"}, {3, 7, "skin/piece/1"},
        {5, 7, "skin/piece/1"}, {7, 7, "skin/piece/1"},
    };
    for (const Placed& p : kPieces)
        image(world, element("Piece", board, onSquare(p.col, p.row), {piece, piece}), p.picture);
    // A crowned piece about to make the winning jump.
    SceneObject* king = element("King", board, onSquare(6, 6), {piece, piece});
    image(world, king, "skin/piece/0");
    // Child of the king, so half a piece each way is the king's own middle.
    image(world, element("Crown", king, {piece / 2, piece / 2}, {piece * 0.6f, piece * 0.6f}),
          "skin/crown");
}

}  // namespace

void SplashScene::registerScene(SceneDirector& scenes) {
    scenes.registerScene(kSceneName, build);
}

void SplashScene::build(Scene& scene) {
    World& world = scene.world();
    SceneObject* canvas = SceneObject::createIn(scene, "Canvas");
    canvas->addComponent<Canvas>();

    image(world, stretched("Background", canvas), "skin/Backgrounds/0");

    SceneObject* title = element("Title", canvas, {540, 1600}, {1000, 220});
    // Offset 6 right and 6 down from the title's middle (500, 110), and created first so the
    // bright text covers it.
    label(element("Title Shadow", title, {506, 104}, {1000, 220}), trMark("Checkers"), 170,
          kShadow);
    label(stretched("Title Text", title), trMark("Checkers"), 170, kTitle);

    buildBoardArt(world, canvas);

    // The progress bar: a track and its fill, cut from the left as the load goes on.
    SceneObject* bar = element("Progress", canvas, {540, 380}, {760, 56});
    image(world, bar, "UI/Bar_Back");
    UiImage* fill = image(world, stretched("Progress Fill", bar), "UI/Bar_Fill");
    fill->setFillMethod(FillMethod::Horizontal);
    fill->setFillAmount(0);

    SceneObject* textObject = element("Loading Text", canvas, {540, 280}, {760, 90});
    textObject->addComponent<FadeGroup>();
    UiLabel* text = label(textObject, trMark("Loading..."), 58, kTitle);

    // The cover goes last so it is drawn over everything else.
    UiImage* cover = image(world, stretched("Fade", canvas), nullptr, {0, 0, 0, 1});

    auto* splash = canvas->addComponent<SplashManager>();
    splash->Fade = cover;
    splash->Fill = fill;
    splash->LoadingTxt = text;
}
