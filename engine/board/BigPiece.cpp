/*
 * Implements a piece that covers a rectangle of cells. One master sits in the upper left cell, and
 * on its first placement it fills the others with delegates that share its blockers object, the
 * mark by which the parts are found again. Lookups, disposal and activation with effects go from a
 * delegate to the master, which holds the picture. Without effects an activated piece leaves its
 * cells at once; otherwise the effects run first. A replacement piece, if the type has one, goes
 * into the master's cell.
 */
#include "engine/board/BigPiece.h"

#include "engine/board/Board.h"
#include "engine/data/PieceTypeData.h"
#include "engine/data/SettingsData.h"
#include "engine/effects/AEffect.h"
#include "engine/events/MatchEvents.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "host/Clock.h"

namespace Vesk {

using Data::Piece::PieceTypeData;
using Host::Vector2;
using Host::Vector3;
using Support::Coroutine;

namespace {

/// Unlike an ordinary piece's slide it is never eased.
Coroutine Slide(std::shared_ptr<IPiece> part, float duration, Callback callback) {
    // A duration of zero snaps instead of dividing by it, and the yield still puts the callback
    // off by one step.
    if (part->View() && duration <= 0.0f) {
        SnapToCenter(part->View());
        co_yield {};
    } else if (part->View()) {
        const Vector3 start = part->View()->LocalPosition();
        // The view may be disposed between steps, so it is tested each time; the callback runs
        // even then.
        for (float progress = 0.0f; progress < 1.0f && part->View();) {
            progress += Host::GetClock().DeltaTime() / duration;
            part->View()->SetLocalPosition(Host::Lerp(start, Vector3(0.0f), progress));
            co_yield {};
        }
    }
    if (callback) {
        callback();
    }
}

} // namespace

// Each side is at least 1, so (0, 3) becomes (1, 3). The coordinates start as the master's, and a
// delegate sets its own afterwards.
BigPiece::BigPiece(Board& board, const PieceTypeData* type, Vector2Int size)
    : IBigPiece(board, type), m_size(glm::max(size, 1)), m_internalCoords(MasterCoords()), m_motion(board, *this) {}

// Shape

bool BigPiece::IsGroundPiece(Direction fallDirection) const {
    // Internal coordinates count from the lower left part, so in a 2x3 piece falling down the two
    // parts with y 0 are the ground.
    switch (fallDirection) {
    case Direction::Up: return m_internalCoords.y == m_size.y - 1;
    case Direction::Right: return m_internalCoords.x == m_size.x - 1;
    case Direction::Down: return m_internalCoords.y == 0;
    case Direction::Left: return m_internalCoords.x == 0;
    default: return false;
    }
}

// Start, end (not reached) and step, so the parts at the leading edge come first: a 2x3 piece
// falling right takes x 1, then 0. Down and left both begin at (0, 0).
FallProcessOrder BigPiece::GetFallProcessOrder(Direction fallDirection) const {
    switch (fallDirection) {
    case Direction::Right: return {{m_size.x - 1, 0}, {-1, m_size.y}, {-1, 1}};
    case Direction::Up: return {{0, m_size.y - 1}, {m_size.x, -1}, {1, -1}};
    default: return {{0, 0}, m_size, {1, 1}};
    }
}

IBigPiece* BigPiece::GetPiece(int x, int y) const {
    return Master() != nullptr ? Master()->GetPiece(x, y) : nullptr;
}

ViewRef BigPiece::MainView() const {
    return Master() != nullptr ? Master()->View() : nullptr;
}

// Steps back to the lower left cell, then up to the top row: part (1, 0) of a 2x2 piece in cell
// (5, 3) has its master in (4, 4).
Vector2Int BigPiece::MasterCell(const IBigPiece& part, const ISlot& slot) {
    return slot.Coords() - part.InternalCoords() + Vector2Int(0, part.Size().y - 1);
}

// Goes column by column, so part (x, y) has index x * height + y. The master's composition is
// stored in this order and its GetPiece relies on it. Cells off the board are listed too.
std::vector<Vector2Int> BigPiece::CoveredCoords(const ISlot& slot) const {
    std::vector<Vector2Int> coords;
    for (int x = 0; x < m_size.x; ++x) {
        for (int y = 0; y < m_size.y; ++y) {
            coords.push_back(slot.Coords() - m_internalCoords + Vector2Int(x, y));
        }
    }
    return coords;
}

bool BigPiece::Equals(const IPiece& other) const {
    return other.IsBigPiece() && other.Type() == Type() && other.Color() == Color() &&
           other.AsBigPiece()->Size() == m_size;
}

// A delegate's clone is a master as well, which makes its own delegates when first put in a slot.
std::shared_ptr<IPiece> BigPiece::Clone() const {
    return std::make_shared<BigPieceMaster>(m_board, Type(), m_size);
}

// Life

void BigPiece::RemoveFromSlot(ISlot&) {
    // The slots may hold the last references, so this part and the master are kept alive until
    // Dispose is done.
    const auto pin = Pin();
    const auto master = Support::Shared(Master());
    LeaveCells();
    Dispose();
}

/// Looks for the parts instead of working their cells out: they may be in the middle of a fall.
void BigPiece::LeaveCells() {
    for (ISlot* slot : m_board.GetBoardModel().Slots()) {
        if (slot->GetPiece() != nullptr && &slot->GetPiece()->Blockers() == &Blockers()) {
            slot->SetPiece(nullptr);
        }
    }
}

bool BigPiece::Activate(ISlot& slot) {
    return MayBeActivated() && ActivatePiece(slot);
}

bool BigPiece::ActivatePiece(ISlot& slot) {
    if (WillBeDestroyed()) {
        return false;
    }
    // Set before anything runs, so a repeated activation of this part returns false.
    SetWillBeDestroyed(true);
    const Self self = Support::Shared(this);
    const auto master = Support::Shared(Master());
    ISlot* masterSlot = m_board.GetSlot(MasterCell(*this, slot));
    if (!HasEffects()) {
        Leave(masterSlot);
    } else if (IsDelegate()) {
        // The master runs the effects and raises the event for its own slot; going on from here
        // would raise a second one.
        return master && masterSlot != nullptr && master->ActivatePiece(*masterSlot);
    } else {
        m_board.RunLogicRoutine(Run(self, slot));
    }
    m_board.Events().Piece.OnActivated(slot, *this);
    return true;
}

void BigPiece::Leave(ISlot* masterSlot) {
    // The replacement goes in only while the cell is empty or still the master's, so a piece that
    // has moved in is not overwritten.
    const bool keepsPlace = masterSlot != nullptr && ReplacementPiece() != nullptr &&
                            (masterSlot->GetPiece() == nullptr || masterSlot->GetPiece() == Master());
    if (keepsPlace) {
        m_board.ReplacePieceWithType(*masterSlot, *ReplacementPiece(), Color(), true);
    }
    LeaveCells();
    Dispose();
}

// Holding self by value keeps the piece alive while the effects run, even when its slots have let
// go of it. Without a replacement a second routine frees the cells early; with one, that is left
// to Leave.
Coroutine BigPiece::Run(Self self, ISlot& slot) {
    m_board.RunLogicRoutine(HidePiece(self));
    if (ReplacementPiece() == nullptr) {
        m_board.RunLogicRoutine(ClearSlotsRoutine(self));
    }
    for (const auto effects = Type()->Effects(); const auto& effect : effects) {
        co_yield effect->Run(self, View(), CoveredCoords(slot), m_board);
    }
    if (ReplacementPiece() == nullptr) {
        Dispose();
    } else {
        // Its other parts were free to fall meanwhile, and took the master along.
        const SlotList current = m_board.GetSlotsWithPiece(*this);
        // If no slot holds this part now, the slot of the activation serves, and Leave checks what
        // is in it.
        Leave(current.empty() ? &slot : current.front());
    }
}

Coroutine BigPiece::ClearSlotsRoutine(Self) {
    co_yield Utils::WaitForLogicTime(0.0f);
    LeaveCells();
}

void BigPiece::Dispose() {
    if (const auto master = Support::Shared(Master())) {
        master->Dispose();
    }
}

// Movement

void BigPiece::UpdateView(Callback callback, float duration) {
    StopBouncing();
    // A duration of zero or less means the swapping time from the settings.
    const float seconds = duration > 0.0f ? duration : m_board.GetSettingsData().SwappingDuration();
    m_board.RunVisualRoutine(Slide(Support::Shared(this), seconds, std::move(callback)));
}

void BigPiece::UpdateViewTeleport(Callback callback, bool isMoving, bool isFalling) {
    m_currentSpeed = 1.0f;
    m_motion.Teleport(std::move(callback), isMoving, isFalling);
}

void BigPiece::Fall(int fallingSlot) {
    // Only the start of a fall sets the initial speed; further steps keep the current one.
    if (!IsFalling()) {
        m_currentSpeed = m_board.GetSettingsData().InitialSpeed();
    }
    m_motion.Fall(fallingSlot, true);
}

void BigPiece::StopFallingState(ISlot& slot) {
    if (IsFalling()) {
        SetIsFalling(false);
        // A fall ends a step early in logic time, and without a bounce curve nothing else would finish the way.
        SnapToCenter(View());
        // The bounce gets the speed reached, which goes back to 1 for the next movement.
        m_motion.StartBouncing(m_motion.Bounce(std::exchange(m_currentSpeed, 1.0f)));
        m_board.Events().Slot.OnStabilized(slot);
    }
}

// The master

BigPieceMaster::BigPieceMaster(Board& board, const PieceTypeData* type, Vector2Int size)
    : BigPiece(board, type, size) {}

void BigPieceMaster::AddToSlot(ISlot& slot) {
    if (!slot.CanHavePiece(this)) {
        return;
    }
    const auto pin = Pin();
    AddView(slot);
    TakeOver(slot);
    // Delegates are made on the first placement only; later calls place the master alone.
    if (std::exchange(m_firstTime, false)) {
        SetToSlots(slot);
    }
}

void BigPieceMaster::SetToSlots(ISlot& slot) {
    // For a 2x2 master in cell (4, 4) the origin is (4, 3), and the delegate in (5, 3) gets
    // internal coordinates (1, 0). The entries for the master itself and for cells off the board
    // stay null.
    const Vector2Int origin = slot.Coords() - m_internalCoords;
    const std::vector<Vector2Int> covered = CoveredCoords(slot);
    m_composition.resize(covered.size());
    for (std::size_t i = 0; i < covered.size(); ++i) {
        ISlot* cell = m_board.GetSlot(covered[i]);
        if (cell == nullptr) {
            continue;
        }
        if (cell == &slot) {
            cell->SetPiece(Support::Shared(this));
        } else {
            m_composition[i] = std::make_shared<BigPieceDelegate>(*this, covered[i] - origin, m_board);
            m_composition[i]->AddToSlot(*cell);
        }
        cell->SetIsFixed(true);
    }
}

void BigPieceMaster::AddView(ISlot& slot) {
    const ViewRef parent = slot.View();
    // Without a slot view nothing is made, and a later placement tries again.
    if (View() || !parent) {
        return;
    }
    SetView(parent->AddChild(nullptr));
    SnapToCenter(View());
    const ViewRef picture = View()->AddChild(Type() != nullptr ? Type()->GetTemplate(Color()) : nullptr);
    picture->SetLocalPosition(Vector3(m_board.View()->SlotSize() * Vector2(0.5f, -0.5f), 0.0f));
    if (Type() == nullptr || Type()->ResizeAsset()) {
        picture->SetScale(Vector3(m_size, 0.0f));
    }
    AddLayerViews();
}

IBigPiece* BigPieceMaster::GetPiece(int x, int y) const {
    if (m_composition.empty() || x < 0 || y < 0 || x >= m_size.x || y >= m_size.y) {
        return nullptr;
    }
    // The master's own entry in the composition is null, so it is answered here.
    if (Vector2Int(x, y) == MasterCoords()) {
        return Master();
    }
    return m_composition[static_cast<std::size_t>(x * m_size.y + y)].get();
}

void BigPieceMaster::Dispose() {
    const auto pin = Pin();
    DisposeLayers();
    DisposeView();
    // Calls DisposeDelegate, because a delegate's Dispose leads back to this method and would
    // never end.
    for (const auto& part : m_composition) {
        if (part) {
            part->DisposeDelegate();
        }
    }
}

// The other parts

BigPieceDelegate::BigPieceDelegate(BigPieceMaster& mainPiece, Vector2Int internalCoords, Board& board)
    : BigPiece(board, mainPiece.Type(), mainPiece.Size()), m_mainPiece(mainPiece) {
    m_internalCoords = internalCoords;
    // LeaveCells compares the address of the blockers, so a delegate with its own would be left
    // behind in its slot.
    m_blockers = mainPiece.m_blockers;
    SetColor(mainPiece.Color());
}

void BigPieceDelegate::AddToSlot(ISlot& slot) {
    const auto self = Support::Shared(this);
    // Whatever else is in the cell is destroyed first, but adding the delegate to its own slot
    // again must not destroy it.
    if (slot.GetPiece() != this) {
        slot.DestroyPiece();
    }
    slot.SetPiece(self);
    AddView(slot);
}

void BigPieceDelegate::AddView(ISlot& slot) {
    const ViewRef parent = slot.View();
    if (View() || !parent) {
        return;
    }
    // This view gets no picture of its own, as the master's stands for the whole piece.
    SetView(parent->AddChild(nullptr));
    SnapToCenter(View());
    View()->SetScale(View()->Scale() * Vector3(m_size, 0.0f));
}

void BigPieceDelegate::DisposeDelegate() {
    DisposeView();
}

} // namespace Vesk
