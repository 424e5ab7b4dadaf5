#include "scenes/BoardTemplates.h"

#include "board/CheckerBoard.h"
#include "board/Hint.h"
#include "board/Piece.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/view/HitArea2D.h"
#include "platform/view/ImageRenderer.h"

namespace {

// Drawing orders: the frame behind everything, then the pieces, and the markers over the
// resting pieces: the can-move ring lies on a piece's rim and the error cross on the piece
// pressed, so under a piece they would not show. A moving piece shares the markers' order,
// but every marker is hidden while a turn is under way.
constexpr int kBorderOrder = -1;
constexpr int kHintOrder = Piece::kMovingOrder;

void buildPiece(platform::SceneObject& object) {
    auto* image = object.addComponent<platform::ImageRenderer>();
    image->setDrawingOrder(Piece::kRestingOrder);
    image->setDrawingSize({1, 1});
    platform::SceneObject* crown = platform::SceneObject::create(Piece::kKingIconName, &object);
    auto* crownImage = crown->addComponent<platform::ImageRenderer>();
    crownImage->setPicture(object.world().resources().loadPicture("skin/crown"));
    crownImage->setDrawingOrder(Piece::kRestingOrder);
    crownImage->setDrawingSize({1, 1});
    // New views start as men.
    crown->setActive(false);
    auto* piece = object.addComponent<Piece>();
    piece->kingIcon = crown;
}

}  // namespace

void BoardTemplates::registerWith(platform::TemplateLibrary& library) {
    library.registerTemplate(kBoard, [](platform::SceneObject& object) {
        // Views are placed in world coordinates while the board stands at this transform,
        // so it must stay the identity.
        object.transform().reset();
        platform::SceneObject* frame = platform::SceneObject::create(kBorderName, &object);
        auto* border = frame->addComponent<platform::ImageRenderer>();
        border->setPicture(object.world().resources().loadPicture("skin/board_frame"));
        border->setDrawingOrder(kBorderOrder);
        object.addComponent<platform::HitArea2D>();
        auto* board = object.addComponent<CheckerBoard>();
        board->Border = border;
        board->RedPieceTemplate = kRedPiece;
        board->BlackPieceTemplate = kBlackPiece;
        board->HintTemplate = kHint;
    });
    library.registerTemplate(kRedPiece, buildPiece);
    library.registerTemplate(kBlackPiece, buildPiece);
    library.registerTemplate(kHint, [](platform::SceneObject& object) {
        auto* image = object.addComponent<platform::ImageRenderer>();
        image->setDrawingOrder(kHintOrder);
        image->setDrawingSize({1, 1});
        object.addComponent<Hint>();
        // Hidden until the first hint update shows it.
        object.setActive(false);
    });
}
