/*
 * Carries a layer through its life on the board: it is built and subscribed to board events,
 * registered on a cell or on the piece there, worn down by hits and turns, then removed and
 * perhaps succeeded by its replacement. Hits come in through `Activate`, turns through the two
 * stable-behaviour handlers, and both end in `Destroy`, which starts a delayed removal routine per
 * covered cell. The kind's flags decide first, and its behaviours can add to them at nearly every
 * step. Since hooks and events may drop the last reference to a blocker, methods that call out
 * hold a pin on it.
 */
#include "engine/board/Blocker.h"

#include "engine/board/BigPiece.h"
#include "engine/board/Board.h"
#include "engine/board/Piece.h"
#include "engine/data/BlockerTypeData.h"
#include "engine/effects/ABlockerBehaviour.h"
#include "engine/effects/AEffect.h"
#include "engine/events/MatchEvents.h"
#include "engine/view/ITransform.h"
#include "host/Clock.h"
#include "support/Algorithms.h"
#include "support/Numbers.h"

#include <algorithm>

namespace Vesk {

using Data::Blocker::ABlockerBehaviour;
using Data::Blocker::BlockerData;
using Data::Blocker::BlockerTypeData;
using Support::Coroutine;

namespace {

int Frame() {
    return Host::GetClock().FrameCount();
}

// Adds in double, so a late frame plus a long window cannot overflow int before the conversion.
int FramesFromNow(int frames) {
    return Support::Truncate(static_cast<double>(Frame()) + frames);
}

const BlockerTypeData& TypeOf(const BlockerData& placement) {
    if (placement.Type() == nullptr) {
        throw Support::ArgumentNullException("A blocker needs a kind.");
    }
    return *placement.Type();
}

/// Where a big piece stands, remembered so that a typeless one can take its place and carry a layer.
class Footprint {
public:
    // Has to be built while the piece still stands, because cell and size are read from it. An
    // empty cell or an ordinary piece leaves the master slot null, which turns `FillWithCarrier`
    // into a no-op.
    Footprint(Board& board, const ISlot& slot) : m_board(board) {
        if (const IBigPiece* part = slot.GetPiece() != nullptr ? slot.GetPiece()->AsBigPiece() : nullptr) {
            m_masterSlot = board.GetSlot(BigPiece::MasterCell(*part, slot));
            m_size = part->Size();
        }
    }

    /// Does nothing where there was no big piece, or where it still is.
    void FillWithCarrier() const {
        if (m_masterSlot != nullptr && m_masterSlot->GetPiece() == nullptr) {
            std::make_shared<BigPieceMaster>(m_board, nullptr, m_size)->AddToSlot(*m_masterSlot);
        }
    }

private:
    Board& m_board;
    ISlot* m_masterSlot = nullptr;
    Vector2Int m_size{0};
};

} // namespace

// Works in two steps because `Enable` is virtual and pins the blocker: the object must be fully
// built and already owned by a shared pointer. A placement without a kind throws before anything
// is allocated or counted.
std::shared_ptr<IBlocker> Blocker::Create(const BlockerData& placement, Board& board, bool hasBeenHit) {
    const Self blocker(TypeOf(placement).Multislot() ? new MultislotBlocker(placement, board, hasBeenHit)
                                                     : new Blocker(placement, board, hasBeenHit));
    blocker->Enable(placement);
    return blocker;
}

// Copies the goal data, so the placement need not outlive the blocker. Hits and turns start from
// the kind, not from the placement.
Blocker::Blocker(const BlockerData& placement, Board& board, bool hasBeenHit)
    : m_board(board), m_type(TypeOf(placement)),
      m_goalData(placement.Goal() != nullptr ? std::make_shared<Data::GoalData>(*placement.Goal()) : nullptr),
      m_targetsOffset(placement.DefaultTargetsOffset()), m_hits(m_type.Hits()), m_remainingTurns(m_type.LifeTurns()),
      m_hasBeenHit(hasBeenHit) {}

// Whatever is counted and subscribed here is undone in `Dispose`, so the two must change together.
void Blocker::Enable(const BlockerData&) {
    // Decided before the behaviours run, so one that changes the hit flag has no say in it. A kind
    // that is its own replacement also starts protected, even when first placed.
    const bool startsProtected = m_hasBeenHit || m_type.ReplacementBlocker() == &m_type;
    m_board.ChangeTypeCount(m_type, 1);
    m_board.Events().Board.Destabilized.Add(this, &Blocker::RunStableBehaviourOnMoveDone);
    m_board.Events().Board.StartedIdling.Add(this, &Blocker::RunStableBehaviourOnStartedIdling);
    if (m_type.DestroyByGoal() && m_goalData) {
        CreateGoal();
    }
    ForEachBehaviour([&](const ABlockerBehaviour& behaviour) { behaviour.Enable(m_board, *this); });
    if (startsProtected) {
        m_protectUntil = FramesFromNow(m_type.InitialProtectTime());
    }
}

// May be called repeatedly; the flag is set first, so a call that comes back in through an event
// or behaviour returns at once.
void Blocker::Dispose() {
    if (std::exchange(m_isDisposed, true)) {
        return;
    }
    const auto pin = Pin();
    Events::MatchEvents& events = m_board.Events();
    events.Blocker.Created.Remove(this, &Blocker::OnBlockerUpdated);
    events.Blocker.Destroyed.Remove(this, &Blocker::OnBlockerUpdated);
    events.Board.StartedIdling.Remove(this, &Blocker::RunStableBehaviourOnStartedIdling);
    events.Board.Destabilized.Remove(this, &Blocker::RunStableBehaviourOnMoveDone);
    if (m_goal) {
        DisposeGoal();
    }
    m_board.ChangeTypeCount(m_type, -1);
    ForEachBehaviour([&](const ABlockerBehaviour& behaviour) { behaviour.OnBlockerViewDispose(*this, m_board); });
    // The member is cleared before the view is disposed, so `View()` no longer hands it out.
    if (const ViewRef view = std::exchange(m_view, nullptr)) {
        view->Dispose();
    }
}

template <class Hook>
void Blocker::ForEachBehaviour(Hook hook) {
    const auto pin = Pin();
    for (const auto& behaviour : m_type.Behaviours()) {
        hook(*behaviour);
    }
}

template <class Question>
bool Blocker::BehaviourAndCheck(Question question) {
    // True for a kind without behaviours; the first refusal ends the search.
    return std::ranges::all_of(m_type.Behaviours(), [&](const auto& behaviour) { return question(*behaviour); });
}

template <class Question>
bool Blocker::BehaviourOrCheck(Question question) {
    // False for a kind without behaviours, which leaves the decision to the kind's own flag.
    return std::ranges::any_of(m_type.Behaviours(), [&](const auto& behaviour) { return question(*behaviour); });
}

// Rules

bool Blocker::IsProtected() const {
    // The end frame is already open: a hit at frame 100 with a delay of 5 protects frames 100 to
    // 104, and a delay of 0 protects none.
    return Frame() < m_protectUntil;
}

// Only weights count, so two different blockers of equal weight compare as 0.
int Blocker::CompareTo(const IBlocker& other) const {
    const int weight = m_type.Weight();
    const int otherWeight = other.Type().Weight();
    return weight == otherWeight ? 0 : weight < otherWeight ? -1 : 1;
}

// The front of a layer list is taken as its top. The test is by weight, not identity, so an
// equally heavy front layer also lets this one pass. Being front in either the cell's or the
// piece's list is enough.
bool Blocker::CanActivate(const ISlot& slot, const SlotList* slots) {
    const auto isOnTop = [&](const BlockerList& layers) { return !layers.empty() && CompareTo(*layers.front()) == 0; };
    return !m_activated && !m_isDisposed && (isOnTop(slot.Blockers()) || isOnTop(slot.PieceBlockers())) &&
           BehaviourAndCheck([&](const ABlockerBehaviour& rule) { return rule.CanActivate(slot, *this, slots); });
}

bool Blocker::CanActivateAtAnchor() {
    return !m_slots.empty() && CanActivate(*m_slots.front(), nullptr);
}

// Changes nothing, unlike `Activate`, which opens a protection window. It also demands a hit left,
// whereas `Activate` destroys a blocker that has none.
bool Blocker::CanBeHit(const ISlot& slot, const SlotList* slots) {
    return m_hits >= 1 && CanActivate(slot, slots) && !IsProtected();
}

// A cell layer that keeps pieces out refuses the swap outright; a layer on a piece is not judged
// by that flag.
bool Blocker::CanSwap(const ISlot* origin, const ISlot& slot) {
    const bool fillsCell = !m_type.PieceBlocker() && m_type.BlockContainPiece();
    return !fillsCell && !m_type.BlockSwap() &&
           BehaviourAndCheck([&](const ABlockerBehaviour& rule) { return rule.CanSwap(origin, slot, *this); });
}

// Behaviours can add a block here but cannot lift the one set by the kind.
bool Blocker::BlocksMatches(const ISlot& origin, const ISlot* destination) {
    return m_type.BlockMatch() || BehaviourOrCheck([&](const ABlockerBehaviour& rule) {
               return rule.BlocksMatches(origin, destination, *this);
           });
}

bool Blocker::BlockContainPiece(const ISlot& origin, const IPiece* piece) {
    return m_type.BlockContainPiece() || BehaviourOrCheck([&](const ABlockerBehaviour& rule) {
               return rule.BlockContainPiece(origin, piece, *this);
           });
}

bool Blocker::CanStopEffect(ISlot& slot, Direction direction) {
    return m_type.StopEffects() ||
           BehaviourOrCheck([&](const ABlockerBehaviour& rule) { return rule.CanStopEffect(slot, direction, *this); });
}

bool Blocker::ProtectsPiece() {
    return m_type.ProtectsPiece() ||
           BehaviourOrCheck([&](const ABlockerBehaviour& rule) { return rule.ProtectsPiece(*this); });
}

// Placing

void Blocker::AddToSlot(ISlot& slot) {
    const auto pin = Pin();
    Place(slot);
    // No cell accepted the blocker, so the count and subscriptions made in `Enable` have to be
    // taken back.
    if (m_slots.empty()) {
        Dispose();
    }
}

void Blocker::Cover(ISlot& slot) {
    // All parts of a big piece share their layers, so the first of its cells has done the work for the others.
    if (m_isDisposed ||
        (m_type.PieceBlocker() && (HoldsLayer(slot.PieceBlockers(), *this) || !slot.CanHavePiece(slot.GetPiece())))) {
        return;
    }
    if (slot.GetPiece() != nullptr && BlockContainPiece(slot, slot.GetPiece())) {
        EvictPiece(slot);
    }
    // Recorded before registering, because listeners and `MultislotBlocker::AddView` look the cell
    // up in `Slots()`. A failed registration takes it out again.
    m_slots.push_back(&slot);
    bool isGrowing = !m_type.Multislot() && RemoveLayerOfSameSet(slot);
    if (m_type.PieceBlocker()) {
        // `|=` does not short-circuit, so a one-cell piece layer searches twice and can displace
        // two layers of its set, while a multislot one searches once. A multislot cell layer
        // displaces none.
        isGrowing |= RemoveLayerOfSameSet(slot);
        if (!RegisterOnPiece(slot)) {
            m_slots.pop_back();
            return;
        }
    } else {
        slot.RegisterBlocker(*this);
    }
    m_board.Events().Blocker.OnCreated(slot, *this, isGrowing);
    AddView(slot);
    // Listeners of the creation event may have disposed the blocker by now, hence the second look
    // at the flag.
    if (m_goal && !m_isDisposed) {
        FollowGoal();
    }
}

// The footprint comes first, since the piece cannot be measured once destroyed. Only a piece layer
// needs a carrier in its place; a cell layer lies on the cell itself.
void Blocker::EvictPiece(ISlot& slot) {
    const Footprint footprint(m_board, slot);
    slot.DestroyPiece();
    if (m_type.PieceBlocker()) {
        footprint.FillWithCarrier();
    }
}

bool Blocker::RemoveLayerOfSameSet(ISlot& slot) {
    const BlockerSet* set = m_board.GetBlockerSetForType(m_type);
    IBlocker* former = set != nullptr ? Board::GetBlockerInSlot(&slot, *set) : nullptr;
    if (former != nullptr) {
        slot.RemoveBlocker(*former, true, true);
    }
    return former != nullptr;
}

// An empty cell gets a typeless, colourless piece just to carry the layer. The slot is read again
// after each step, and the result is false if it still holds no piece.
bool Blocker::RegisterOnPiece(ISlot& slot) {
    if (slot.GetPiece() == nullptr) {
        std::make_shared<Piece>(m_board, nullptr, kNoColor)->AddToSlot(slot);
    }
    if (slot.GetPiece() != nullptr) {
        slot.GetPiece()->RegisterBlocker(*this);
    }
    return slot.GetPiece() != nullptr;
}

// A blocker has at most one view, so further calls do nothing until it is cleared.
void Blocker::AddView(ISlot& slot) {
    ViewRef parent = slot.View();
    if (m_view || m_isDisposed || !parent) {
        return;
    }
    int order = m_type.Weight();
    if (!m_type.PieceBlocker()) {
        const BoardModel& grid = m_board.GetBoardModel();
        // Scales cell layers by the number of cells in the grid: weight 2 on a 9 by 9 grid gives
        // order 162, while a piece layer keeps plain 2 under its piece's view.
        order = Support::WrappingMultiply(order, grid.Width() * grid.Height());
    } else if (const IPiece* piece = slot.GetPiece()) {
        parent = piece->IsBigPiece() ? piece->AsBigPiece()->MainView() : piece->View();
    }
    // Otherwise the piece has no view yet, and will ask again when it has.
    if (parent) {
        m_view = parent->AddChild(m_type.GetTemplate());
        m_view->SetSortingOrder(order);
        ForEachBehaviour(
            [&](const ABlockerBehaviour& behaviour) { behaviour.OnBlockerViewAddedToSlot(slot, m_board, *this); });
    }
}

// Keeps the shape by moving each cell by its offset from the first: cells (2,5) and (3,5) sent to
// (4,4) end at (4,4) and (5,4). The order of `m_slots` is kept too, which `FindCell` relies on.
// Without a duration the callback runs before this returns.
void Blocker::RelocateTo(ISlot& targetSlot, float duration, Callback callback) {
    const Self self = Support::Shared(this);
    const SlotList former = std::exchange(m_slots, {});
    for (ISlot* from : former) {
        if (ISlot* to = m_board.GetSlot(targetSlot.Coords() + from->Coords() - former.front()->Coords())) {
            from->TransferBlocker(*this, *to);
            m_slots.push_back(to);
        } else {
            // It keeps covering what it cannot leave, and so is still removed from there in the end.
            m_slots.push_back(from);
        }
    }
    if (const ViewRef parent = targetSlot.View(); m_view && parent) {
        m_view->SetParent(parent);
    }
    if (duration > 0.0f) {
        m_board.RunVisualRoutine(
            SlideToCenter([self] { return self->View(); }, m_board.GetSettingsData(), duration, std::move(callback)));
        return;
    }
    SnapToCenter(m_view);
    if (callback) {
        callback();
    }
}

// Hits and turns

bool Blocker::Activate(ISlot& slot, const SlotList* slots, int activatedByColor) {
    const auto pin = Pin();
    // The order matters: `AcceptHit` opens a protection window, so it must not run for a hit that
    // the rules refuse.
    if (!CanActivate(slot, slots) || !AcceptHit(slot)) {
        return false;
    }
    // With 3 hits, two calls bring the count to 1 and the third destroys, leaving the count at 1.
    if (m_hits > 1) {
        HitBlocker(slot, activatedByColor);
    } else {
        Destroy(slot, true, true, activatedByColor);
    }
    return true;
}

bool Blocker::AcceptHit(const ISlot&) {
    if (IsProtected()) {
        return false;
    }
    m_protectUntil = FramesFromNow(m_type.DelayProtectTime());
    return true;
}

void Blocker::HitBlocker(ISlot& slot, int activatedByColor) {
    // Lowered before the behaviours run, so they see the hits that remain.
    --m_hits;
    m_hasBeenHit = true;
    FireStopEffectAnimation(slot, activatedByColor);
    ForEachBehaviour([&](const ABlockerBehaviour& behaviour) { behaviour.Hit(slot, m_board, *this); });
}

void Blocker::FireStopEffectAnimation(ISlot& slot, int matchColor) {
    // Clearing the flag makes the animation play once per stopped effect, even when several cells
    // are being left.
    if (std::exchange(m_stoppedEffect, false)) {
        ForEachBehaviour([&](const ABlockerBehaviour& behaviour) {
            behaviour.PlayStopEffectAnimation(slot, *this, m_board, matchColor);
        });
    }
}

bool Blocker::PlayRevealAnimation() {
    if (m_type.Behaviours().empty()) {
        return false;
    }
    const auto pin = Pin();
    m_type.Behaviours().front()->PlayRevealAnimation(m_board, *this);
    return true;
}

// Takes the turns that `RunStableBehaviourOnMoveDone` put off because the board was still stable,
// so one action is not counted twice.
void Blocker::RunStableBehaviourOnStartedIdling(bool destabilizeStartedByMovement) {
    if (!IsOnBoard()) {
        return;
    }
    const auto pin = Pin();
    if (destabilizeStartedByMovement) {
        ConsumeTurn();
    }
    ForEachBehaviour([&](const ABlockerBehaviour& behaviour) {
        behaviour.OnStartedIdling(m_board, *this, destabilizeStartedByMovement);
    });
}

void Blocker::RunStableBehaviourOnMoveDone(bool byMovement, bool isBoardStable) {
    if (!IsOnBoard()) {
        return;
    }
    const auto pin = Pin();
    // An action on a still board is counted when the board has settled again.
    if (!isBoardStable) {
        ConsumeTurn();
    }
    ForEachBehaviour(
        [&](const ABlockerBehaviour& behaviour) { behaviour.OnMoveDone(m_board, *this, byMovement, isBoardStable); });
}

bool Blocker::IsOnBoard() const {
    return !m_isDisposed && !m_slots.empty() && !m_board.IsDestroyed();
}

void Blocker::ConsumeTurn() {
    // A turn is used up only while the blocker could be activated, so one buried under another
    // layer does not age. A count that starts at 0 means no limit; from 2, the second counted turn
    // destroys it, whatever its hits or protection.
    if (m_remainingTurns > 0 && CanActivateAtAnchor() && --m_remainingTurns == 0) {
        Destroy(*m_slots.front(), true, true, kNoColor);
    }
}

// Destruction

void Blocker::ForceActivate(ISlot& slot, bool effect, bool doReplace) {
    // Skips the rules, the protection window and the remaining hits, but not the guard against a
    // second destruction.
    Destroy(slot, effect, doReplace, kNoColor);
}

void Blocker::Destroy(ISlot& slot, bool effect, bool doReplace, int activatedByColor) {
    // Marks the destruction as begun, so hits during the removal delay cannot start another;
    // `CancelActivation` reopens it.
    if (m_isDisposed || std::exchange(m_activated, true)) {
        return;
    }
    const auto pin = Pin();
    // Iterates over a copy of the cells, so changes to `m_slots` do not disturb the loop. The
    // exchange lets the kind's effects run for the first cell only.
    for (ISlot* covered : CellsToLeave(slot)) {
        ActivateBlocker(*covered, std::exchange(effect, false), doReplace, activatedByColor);
    }
}

void Blocker::ActivateBlocker(ISlot& slot, bool effect, bool doReplace, int activatedByColor) {
    const Self self = Support::Shared(this);
    if (effect && !m_type.Effects().empty()) {
        m_board.RunLogicRoutine(Run(self, slot));
    }
    FireStopEffectAnimation(slot, activatedByColor);
    float delay = 0.0f;
    // The slowest behaviour sets the wait: answers of 0.2 and 0.5 remove the layer after 0.5. The
    // effects run in a routine of their own and do not extend it.
    ForEachBehaviour(
        [&](const ABlockerBehaviour& behaviour) { delay = std::max(delay, behaviour.Activate(slot, *this, m_board)); });
    m_board.RunLogicRoutine(RemoveBlocker(self, slot, delay, doReplace));
}

Coroutine Blocker::Run(Self, ISlot& slot) {
    // Gathered before the first effect, so all effects get the same cells even if the blocker
    // moves meanwhile.
    std::vector<Vector2Int> coords;
    for (const ISlot* covered : m_slots) {
        coords.push_back(covered->Coords());
    }
    for (const auto& effect : m_type.Effects()) {
        co_yield effect->Run(Support::Shared(slot.GetPiece()), m_view, coords, m_board);
    }
}

Coroutine Blocker::RemoveBlocker(Self, ISlot& slot, float delay, bool doReplace) {
    // Index and piece are taken before the wait, because either the layer or the piece may have
    // moved by the time it ends.
    const int index = Support::IndexOf(m_slots, &slot);
    const auto piece = Support::Shared(slot.GetPiece());
    const bool shields = piece && m_type.ProtectsPiece();
    const bool wasLeaving = piece && piece->WillBeDestroyed();
    // While its shield goes, the piece must neither match, swap nor be activated.
    if (shields) {
        piece->SetWillBeDestroyed(true);
        piece->ProtectPiece();
    }
    if (delay > 0.0f) {
        co_yield Utils::WaitForLogicTime(delay);
    }
    // A piece that was already leaving keeps its mark.
    if (shields && !wasLeaving) {
        piece->SetWillBeDestroyed(false);
    }

    if (ISlot* current = FindCell(slot, index)) {
        LeaveCell(*current, doReplace);
    } else if (piece && HoldsLayer(piece->Blockers(), *this)) {
        // Its piece has left the board first. It still counts as destroyed, but there is nothing to leave a layer on.
        piece->UnregisterBlocker(*this);
        m_board.Events().Blocker.OnDestroyed(*m_slots.front(), *this, false);
        Dispose();
    } else {
        slot.SetUnstable();
    }
}

// Remembers the cell before unregistering, so that a pending removal still finds it through
// `FindCell` and can finish there. Piece layers are not affected.
void Blocker::Vacate(ISlot& slot) {
    if (HoldsLayer(slot.Blockers(), *this)) {
        m_vacated.push_back(&slot);
        slot.UnregisterBlocker(*this);
    }
}

// A cell layer is found by index, since `RelocateTo` preserves the order: index 1 of cells A, B
// becomes D after a move to C, D. A piece layer travels with its piece, so the whole board is
// searched when the former cell no longer has it.
ISlot* Blocker::FindCell(ISlot& former, int index) const {
    const auto isHere = [this](const ISlot* slot) {
        return HoldsLayer(m_type.PieceBlocker() ? slot->PieceBlockers() : slot->Blockers(), *this);
    };
    if (!m_type.PieceBlocker()) {
        ISlot* slot = index >= 0 && index < Support::Count(m_slots) ? m_slots[index] : &former;
        return isHere(slot) || Support::Contains(m_vacated, slot) ? slot : nullptr;
    }
    if (isHere(&former)) {
        return &former;
    }
    const SlotList& all = m_board.GetBoardModel().Slots();
    const auto found = std::ranges::find_if(all, isHere);
    return found != all.end() ? *found : nullptr;
}

void Blocker::LeaveCell(ISlot& slot, bool doReplace) {
    // Taken before the layer goes, as the piece may go with it.
    const Footprint footprint(m_board, slot);
    slot.RemoveBlocker(*this, false, doReplace);
    // Only the first cell of a multislot blocker places the replacement; otherwise each covered
    // cell would create one.
    const bool isAnchor = !m_type.Multislot() || &slot == m_slots.front();
    if (doReplace && isAnchor && m_type.ReplacementBlocker() != nullptr) {
        if (m_type.PieceBlocker() && m_type.ReplacementBlocker()->PieceBlocker()) {
            footprint.FillWithCarrier();
        }
        ReplaceBlocker(slot);
    }
    slot.SetUnstable();
}

// The successor takes over this blocker's placement data with only the kind changed. Passing true
// marks it as hit, so it starts protected and the blow that removed its predecessor does not wear
// it down as well.
void Blocker::ReplaceBlocker(ISlot& slot) {
    BlockerData placement(*this);
    placement.SetType(m_type.ReplacementBlocker());
    Create(placement, m_board, true)->AddToSlot(slot);
}

// Several cells

void MultislotBlocker::Enable(const BlockerData& placement) {
    Blocker::Enable(placement);
    // Must be set before `AddToSlot`, because `Place` walks this size.
    m_size = placement.Size();
}

// The given slot is the top left cell, and y falls going down: size 2 by 3 at (3,5) covers x 3 to
// 4 and y 5 to 3. Places where the board has no cell are skipped.
void MultislotBlocker::Place(ISlot& slot) {
    for (int x = 0; x < m_size.x; ++x) {
        for (int y = 0; y < m_size.y; ++y) {
            if (ISlot* cell = m_board.GetSlot(slot.Coords() + Vector2Int(x, -y))) {
                Cover(*cell);
                // Each cell gets its own window here, whether or not the blocker replaces another.
                m_protectSlotUntil[cell] = FramesFromNow(Type().InitialProtectTime());
            }
        }
    }
}

// `Cover` calls this for each cell, but only the first covered one may carry the view.
void MultislotBlocker::AddView(ISlot& slot) {
    if (!Slots().empty() && Slots().front() == &slot) {
        Blocker::AddView(slot);
    }
}

bool MultislotBlocker::AcceptHit(const ISlot& slot) {
    // Unlike that of a one-cell blocker, this window includes its last frame.
    int& slotProtectedUntil = m_protectSlotUntil[&slot];
    // The kind chooses between one window for the whole blocker and one per cell. A hit at frame
    // 100 with a delay of 5 shuts out frames 100 to 105, and 106 is the first to count.
    if (Frame() <= (Type().ProtectAllSlots() ? m_protectUntil : slotProtectedUntil)) {
        return false;
    }
    m_protectUntil = slotProtectedUntil = FramesFromNow(Type().DelayProtectTime());
    return true;
}

// One heavier blocking layer on any other covered cell holds the whole blocker down. The activated
// cell is left to the base check, and layers on pieces are ignored if this kind keeps pieces out.
bool MultislotBlocker::CanActivate(const ISlot& activatedSlot, const SlotList* slots) {
    const auto isHeldDown = [&](const ISlot* slot) {
        return slot != &activatedSlot && (BlockedByBlockers(slot->Blockers()) ||
                                          (!Type().BlockContainPiece() && BlockedByBlockers(slot->PieceBlockers())));
    };
    return std::ranges::none_of(Slots(), isHeldDown) && Blocker::CanActivate(activatedSlot, slots);
}

// Only strictly heavier layers count: against weight 3, a blocking layer of 4 holds it down and
// one of 3 does not.
bool MultislotBlocker::BlockedByBlockers(const BlockerList& layers) const {
    return std::ranges::any_of(layers,
                               [this](const auto& layer) { return layer->Type().Blocking() && CompareTo(*layer) < 0; });
}

} // namespace Vesk
