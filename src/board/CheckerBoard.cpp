#include "board/CheckerBoard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/AiHandOff.h"
#include "board/Hint.h"
#include "board/Piece.h"
#include "platform/Camera.h"
#include "platform/FrameClock.h"
#include "platform/HitQueries.h"
#include "platform/ImageRenderer.h"
#include "platform/InputState.h"
#include "platform/SceneObject.h"
#include "platform/TemplateLibrary.h"
#include "platform/TweenManager.h"
#include "platform/World.h"
#include "session/GameManager.h"
#include "shell/SoundController.h"

using Assets::Script::CheckersLogic;
using Assets::Script::CheckersMove;
using Assets::Script::MinimaxAgents;
using Assets::Script::Position;
using Assets::Script::RuleSet;

// The worker's entry point is the block's own search; tests put their own in its place.
CheckerBoard::CheckerBoard()
    : AiThreadStart([](std::shared_ptr<AiHandOff> block) { block->calculateNextMoveAi(); }) {}

// The worker thread is detached as soon as it starts, so nothing here waits for it.
CheckerBoard::~CheckerBoard() = default;

void CheckerBoard::whenCreated() {
    myGameManager = world().findComponent<GameManager>(true);
}

CheckerBoard& CheckerBoard::Set(GameModeType mode, RuleSet rules, Role playAs,
                                std::unique_ptr<CheckersLogic> storedLogic, int red, int black) {
    if (mode == GameModeType::TWOPLAYER) {
        logic.reset();
        Mode = GameType::PvP;
    } else {
        Mode = GameType::VsRobot;
        AILevel = static_cast<std::int32_t>(mode);
        if (storedLogic) {
            moveRed = red;
            moveBlack = black;
            PlayerGoFirst = true;
        } else {
            PlayerGoFirst = playAs == Role::Black;
        }
        logic = std::move(storedLogic);
    }
    Rules = rules;
    return *this;
}

void CheckerBoard::GenerateBoard() {
    if (GameManager* manager = myGameManager.get()) manager->StoreOriginalBoardPosition();
    shouldCheckDraw = true;
    gameStarted = false;
    isPlaying = true;
    PlayerSide = Role::Black;
    AiMoves.clear();
    redPieces.clear();
    blackPieces.clear();
    errorsHintObject.clear();

    if (logic) {
        // A stored game always resumes with the person to move, under today's rules.
        logic->ApplyRuleSet(Rules);
        CurrentTurn = Role::Black;
    } else {
        logic = std::make_unique<CheckersLogic>(boardSize, Rules);
        CurrentTurn = PlayerGoFirst ? Role::Black : Role::White;
    }
    boardSizeCalculation = {-boardSize * 0.5f, -boardSize * 0.5f};
    hints.assign(static_cast<std::size_t>(boardSize) * static_cast<std::size_t>(boardSize),
                 nullptr);
    randomAI =
        std::make_unique<MinimaxAgents>(Assets::Script::Opponent(PlayerSide), PlayerSide, AILevel);

    const int n = boardSize;
    const int stored = logic->BoardSize();
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (x % 2 == y % 2) GenerateHintsTile(x, y);
            if (x >= stored || y >= stored) continue;
            switch (logic->PieceAt(x, y)) {
                case Role::Black:
                case Role::KING_RED:
                    PlacePiecesInStartPosition(x, y, RedPieceTemplate, redPieces,
                                               logic->PieceAt(x, y) == Role::KING_RED);
                    break;
                case Role::White:
                case Role::KING_BLACK:
                    PlacePiecesInStartPosition(x, y, BlackPieceTemplate, blackPieces,
                                               logic->PieceAt(x, y) == Role::KING_BLACK);
                    break;
                default:
                    break;
            }
        }
    }
    // One view per starting piece on each side, so undo can bring captured pieces back
    // without creating views, and both lists always have the same length.
    const std::size_t perSide = static_cast<std::size_t>(logic->AllPiecesEachSide());
    while (redPieces.size() < perSide)
        PlacePiecesInStartPosition(Piece::kParked.x, Piece::kParked.y, RedPieceTemplate, redPieces,
                                   false);
    while (blackPieces.size() < perSide)
        PlacePiecesInStartPosition(Piece::kParked.x, Piece::kParked.y, BlackPieceTemplate,
                                   blackPieces, false);

    DoStartTurn();
}

void CheckerBoard::GenerateHintsTile(int x, int y) {
    platform::SceneObject* marker = world().templates().create(HintTemplate, &object());
    if (marker == nullptr) return;
    Hint* hint = marker->component<Hint>();
    if (hint == nullptr) hint = marker->addComponent<Hint>();
    hints[static_cast<std::size_t>(x) * static_cast<std::size_t>(boardSize) +
          static_cast<std::size_t>(y)] = hint;
    ChangePosition(*marker, x, y);
}

void CheckerBoard::PlacePiecesInStartPosition(int x, int y, const std::string& pieceObj,
                                              std::vector<Piece*>& piecesList, bool isKing) {
    platform::SceneObject* view = world().templates().create(pieceObj, &object());
    if (view == nullptr) return;
    Piece* piece = view->component<Piece>();
    if (piece == nullptr) piece = view->addComponent<Piece>();
    piece->Board = this;
    piecesList.push_back(piece);
    if (isKing) piece->CrownKing(false);
    ChangePosition(*view, x, y);
}

void CheckerBoard::DoStartTurn() {
    if (UpdateScoreVisually) UpdateScoreVisually(logic->redCount, logic->blackCount);
    if (UpdateMoveCountVisually) UpdateMoveCountVisually(moveRed, moveBlack);

    const Role winner = logic->CheckEndGameGetWinner(CurrentTurn);
    if (winner != Role::NONE) {
        // The game is over: nothing more happens on this board, even before the session
        // manager pauses it, and no press is judged against the last turn's moves.
        isPlaying = false;
        legalsMoves.clear();
        if (EndGame) EndGame(winner);
        return;
    }
    if (CurrentTurn != PlayerSide && Mode == GameType::VsRobot) {
        if (updateCurrentTurnVisually) updateCurrentTurnVisually(false, true);
        aiWaitRemaining = kAiDelay;
        beginAiWait();
        return;
    }
    if (updateCurrentTurnVisually) updateCurrentTurnVisually(true, false);
    if (Mode == GameType::VsRobot) {
        if (StoreSnapshot) StoreSnapshot(*logic, moveRed, moveBlack);
        checkDrawGame();
    }
    canUndo = true;
    legalsMoves = logic->GetLegalMoves(CurrentTurn);
    ShowHintsLegalsMove();
}

void CheckerBoard::FinishTurn() {
    if (CurrentTurn == Role::White)
        ++moveBlack;
    else
        ++moveRed;
    CurrentTurn = Assets::Script::Opponent(CurrentTurn);
    moveFrom = {-1, -1};
    clearHint();
    DoStartTurn();
}

void CheckerBoard::beginAiWait() {
    aiWaitPending = true;
    aiWaitStartedAt = world().clock().time();
    // On a hidden board this starts nothing; whenEnabled picks the wait up again.
    if (object().activeInHierarchy()) aiWait = startRoutine(StartAi(aiWaitRemaining));
}

platform::Routine CheckerBoard::StartAi(float seconds) {
    co_await platform::waitSeconds(seconds);
    startAiThread();
}

void CheckerBoard::startAiThread() {
    aiWaitPending = false;
    // The worker gets its own position and agent: it never reads this board.
    aiHandOff = std::make_shared<AiHandOff>(logic->Clone(), *randomAI);
    AiThread = std::thread(AiThreadStart, aiHandOff);
    AiThread.detach();
}

void CheckerBoard::whenDisabled() {
    // A hidden board stops its routines; remember how much of the delay is left.
    if (aiWaitPending) {
        const double waited = world().clock().time() - aiWaitStartedAt;
        aiWaitRemaining =
            waited >= aiWaitRemaining ? 0.0f : aiWaitRemaining - static_cast<float>(waited);
    }
}

void CheckerBoard::whenEnabled() {
    if (aiWaitPending && !aiWait.isRunning()) beginAiWait();
}

void CheckerBoard::everyFrame() {
    if (!isPlaying) return;
    // The slides of played turns are driven from here, so they freeze while paused.
    world().tweens().advanceManual(world().clock().deltaTime());
    if (CurrentTurn == PlayerSide || Mode == GameType::PvP) {
        HandleInput();
    } else if (aiHandOff && aiHandOff->takeAnswer(AiMoves)) {
        aiHandOff.reset();
        MakeSequenceMove(AiMoves);
    }
}

void CheckerBoard::HandleInput() {
    platform::InputState& input = world().input();
    if (input.touchCount() > 0) {
        for (const platform::Touch& touch : input.touches()) {
            if (touch.phase == platform::TouchPhase::Began) {
                if (input.pointerOverUi(touch.fingerId)) continue;
                const std::optional<platform::Vec2> point = boardPointUnder(touch.position);
                if (!point) continue;
                if (TakePress()) GiveMeARaycast(*point);
                break;
            }
            if (touch.phase == platform::TouchPhase::Ended) clearErrorsHint();
        }
        return;
    }
    if (input.mouseDown()) {
        if (input.pointerOverUi()) return;
        const std::optional<platform::Vec2> point = boardPointUnder(input.mousePosition());
        if (point && TakePress()) GiveMeARaycast(*point);
    } else if (input.mouseUp()) {
        clearErrorsHint();
    }
}

std::optional<platform::Vec2> CheckerBoard::boardPointUnder(platform::Vec2 screen) const {
    const platform::Camera* camera = platform::Camera::main(world());
    if (camera == nullptr) return std::nullopt;
    const platform::Vec3 aimed = camera->screenToWorld(screen);
    const std::optional<platform::PointHit2D> hit =
        platform::HitQueries::pointHit2D(world(), {aimed.x, aimed.y});
    if (!hit || hit->object != &object()) return std::nullopt;
    const platform::Vec3 local = transform().inverseTransformPoint({hit->point.x, hit->point.y, 0});
    return platform::Vec2{local.x, local.y};
}

bool CheckerBoard::InputOpen() const {
    // A press during a turn's slide would be judged against the turn being shown.
    return isPlaying && !animating && (CurrentTurn == PlayerSide || Mode == GameType::PvP);
}

bool CheckerBoard::TakePress() {
    if (!InputOpen()) return false;
    const std::int64_t frame = world().clock().frameCount();
    if (pressTakenFrame == frame) return false;
    pressTakenFrame = frame;
    return true;
}

void CheckerBoard::GiveMeARaycast(platform::Vec2 raycastPosition) {
    // nearbyint rounds an exact half to the even neighbour, so a press on a border goes to
    // the square of even index.
    const int x =
        static_cast<int>(std::nearbyint(raycastPosition.x - boardSizeCalculation.x - 0.5f));
    const int y =
        static_cast<int>(std::nearbyint(raycastPosition.y - boardSizeCalculation.y - 0.5f));
    GiveMeFakeRaycast(x, y);
}

void CheckerBoard::GiveMeFakeRaycast(int num, int num2) {
    if (moveFrom != Position{-1, -1}) {
        if (MakeMove(moveFrom.x, moveFrom.y, num, num2)) return;
        moveFrom = {-1, -1};
        ShowHintsLegalsMove();
    }
    ClickBoard(num, num2);
}

bool CheckerBoard::MakeMove(int fromX, int fromY, int toX, int toY) {
    const Position from{fromX, fromY};
    const Position to{toX, toY};
    // A turn is chosen by its final square: intermediate landings of a capture run do not
    // count as destinations.
    const auto found = std::find_if(legalsMoves.begin(), legalsMoves.end(), [&](const Turn& t) {
        return !t.empty() && t.front().from == from && t.back().to == to;
    });
    if (found == legalsMoves.end()) return false;
    // The list is replaced when the next turn starts, which MakeSequenceMove may do.
    const Turn chosen = *found;
    MakeSequenceMove(chosen);
    return true;
}

void CheckerBoard::ClickBoard(int xx, int yy) {
    SoundController* sound = SoundController::Instance();
    if (sound != nullptr) sound->ClickPlaySound();
    const Position at{xx, yy};
    bool matched = false;
    for (const Turn& turn : legalsMoves) {
        if (turn.empty() || turn.front().from != at) continue;
        matched = true;
        if (!gameStarted) {
            gameStarted = true;
            if (GameStarted) GameStarted();
        }
        moveFrom = at;
        for (std::size_t j = 0; j < turn.size(); ++j) ShowHintMove(turn[j], j == 0);
    }
    if (matched) return;

    if (sound != nullptr) sound->PlayErrorSound();
    ShowHintsLegalsMove();
    Hint* marker = hintAt(xx, yy);
    if (marker == nullptr) return;
    if (std::find(errorsHintObject.begin(), errorsHintObject.end(), marker) !=
        errorsHintObject.end())
        return;
    marker->object().setActive(true);
    marker->SetError();
    errorsHintObject.push_back(marker);
}

void CheckerBoard::ShowHintMove(CheckersMove move, bool isFirstStep) {
    if (Mode == GameType::VsRobot && CurrentTurn != PlayerSide) return;
    if (Hint* to = hintAt(move.to.x, move.to.y)) {
        to->object().setActive(true);
        to->SetSelectedOrDestination();
    }
    if (Hint* from = hintAt(move.from.x, move.from.y)) {
        from->object().setActive(true);
        if (isFirstStep)
            from->SetSelectedOrDestination();
        else
            from->SetMovePath();
    }
    if (!move.IsJump()) return;
    for (const Position& cell : GetCellBetweenMove(move)) {
        Hint* passed = hintAt(cell.x, cell.y);
        if (passed == nullptr || passed->object().activeSelf()) continue;
        passed->object().setActive(true);
        passed->SetMovePath();
    }
}

std::vector<Position> CheckerBoard::GetCellBetweenMove(CheckersMove move) const {
    const int dx = move.from.x <= move.to.x ? 1 : -1;
    const int dy = move.from.y <= move.to.y ? 1 : -1;
    std::vector<Position> cells;
    Position cell{move.from.x + dx, move.from.y + dy};
    // The step is diagonal, so walking x alone tells when `to` is reached; the bound keeps a
    // malformed step from walking forever.
    while (cell != move.to && cell.x != move.to.x + dx) {
        cells.push_back(cell);
        cell = {cell.x + dx, cell.y + dy};
    }
    return cells;
}

void CheckerBoard::clearErrorsHint() {
    while (!errorsHintObject.empty()) {
        errorsHintObject.back()->object().setActive(false);
        errorsHintObject.pop_back();
    }
}

void CheckerBoard::checkDrawGame() {
    if (shouldCheckDraw && checkRepeatMove()) {
        shouldCheckDraw = false;
        if (SuggestDrawGame) SuggestDrawGame();
    }
}

bool CheckerBoard::checkRepeatMove() {
    if (!logic || logic->histories.empty()) return false;
    const std::vector<Assets::Script::HistoryMove>& history = logic->histories;
    repeatCount = 0;
    // Turns alternate, so every second entry back from the newest is a turn of the side
    // that moved last. Its last two turns are the references; each earlier one must repeat
    // one of them.
    const Assets::Script::HistoryMove* first = nullptr;
    const Assets::Script::HistoryMove* second = nullptr;
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(history.size()) - 1; i >= 0; i -= 2) {
        const Assets::Script::HistoryMove& entry = history[static_cast<std::size_t>(i)];
        if (first == nullptr) {
            first = &entry;
        } else if (second == nullptr) {
            second = &entry;
        } else if ((entry.from == first->from && entry.to == first->to) ||
                   (entry.from == second->from && entry.to == second->to)) {
            ++repeatCount;
        } else {
            return false;
        }
        if (repeatCount > kRepeatsBeforeDraw) return true;
    }
    return false;
}

void CheckerBoard::MakeSequenceMove(const Turn& moveList) {
    canUndo = false;
    clearHint();
    if (moveList.empty()) return;
    logic->MakeMoveSeq(moveList);
    UpdateMakeSequenceMoveVisually(moveList);
}

void CheckerBoard::UpdateMakeSequenceMoveVisually(const Turn& moveList) {
    Piece* moving = getPiece(moveList.front().from.x, moveList.front().from.y);
    if (moving == nullptr) {
        // Views and engine disagree; still pass the turn so the game goes on.
        world().log().warning("CheckerBoard: no piece view on the start square of a turn");
        FinishTurn();
        return;
    }
    animating = true;
    moving->SetDrawingOrder(Piece::kMovingOrder);
    std::vector<platform::Vec3> path;
    std::vector<Position> capturedSquares;
    path.reserve(moveList.size());
    for (const CheckersMove& step : moveList) {
        path.push_back(ConvertToBoardPosition(
            {static_cast<float>(step.to.x), static_cast<float>(step.to.y), 0}));
        if (step.IsJump()) capturedSquares.push_back(step.killedPieces);
    }
    // The captures run on the normal clock, one shrink per step that jumps a piece. The
    // captured views are found while the mover still names its start square: a king's turn
    // may end on the square of a piece it took on the way.
    if (!capturedSquares.empty()) {
        const platform::TweenSequence captures = world().tweens().sequence();
        for (const Position& square : capturedSquares) {
            if (const std::optional<platform::TweenHandle> shrink = KillPiece(square.x, square.y))
                captures.append(*shrink);
        }
    }
    const Position to = moveList.back().to;
    moving->currentPosOnBoard = to;

    MovePieceWithPath(*moving, path, [this, moving, to] {
        const Role now = logic->PieceAt(to.x, to.y);
        if (now == Role::KING_RED || now == Role::KING_BLACK) moving->CrownKing(true);
        moving->SetDrawingOrder(Piece::kRestingOrder);
        animating = false;
        FinishTurn();
    });
}

void CheckerBoard::MovePieceWithPath(Piece& p, const std::vector<platform::Vec3>& path,
                                     std::function<void()> onComplete) {
    platform::TweenManager& tweens = world().tweens();
    const platform::TweenSequence slide = tweens.sequence();
    for (const platform::Vec3& point : path) {
        slide.append(tweens.moveLocal(p.object(), point, kStepSeconds).whenStarted([] {
            if (SoundController* sound = SoundController::Instance()) sound->PlaySlideSound();
        }));
    }
    slide.appendCallback(std::move(onComplete));
    slide.manual();
}

std::optional<platform::TweenHandle> CheckerBoard::KillPiece(int x, int y) {
    Piece* p = getPiece(x, y);
    if (p == nullptr) return std::nullopt;
    return world()
        .tweens()
        .scale(p->object(), 0.0f, kStepSeconds)
        .whenStarted([] {
            if (SoundController* sound = SoundController::Instance()) sound->PlayEatSound();
        })
        .whenCompleted([this, p] {
            // Parked at full size, ready to come back with an undo.
            ChangePosition(p->object(), Piece::kParked.x, Piece::kParked.y);
            p->transform().setLocalScale({1, 1, 1});
        });
}

void CheckerBoard::Undo() {
    if (!canUndo || moveRed + moveBlack < 2) return;
    logic->Undo(2);
    if (moveBlack > 0) --moveBlack;
    if (moveRed > 0) --moveRed;
    // A selection made before the undo names a square of the old position.
    moveFrom = {-1, -1};
    clearHint();
    UndoRestorePosition();
    DoStartTurn();
}

void CheckerBoard::UndoRestorePosition() {
    GameManager* manager = myGameManager.get();
    // Views are placed in world coordinates, so the board goes back to its first placement
    // while they are.
    if (manager != nullptr) manager->ResetBoardTransform();
    for (Piece* p : redPieces) ChangePosition(p->object(), Piece::kParked.x, Piece::kParked.y);
    for (Piece* p : blackPieces) ChangePosition(p->object(), Piece::kParked.x, Piece::kParked.y);
    std::size_t nextRed = 0;
    std::size_t nextBlack = 0;
    const int n = std::min(boardSize, logic->BoardSize());
    auto place = [this](Piece* p, int x, int y, bool king) {
        if (king)
            p->CrownKing(false);
        else
            p->UncrownKing();
        ChangePosition(p->object(), x, y);
    };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Role role = logic->PieceAt(x, y);
            if ((role == Role::Black || role == Role::KING_RED) && nextRed < redPieces.size())
                place(redPieces[nextRed++], x, y, role == Role::KING_RED);
            else if ((role == Role::White || role == Role::KING_BLACK) &&
                     nextBlack < blackPieces.size())
                place(blackPieces[nextBlack++], x, y, role == Role::KING_BLACK);
        }
    }
    if (manager != nullptr) manager->AdjustBoard();
}

void CheckerBoard::pauseGame() {
    isPlaying = false;
}

void CheckerBoard::unpauseGame() {
    isPlaying = true;
}

void CheckerBoard::ApplyNewRules(RuleSet rules) {
    if (logic) logic->ApplyRuleSet(rules);
}

void CheckerBoard::UpdatePieceSkin(platform::PictureRef RedSide, platform::PictureRef BlackSide) {
    for (Piece* p : redPieces) {
        if (platform::ImageRenderer* r = p->Renderer()) r->setPicture(RedSide);
    }
    for (Piece* p : blackPieces) {
        if (platform::ImageRenderer* r = p->Renderer()) r->setPicture(BlackSide);
    }
}

Piece* CheckerBoard::getPiece(int x, int y) const {
    const Position at{x, y};
    // The lists have equal length; looking at them side by side finds either colour.
    for (std::size_t i = 0; i < redPieces.size(); ++i) {
        if (redPieces[i]->currentPosOnBoard == at) return redPieces[i];
        if (i < blackPieces.size() && blackPieces[i]->currentPosOnBoard == at)
            return blackPieces[i];
    }
    return nullptr;
}

void CheckerBoard::ChangePosition(platform::SceneObject& obj, int x, int y) {
    if (Piece* p = obj.component<Piece>()) p->currentPosOnBoard = {x, y};
    obj.transform().setPosition(
        {boardSizeCalculation.x + marginAdjustment.x + static_cast<float>(x),
         boardSizeCalculation.y + marginAdjustment.y + static_cast<float>(y), 0});
}

platform::Vec3 CheckerBoard::ConvertToBoardPosition(platform::Vec3 position) const {
    return {boardSizeCalculation.x + marginAdjustment.x + position.x,
            boardSizeCalculation.y + marginAdjustment.y + position.y, 0};
}

Hint* CheckerBoard::hintAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= boardSize || y >= boardSize) return nullptr;
    const std::size_t i = static_cast<std::size_t>(x) * static_cast<std::size_t>(boardSize) +
                          static_cast<std::size_t>(y);
    return i < hints.size() ? hints[i] : nullptr;
}

void CheckerBoard::clearHint() {
    for (Hint* h : hints) {
        if (h != nullptr) h->object().setActive(false);
    }
}

void CheckerBoard::ShowHintsLegalsMove() {
    clearHint();
    if (Mode == GameType::VsRobot && !(showHint && CurrentTurn == PlayerSide)) return;
    for (const Turn& turn : legalsMoves) {
        if (turn.empty()) continue;
        if (Hint* h = hintAt(turn.front().from.x, turn.front().from.y)) {
            h->object().setActive(true);
            h->SetCanMove();
        }
    }
}
