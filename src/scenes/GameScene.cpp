#include "scenes/GameScene.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "base/Translation.h"
#include "board/CheckerBoard.h"
#include "persistence/GameInfo.h"
#include "persistence/PrefsKeys.h"
#include "platform/media/Resources.h"
#include "platform/objects/Component.h"
#include "platform/objects/Routine.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/view/Camera.h"
#include "platform/view/ImageRenderer.h"
#include "scenes/BoardTemplates.h"
#include "scenes/HelpPageLayout.h"
#include "scenes/SceneLayout.h"
#include "scenes/SessionTemplates.h"
#include "scenes/StagePlayLayout.h"
#include "screens/HelpPage.h"
#include "session/GameManager.h"
#include "session/GamePlayController.h"
#include "session/MoveCoach.h"
#include "session/ReasonToast.h"
#include "session/StagePlay.h"
#include "session/Turn.h"
#include "shell/GameController.h"
#include "ui_util/NoticeLine.h"

using namespace platform;
using checkers::trMark;
using SceneLayout::element;
using SceneLayout::image;
using SceneLayout::label;
using SceneLayout::stretched;

namespace {

constexpr Colour kWhite{1, 1, 1, 1};
constexpr Colour kSoftWhite{0.86f, 0.90f, 0.97f, 1};
constexpr Colour kGold{1.0f, 0.84f, 0.36f, 1};
constexpr Colour kDim{0.02f, 0.03f, 0.06f, 0.62f};
constexpr Colour kInk{0.16f, 0.18f, 0.26f, 1};
constexpr Colour kSoftInk{0.36f, 0.39f, 0.48f, 1};

// Number of board and background skins the asset generator draws.
constexpr int kSkinCount = 4;

// Drawing orders of the scene's own pictures: the background behind everything, the board
// picture under the board's frame (-1), markers (0) and pieces.
constexpr int kBackgroundOrder = -100;
constexpr int kBoardPictureOrder = -3;

// Canvas rows (1080 x 1920, origin bottom left). The board's frame spans about 442 to 1478.
constexpr float kToolbarY = 1835;
constexpr float kOpponentCardY = 1662;
constexpr float kPlayerCardY = 250;
constexpr Vec2 kCardSize{1000, 190};
// The turn marker rides in the middle of the gaps between the cards and the board's frame,
// clear of both while it bobs.
constexpr float kOpponentMarkerY = 1523;
constexpr float kPlayerMarkerY = 394;
constexpr Vec2 kMarkerSize{52, 52};
// The card of the side to move is lit (its glow on), the other dimmed; more so with the
// high-contrast board.
constexpr float kDimmedCard = 0.55f;
constexpr float kDimmedCardHighContrast = 0.35f;
constexpr Colour kGlowHighContrast{1.0f, 0.95f, 0.0f, 1};
constexpr float kBarY = 88;
// The letters of the coach's caption: small enough to leave a margin inside its round face.
constexpr int kCoachCaptionSize = 24;
// Where the header of each card stands across the card (the marker goes under it).
constexpr float kOpponentHeaderX = 330;
constexpr float kPlayerHeaderX = 670;

// The pictures of the board of n x n squares, one per skin.
std::vector<PictureRef> boardPictures(World& world, int n) {
    const std::string folder = n == 6    ? "skin/board_6x6/"
                               : n == 10 ? "skin/board_10x10/"
                                         : "skin/board/";
    std::vector<PictureRef> list;
    for (int i = 0; i < kSkinCount; ++i)
        list.push_back(world.resources().loadPicture(folder + std::to_string(i)));
    return list;
}

// The board size the settings ask for.
int boardSizeOfSettings(GameController& app) {
    const auto choice = static_cast<int>(app.MyGameInfo().CurrentBoardSize());
    if (choice >= 0 && choice < static_cast<int>(std::size(GameManager::kBoardSizes)))
        return GameManager::kBoardSizes[choice];
    return 8;
}

// Keeps the scene's own pieces in step with the game, at the end of every frame (after
// anything that replaced the board or changed the camera):
// - the background covers the camera's whole view whatever the board size;
// - the board picture is the one of the current board size, under the grid;
// - the board's frame is the game's own picture, square around the grid;
// - the message box's layer dims and blocks the game while a box is open;
// - the turn marker rides in the gap beside the card of the side to move, that card lit and
//   the other dimmed;
// - the cards show the current piece pictures.
class GameSceneFit : public Component {
public:
    // The application controller, whose skins the board and the cards show; never null.
    GameController* app = nullptr;
    Handle<GameManager> manager;
    Handle<GamePlayController> screen;
    Handle<SceneObject> background;
    Handle<ImageRenderer> boardPicture;
    Handle<UiImage> messageLayer;
    Handle<UiRect> markerHolder;
    Handle<FadeGroup> playerCard;
    Handle<FadeGroup> opponentCard;
    Handle<UiImage> playerGlow;
    Handle<UiImage> opponentGlow;
    Handle<UiImage> playerPiece;
    Handle<UiImage> opponentPiece;
    PictureRef framePicture;

protected:
    void beforeFirstFrame() override { startRoutine(keepFitting()); }

private:
    Routine keepFitting() {
        for (;;) {
            fit();
            co_await endOfFrame();
        }
    }

    void fit() {
        GameManager* m = manager.get();
        if (m == nullptr) return;
        fitBackground(*m);
        fitBoard(*m);
        fitMessageLayer();
        fitMarker();
        if (UiImage* p = playerPiece.get()) p->setPicture(app->GetCurrentPlayerSkinSprite());
        if (UiImage* p = opponentPiece.get()) p->setPicture(app->GetCurrentOpponentSkinSprite());
    }

    void fitBackground(GameManager& m) {
        Camera* camera = m.cam.get();
        if (camera == nullptr) camera = Camera::main(world());
        GamePlayController* s = screen.get();
        SceneObject* holder = background.get();
        if (camera == nullptr || s == nullptr || holder == nullptr) return;
        const ImageRenderer* bg = s->Bg.get();
        if (bg == nullptr) return;
        const Vec2 natural = bg->drawingSize();
        const Vec3 own = bg->transform().localScale();
        const float viewHeight = 2 * camera->orthographicSize();
        const float viewWidth = viewHeight * camera->aspect();
        const float shownWidth = natural.x * std::fabs(own.x);
        const float shownHeight = natural.y * std::fabs(own.y);
        if (shownWidth <= 0 || shownHeight <= 0) return;
        // A hair more than the view, so no edge of the window shows the clear colour.
        holder->transform().setLocalScale(
            {viewWidth / shownWidth * 1.01f, viewHeight / shownHeight * 1.01f, 1});
        const Vec3 at = camera->transform().position();
        holder->transform().setPosition({at.x, at.y, 0});
    }

    void fitBoard(GameManager& m) {
        const int n = m.BoardSize;
        GamePlayController* s = screen.get();
        if (s != nullptr && n != shownSize) {
            shownSize = n;
            s->BoardSprites = boardPictures(world(), n);
            s->setBoard(app->CurrentBoardIndex());
        }
        const auto size = static_cast<float>(n);
        if (ImageRenderer* picture = boardPicture.get()) {
            picture->setDrawingSize({size * m.boardScale.x, size * m.boardScale.y});
            picture->transform().setPosition(m.boardPosition);
            // Hidden with the board while a window is open: the grid without its frame and
            // pieces would look unfinished behind the window.
            const SceneObject* b = m.myBoard.get();
            picture->object().setActive(b == nullptr || b->activeSelf());
        }
        // The board gives its frame a drawing size twice as wide as the grid (0.1 + 2n by
        // 0.1 + n); scaling it back makes a square whose opening is the grid.
        CheckerBoard* board = m.checkerBoard.get();
        // The piece templates carry no pictures: every board gets the skins in use, and
        // again whenever the settings pick others.
        PictureRef red = app->GetCurrentPlayerSkinSprite();
        PictureRef black = app->GetCurrentOpponentSkinSprite();
        if (board != nullptr &&
            (skinnedBoard.get() != board || red != redSkin || black != blackSkin)) {
            skinnedBoard = board;
            redSkin = red;
            blackSkin = black;
            m.changeSkin(std::move(red), std::move(black));
        }
        ImageRenderer* border = board != nullptr ? board->Border.get() : nullptr;
        if (border == nullptr) return;
        if (framePicture) border->setPicture(framePicture);
        const float side = size / (1 - 2 * GameScene::kFrameRimShare);
        border->transform().setLocalScale({side / (0.1f + 2 * size), side / (0.1f + size), 1});
    }

    void fitMessageLayer() {
        UiImage* layer = messageLayer.get();
        if (layer == nullptr) return;
        bool open = false;
        const SceneObject& o = layer->object();
        for (std::size_t i = 0; i < o.childCount() && !open; ++i) open = o.child(i)->activeSelf();
        if (open != layerOpen) {
            layerOpen = open;
            layer->setColour(open ? kDim : Colour{kDim.r, kDim.g, kDim.b, 0});
        }
        layer->setCatchesPointer(open);
    }

    void fitMarker() {
        const GamePlayController* s = screen.get();
        if (s == nullptr) return;
        const bool atPlayer = s->PlayerSideShownToMove();
        if (UiRect* holder = markerHolder.get()) {
            Vec2 at = holder->anchoredPosition();
            at.y = atPlayer ? kPlayerMarkerY : kOpponentMarkerY;
            // A stage's goal line fills the middle of the opponent's gap: the marker rides
            // beside it there.
            const GameManager* m = manager.get();
            const bool besideGoal = !atPlayer && m != nullptr && m->playingStage() != nullptr;
            at.x = besideGoal ? Scenes::StagePlayLayout::kMarkerBesideGoal : 0;
            holder->setAnchoredPosition(at);
        }
        const bool contrast = world().prefs().getInt(PrefsKeys::highContrastBoard, 0) == 1;
        light(playerCard, playerGlow, atPlayer, contrast);
        light(opponentCard, opponentGlow, !atPlayer, contrast);
        if (UiImage* marker = s->TurnImg.get())
            marker->setColour(contrast ? kGlowHighContrast : kGold);
    }

    static void light(const Handle<FadeGroup>& card, const Handle<UiImage>& glow, bool lit,
                      bool contrast) {
        if (FadeGroup* c = card.get())
            c->setAlpha(lit ? 1.0f : contrast ? kDimmedCardHighContrast : kDimmedCard);
        if (UiImage* g = glow.get()) {
            g->object().setActive(lit);
            g->setColour(contrast ? kGlowHighContrast : kGold);
        }
    }

    int shownSize = 0;
    bool layerOpen = true;
    // The board and the pictures its pieces were last given.
    Handle<CheckerBoard> skinnedBoard;
    PictureRef redSkin;
    PictureRef blackSkin;
};

// A button: its picture catches the pointer, an icon or a caption sits on it.
UiButton* button(World& world, SceneObject* parent, const std::string& name, Vec2 centre, Vec2 size,
                 const char* picture) {
    SceneObject* o = element(name, parent, centre, size);
    auto* face = o->addComponent<UiImage>();
    face->setPicture(world.resources().loadPicture(picture));
    return o->addComponent<UiButton>();
}

UiButton* iconButton(World& world, SceneObject* parent, const std::string& name, Vec2 centre,
                     const char* picture, const char* icon) {
    UiButton* b = button(world, parent, name, centre, {124, 124}, picture);
    image(world, element(name + " Icon", &b->object(), {62, 66}, {70, 70}), icon);
    return b;
}

UiButton* captionButton(World& world, SceneObject* parent, const std::string& name, Vec2 centre,
                        Vec2 size, const char* picture, const std::string& caption, int fontSize) {
    UiButton* b = button(world, parent, name, centre, size, picture);
    label(element(name + " Text", &b->object(), {size.x / 2, size.y / 2 + 4}, size), caption,
          fontSize, kWhite);
    return b;
}

template <typename Action>
void onClick(UiButton* b, const Handle<GamePlayController>& screen, Action action) {
    b->onClick().addLayoutListener([screen, action] {
        if (GamePlayController* s = screen.get()) action(*s);
    });
}

// One side's card: the piece picture, the header, the move and piece counts, the glow it
// wears while its side is to move, and the fade that dims it otherwise.
struct Card {
    SceneObject* root = nullptr;
    FadeGroup* fade = nullptr;
    UiImage* glow = nullptr;
    UiImage* piece = nullptr;
    UiLabel* header = nullptr;
    UiLabel* moves = nullptr;
    UiLabel* pieces = nullptr;
};

// The opponent's card reads from the left (piece, name, counts), the person's from the
// right, as if the two sat across the table.
Card buildCard(World& world, SceneObject* canvas, const std::string& name, float y, bool fromLeft,
               const char* headerText) {
    Card c;
    c.root = element(name, canvas, {540, y}, kCardSize);
    image(world, c.root, "UI/Hud_Card");
    c.fade = c.root->addComponent<FadeGroup>();
    c.glow = image(world, stretched("Glow", c.root), "UI/Hud_Card_Glow", kGold);
    const float pieceX = fromLeft ? 105 : kCardSize.x - 105;
    const float headerX = fromLeft ? kOpponentHeaderX : kPlayerHeaderX;
    const float countsX = fromLeft ? 800 : 200;
    c.piece = image(world, element("Piece", c.root, {pieceX, 95}, {118, 118}), "skin/piece/0");
    c.header = label(element("Header", c.root, {headerX, fromLeft ? 128.0f : 95.0f}, {330, 70}),
                     headerText, 54, kWhite);
    c.moves = label(element("Moves", c.root, {countsX, 128}, {320, 60}), "Move: 0", 44, kSoftWhite);
    c.pieces =
        label(element("Pieces", c.root, {countsX, 62}, {320, 60}), "Pieces: 0", 44, kSoftWhite);
    return c;
}

// The looks page: the board and background pictures in use, and the way to the settings.
SceneObject* buildLooksPage(World& world, SceneObject* canvas, GamePlayController* controller,
                            const Handle<GamePlayController>& screen) {
    SceneObject* page = stretched("Looks Page", canvas);
    image(world, stretched("Backdrop", page), nullptr, kDim)->setCatchesPointer(true);
    SceneObject* panel = element("Panel", page, {540, 960}, {900, 1120});
    image(world, panel, "UI/Panel");
    label(element("Title", panel, {450, 975}, {760, 110}), trMark("Board & Background"), 66, kInk);
    SceneObject* boardFrame = element("Board Preview Frame", panel, {250, 660}, {330, 330});
    image(world, boardFrame, nullptr, {0.85f, 0.88f, 0.93f, 1});
    controller->settingsImage.emplace_back(
        image(world, element("Board Preview", boardFrame, {165, 165}, {310, 310}), nullptr));
    SceneObject* bgFrame = element("Background Preview Frame", panel, {650, 660}, {200, 350});
    image(world, bgFrame, nullptr, {0.85f, 0.88f, 0.93f, 1});
    controller->settingsImage.emplace_back(
        image(world, element("Background Preview", bgFrame, {100, 175}, {184, 330}), nullptr));
    label(element("Board Caption", panel, {250, 445}, {330, 60}), trMark("Board"), 44, kSoftInk);
    label(element("Background Caption", panel, {650, 445}, {330, 60}), trMark("Background"), 44,
          kSoftInk);
    UiButton* settings = captionButton(world, panel, "Change", {450, 305}, {560, 130},
                                       "UI/Button_Orange", trMark("Change in Settings"), 46);
    onClick(settings, screen, [](GamePlayController& s) {
        s.showPage(0);
        s.onePayerSettingClick();
    });
    UiButton* close = captionButton(world, panel, "Close", {450, 160}, {560, 120}, "UI/Button_Grey",
                                    trMark("Back to Game"), 46);
    onClick(close, screen, [](GamePlayController& s) { s.showPage(0); });
    return page;
}

}  // namespace

void GameScene::registerScene(SceneDirector& scenes) {
    scenes.registerScene(kSceneName, build);
}

Vec2 GameScene::squareOnScreen(int n, int x, int y, int width, int height) {
    // The camera shows n world units across the screen's width, centred on the origin.
    const float half = static_cast<float>(n) / 2;
    const float perUnit = static_cast<float>(width) / static_cast<float>(n);
    const float wx = kBoardPosition.x + kBoardScale * (static_cast<float>(x) - half + 0.5f);
    const float wy = kBoardPosition.y + kBoardScale * (static_cast<float>(y) - half + 0.5f);
    return {static_cast<float>(width) / 2 + wx * perUnit,
            static_cast<float>(height) / 2 + wy * perUnit};
}

void GameScene::build(Scene& scene) {
    World& world = scene.world();
    GameController& app = GameController::Instance();
    const int n = boardSizeOfSettings(app);

    // The camera, fitted again by the session manager for every board.
    SceneObject* cameraObject = SceneObject::createIn(scene, "Main Camera");
    cameraObject->transform().setPosition({0, 0, -10});
    auto* camera = cameraObject->addComponent<Camera>();
    camera->setMain(true);
    camera->setOrthographicSize(static_cast<float>(n) / camera->aspect() * 0.5f);

    // The background (its picture stretched by the screen, its holder made to cover the
    // view) and the board picture under the grid.
    SceneObject* backgroundHolder = SceneObject::createIn(scene, "Background");
    SceneObject* backgroundPicture = SceneObject::create("Background Picture", backgroundHolder);
    auto* bg = backgroundPicture->addComponent<ImageRenderer>();
    bg->setDrawingOrder(kBackgroundOrder);
    SceneObject* boardPictureObject = SceneObject::createIn(scene, "Board Picture");
    auto* boardPicture = boardPictureObject->addComponent<ImageRenderer>();
    boardPicture->setDrawingOrder(kBoardPictureOrder);

    // The game object: the screen, the session manager and the scene's fitting.
    SceneObject* game = SceneObject::createIn(scene, "Game");
    auto* controller = game->addComponent<GamePlayController>();
    auto* manager = game->addComponent<GameManager>();
    const Handle<GamePlayController> screen(controller);
    controller->Bg = bg;
    controller->Board = boardPicture;
    for (int i = 0; i < kSkinCount; ++i)
        controller->bgSprites.push_back(
            world.resources().loadPicture("skin/Backgrounds/" + std::to_string(i)));
    controller->BoardSprites = boardPictures(world, n);

    SceneObject* canvas = SceneObject::createIn(scene, "Canvas");
    canvas->addComponent<Canvas>();

    // Top bar: home, the clock, rate.
    SceneObject* topBar = stretched("Top Bar", canvas);
    controller->topUi = topBar;
    onClick(
        iconButton(world, topBar, "Home", {95, kToolbarY}, "UI/Button_Round_Blue", "UI/Icon_Home"),
        screen, [](GamePlayController& s) { s.onHome(); });
    // Resign, against the computer only: the screen asks first.
    UiButton* resign = captionButton(world, topBar, "Resign", {250, kToolbarY}, {124, 124},
                                     "UI/Button_Round_Red", trMark("Resign"), kCoachCaptionSize);
    onClick(resign, screen, [](GamePlayController& s) { s.onResign(); });
    controller->resignButton = &resign->object();
    SceneObject* clock = element("Clock", topBar, {540, kToolbarY}, {400, 96});
    image(world, clock, "UI/Hud_Pill");
    controller->timeTxt = label(element("Clock Text", clock, {200, 50}, {380, 80}),
                                GameManager::FormatTime(0), 48, kWhite);
    onClick(iconButton(world, topBar, "Rate", {985, kToolbarY}, "UI/Button_Round_Green",
                       "UI/Star_Full"),
            screen, [](GamePlayController& s) { s.gameBtn("RateBtn"); });
    // The coach: marks the turn the analysis engine recommends for the side to move.
    auto* coach = game->addComponent<MoveCoach>();
    coach->manager = manager;
    const Handle<MoveCoach> coachHandle(coach);
    // A stage on this screen: its goal line above the board; the coach's help counts in it.
    StagePlay* stage = Scenes::StagePlayLayout::build(world, app, *manager, *game, *canvas);
    const Handle<StagePlay> stageHandle(stage);
    coach->Asked = [stageHandle] {
        if (StagePlay* s = stageHandle.get()) s->coachAsked();
    };
    // Its caption keeps a margin inside the round face.
    captionButton(world, topBar, "Coach", {830, kToolbarY}, {124, 124}, "UI/Button_Round_Orange",
                  trMark("Coach"), kCoachCaptionSize)
        ->onClick()
        .addLayoutListener([coachHandle] {
            if (MoveCoach* c = coachHandle.get()) c->Ask();
        });

    // The two sides' cards.
    const Card opponent =
        buildCard(world, canvas, "Opponent Card", kOpponentCardY, true, trMark("Computer"));
    const Card player = buildCard(world, canvas, "Player Card", kPlayerCardY, false, trMark("You"));
    controller->AIHeader = opponent.header;
    controller->MoveCountAI = opponent.moves;
    controller->PieceCountAi = opponent.pieces;
    controller->PlayerHeader = player.header;
    controller->MoveCountPlayer = player.moves;
    controller->PieceCountPlayer = player.pieces;
    SceneObject* badge = element("Difficulty", opponent.root, {kOpponentHeaderX, 58}, {220, 64});
    controller->AiModeImg = image(world, badge, GamePlayController::kBadgePicture);
    controller->AiMode = badge;
    controller->AiModeTxt =
        label(element("Difficulty Text", badge, {110, 34}, {210, 56}), trMark("EASY"), 36, kWhite);

    // The turn marker: a star between the board and the card of the side to move.
    SceneObject* markerHolder = element("Turn Marker Holder", canvas, {0, kPlayerMarkerY}, {0, 0});
    SceneObject* marker = element("Turn Marker", markerHolder, {540, 0}, kMarkerSize);
    controller->TurnImg = image(world, marker, "UI/Star_Full", kGold);
    controller->PlayerCard = player.root;
    controller->AICard = opponent.root;
    marker->addComponent<Turn>();

    // The reason for a refused press, in the gap between the person's card and the board's
    // frame; shown for a moment, it lets the pointer through. Its text keeps clear of the
    // pill's round ends (half the pill's height each side), and every reason fits on one
    // line there.
    SceneObject* toastPanel =
        element(kReasonToastName, canvas, {540, kPlayerMarkerY}, kReasonToastSize);
    image(world, toastPanel, "UI/Hud_Pill", {1, 1, 1, 0.94f});
    UiLabel* toastText =
        label(element(kReasonToastTextName, toastPanel, kReasonToastSize * 0.5f,
                      {kReasonToastSize.x - kReasonToastSize.y, kReasonToastSize.y - 4}),
              "", kReasonToastFontSize, kWhite);
    toastText->setWraps(true);
    auto* toast = game->addComponent<ReasonToast>();
    toast->manager = manager;
    toast->panel = toastPanel;
    toast->text = toastText;
    // What a button could not do (the store page that does not open) is said in the same
    // place, in the same way.
    SceneObject* noticePanel = element("Notice", canvas, {540, kPlayerMarkerY}, {1000, 92});
    image(world, noticePanel, "UI/Hud_Pill", {1, 1, 1, 0.94f});
    auto* notice = game->addComponent<NoticeLine>();
    notice->panel = noticePanel;
    notice->text = label(element("Notice Text", noticePanel, {500, 46}, {940, 88}), "", 34, kWhite);
    controller->notice = notice;

    // Page 0: the play bar. Page 1: the looks page.
    SceneObject* playBar = stretched("Play Bar", canvas);
    auto* playPage = playBar->addComponent<FadeGroup>();
    onClick(
        iconButton(world, playBar, "Undo", {130, kBarY}, "UI/Button_Round_Blue", "UI/Icon_Undo"),
        screen, [appController = &app](GamePlayController& s) {
            if (appController->getCurrentMode() == GameModeType::TWOPLAYER)
                s.twoPayerUndoClick();
            else
                s.onePayerUndoClick();
        });
    UiButton* looks =
        button(world, playBar, "Looks", {320, kBarY}, {124, 124}, "UI/Button_Round_Grey");
    image(world, element("Looks Icon", &looks->object(), {62, 66}, {72, 72}),
          "skin/board/icon/board_0");
    onClick(looks, screen, [](GamePlayController& s) {
        s.gameBtn("InitSettings");
        s.showPage(1);
    });
    UiButton* newGame = captionButton(world, playBar, "New Game", {640, kBarY}, {360, 120},
                                      "UI/Button_Green", trMark("New Game"), 50);
    onClick(newGame, screen, [](GamePlayController& s) {
        if (GameManager* m = s.gameManager.get()) m->openNewGameWindow();
    });
    onClick(iconButton(world, playBar, "Settings", {950, kBarY}, "UI/Button_Round_Orange",
                       "UI/Icon_Settings"),
            screen, [](GamePlayController& s) { s.onePayerSettingClick(); });
    SceneObject* looksPage = buildLooksPage(world, canvas, controller, screen);
    auto* looksGroup = looksPage->addComponent<FadeGroup>();
    looksGroup->setAlpha(0);
    looksPage->setActive(false);
    controller->Page = {playPage, looksGroup};

    // The message box's layer, then the windows, then the cover over everything.
    SceneObject* messageLayer = stretched("Message Layer", canvas);
    UiImage* messageShade = image(world, messageLayer, nullptr, {kDim.r, kDim.g, kDim.b, 0});
    const SessionTemplates::Windows windows = SessionTemplates::buildWindows(world, *canvas);
    Scenes::StagePlayLayout::buildWindow(world, *stage, *canvas);
    // The help page over the game: H opens it, its close button and the back key leave it.
    HelpPage* help = HelpPageLayout::build(world, app, manager, canvas);
    const Handle<HelpPage> helpHandle(help);
    controller->helpPage = help->root;
    controller->openHelpPage = [helpHandle] {
        if (HelpPage* p = helpHandle.get()) p->show();
    };
    controller->closeHelpPage = [helpHandle] {
        if (HelpPage* p = helpHandle.get()) p->close();
    };
    controller->Fade = image(world, stretched("Fade", canvas), nullptr, {0, 0, 0, 1});

    manager->boardTemplate = BoardTemplates::kBoard;
    manager->boardPosition = kBoardPosition;
    manager->boardRoration = {0, 0, 0};
    manager->boardScale = {kBoardScale, kBoardScale, 1};
    manager->Window = {windows.win, windows.lose, windows.twoPlayers, windows.newGame};
    manager->cam = camera;
    manager->cMain = messageLayer;
    manager->BoardSize = n;

    auto* fit = game->addComponent<GameSceneFit>();
    fit->app = &app;
    fit->manager = manager;
    fit->screen = controller;
    fit->background = backgroundHolder;
    fit->boardPicture = boardPicture;
    fit->messageLayer = messageShade;
    fit->markerHolder = markerHolder->component<UiRect>();
    fit->playerCard = player.fade;
    fit->opponentCard = opponent.fade;
    fit->playerGlow = player.glow;
    fit->opponentGlow = opponent.glow;
    fit->playerPiece = player.piece;
    fit->opponentPiece = opponent.piece;
    fit->framePicture = world.resources().loadPicture("skin/game_frame");
}
