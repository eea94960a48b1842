/*
 * Takes a one-cell piece from its entry into a cell to its removal. `AddToSlot` gives it a view
 * and stores it; `ActivatePiece` marks it as going and starts a logic routine. A piece with
 * effects goes through `Run`, one without goes straight to `DestroyPiece` after the delay its
 * behaviours ask for, and both ways end there with a successor or a cleared cell, then `Dispose`.
 * The routines hold a shared pointer to the piece, and check what the cell holds after each wait,
 * since it may have changed hands.
 */
#include "engine/board/Piece.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/data/BlockerTypeData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/effects/AEffect.h"
#include "engine/effects/PieceBehaviour.h"
#include "engine/events/MatchEvents.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "host/Clock.h"
#include "host/assets/Curve.h"

#include <algorithm>

namespace Vesk {

using Data::Piece::PieceTypeData;
using Data::Piece::Behaviour::PieceBehaviour;
using Host::Vector2;
using Host::Vector3;
using Support::Coroutine;

namespace {

// Moves the view to the centre of its parent. The curves are held by reference and must outlive
// the routine. The callback runs even when the view was hidden or removed on the way.
Coroutine CombineAnimation(std::shared_ptr<IPiece> piece, const Host::Curve& positionCurve,
                           const Host::Curve& scaleCurve, float duration, Callback callback) {
    const auto isShown = [&] { return piece->View() && piece->View()->IsActive(); };
    if (duration <= 0.0f) {
        co_yield {};
    } else if (isShown()) {
        const Vector2 start = piece->View()->LocalPosition();
        const Vector2 scale = piece->View()->Scale();
        // The view is checked again after each yield, as it can vanish in between. Progress is
        // taken before the time is added, so with a duration of 0.5 and steps of 0.25 the loop
        // draws 0 and 0.5; the snap below supplies the end.
        for (float elapsed = 0.0f; elapsed < duration && isShown();) {
            const float progress = elapsed / duration;
            if (IsEasing(scaleCurve)) {
                piece->View()->SetScale(Vector3(scale * scaleCurve.Evaluate(progress), 0.0f));
            }
            const float t = View::Ease(positionCurve, progress);
            // Unclamped, so a curve may overshoot: from x = 8, t = 1.25 gives -2.
            piece->View()->SetLocalPosition(Vector3(Host::LerpUnclamped(start, Vector2(0.0f), t), 0.0f));
            elapsed += Host::GetClock().DeltaTime();
            co_yield {};
        }
    }
    if (isShown()) {
        SnapToCenter(piece->View());
    }
    if (callback) {
        callback();
    }
}

} // namespace

Piece::Piece(Board& board, const PieceTypeData* type, int color, int targetColor)
    : IPiece(board, type, type != nullptr && type->Colored() ? color : kNoColor,
             targetColor != kNoColor ? targetColor : color),
      m_motion(board, *this) {}

// Calls no hook for a typeless piece, so the callers' starting values stand: no delay, not
// collected.
template <class Hook>
void Piece::ForEachBehaviour(Hook hook) {
    if (Type() != nullptr) {
        const auto pin = Pin();
        for (const auto& behaviour : Type()->Behaviours()) {
            hook(*behaviour);
        }
    }
}

// Target colour and layers are not compared.
bool Piece::Equals(const IPiece& other) const {
    return !other.IsBigPiece() && other.Type() == Type() && other.Color() == Color();
}

// The target colour is passed on separately, because a piece of an uncoloured kind has `kNoColor`
// as its colour and could not supply it. The clone is in no cell yet.
std::shared_ptr<IPiece> Piece::Clone() const {
    auto clone = std::make_shared<Piece>(m_board, Type(), Color(), TargetColor());
    clone->SetBlockers(Blockers());
    return clone;
}

void Piece::SetIsMoving(bool value) {
    IPiece::SetIsMoving(value);
    if (value) {
        m_lastMovementTime = Host::GetClock().Time();
    }
}

// Rules

bool Piece::CanBeActivated(const ISlot* slot) const {
    // Without a cell the layers are not asked. With one, its rule is applied to the cell's layers
    // and to the piece's own.
    return Type() != nullptr && IsAtRest() && !IsProtected() &&
           (slot == nullptr || (slot->CanActivatePiece(slot->Blockers()) && slot->CanActivatePiece(Blockers())));
}

bool Piece::CanBeSwapped() const {
    return IsAtRest() && std::ranges::none_of(Blockers(), [](const auto& layer) { return layer->Type().BlockSwap(); });
}

bool Piece::CanBeMatched() const {
    return Type() != nullptr && Type()->Colored() && IsAtRest() &&
           std::ranges::none_of(Blockers(), [](const auto& layer) { return layer->Type().BlockMatch(); });
}

// Life

void Piece::AddToSlot(ISlot& slot) {
    // The view comes before `SetPiece`, which raises `EnteredSlot`, so listeners find the piece
    // complete. A refused piece is disposed and never reaches the cell.
    const auto self = Support::Shared(this);
    if (!slot.CanHavePiece(this)) {
        Dispose();
        return;
    }
    AddView(slot);
    TakeOver(slot);
    slot.SetPiece(self);
}

bool Piece::Activate(ISlot& slot) {
    if (MayBeActivated()) {
        return ActivatePiece(slot);
    }
    // A tag left on a refused piece would keep it out of the colour groups.
    SetWillBeActivated(false);
    return false;
}

bool Piece::ActivatePiece(ISlot& slot) {
    if (WillBeDestroyed()) {
        return false;
    }
    // Set before any behaviour or effect runs, so that one which hits this cell again gets false
    // instead of a second destruction.
    SetWillBeDestroyed(true);
    const Self self = Support::Shared(this);
    // `RunBehaviours` is evaluated right here, and only its delay goes into the routine. A piece
    // with effects skips it; `Run` asks just the collecting hooks.
    m_board.RunLogicRoutine(HasEffects() ? Run(self, slot) : DestroyPiece(self, slot, RunBehaviours(slot)));
    m_board.Events().Piece.OnActivated(slot, *this);
    return true;
}

// Leaves the cell's pointer alone, so emptying the cell is up to the caller.
void Piece::Dispose() {
    const auto pin = Pin();
    SetWillBeActivated(false);
    DisposeLayers();
    DisposeView();
}

// The first answer wins. Being collected ends the search even with a delay of 0, whereas a
// replacement must ask for more than 0 to keep `OnActivated` from running.
float Piece::RunBehaviours(ISlot& slot) {
    if (const auto collectDelay = OnCollected(slot)) {
        return *collectDelay;
    }
    const float replacedDelay = GetOnReplacedByMatchDelay(slot);
    return replacedDelay > 0.0f ? replacedDelay : OnActivated(slot);
}

std::optional<float> Piece::OnCollected(ISlot& slot) {
    if (!CollectedByObjective()) {
        return std::nullopt;
    }
    bool collected = false;
    float longest = 0.0f;
    ForEachBehaviour([&](const PieceBehaviour& behaviour) {
        float delay = 0.0f;
        // `|=` does not short-circuit, so each behaviour is called. A delay counts even from one
        // that returns false: true with 0.2 and false with 0.5 give 0.5.
        collected |= behaviour.OnCollected(m_board, slot, *this, delay);
        longest = std::max(longest, delay);
    });
    return collected ? std::optional(longest) : std::nullopt;
}

float Piece::GetOnReplacedByMatchDelay(ISlot& slot) {
    float longest = 0.0f;
    if (ReplacementPieceSlot() != nullptr) {
        const Vector3 target = m_board.GetSlotPosition(ReplacementPieceSlot()->Coords());
        ForEachBehaviour([&](const PieceBehaviour& behaviour) {
            longest = std::max(longest, behaviour.OnReplacedByMatch(m_board, slot, *this, target));
        });
    }
    return longest;
}

float Piece::OnActivated(ISlot& slot) {
    float longest = 0.0f;
    ForEachBehaviour([&](const PieceBehaviour& behaviour) {
        longest = std::max(longest, behaviour.OnActivated(m_board, slot, *this));
    });
    return longest;
}

// A replacement set on the piece itself goes before the one of its kind.
const PieceTypeData* Piece::Successor() const {
    return ReplacementPiece() != nullptr || Type() == nullptr ? ReplacementPiece() : Type()->ReplacementPiece();
}

Coroutine Piece::Run(Self self, ISlot& slot) {
    // A collected piece is not hidden here and keeps its cell until the effects are done.
    // Otherwise the cell is emptied early, but only without a successor, which needs the place.
    if (!OnCollected(slot)) {
        m_board.RunLogicRoutine(HidePiece(self));
        if (Successor() == nullptr) {
            m_board.RunLogicRoutine(ClearSlotRoutine(self, slot));
        }
    }
    // A copy, since a booster may override the kind while the effects run.
    for (const auto effects = Type()->Effects(); const auto& effect : effects) {
        co_yield effect->Run(self, View(), {slot.Coords()}, m_board);
    }
    m_board.RunLogicRoutine(DestroyPiece(self, slot, 0.0f));
}

Coroutine Piece::ClearSlotRoutine(Self, ISlot& slot) {
    const float delay = Type()->ClearSlotDelay();
    co_yield Utils::WaitForLogicTime(delay);
    // A negative delay means no early clearing: at -1 the piece stays in the cell until
    // `DestroyPiece`, at 0 it is cleared.
    if (delay >= 0.0f) {
        ClearSlot(slot);
    }
}

Coroutine Piece::DestroyPiece(Self, ISlot& slot, float delay) {
    co_yield Utils::WaitForLogicTime(delay);
    // Looked up after the wait, when another piece may have moved in. An empty cell does not count
    // as taken, so a successor can still be placed there.
    const bool isTaken = slot.GetPiece() != nullptr && slot.GetPiece() != this;
    if (Successor() != nullptr && !isTaken) {
        m_board.ReplacePieceWithType(slot, *Successor(), Color(), true);
    } else {
        ClearSlot(slot);
    }
    Dispose();
}

// After an early clearing the second call finds null or a newcomer and does nothing, so
// `Destabilized` is not raised again and the newcomer stays.
void Piece::ClearSlot(ISlot& slot) {
    if (slot.GetPiece() == this) {
        slot.Clear();
    }
}

// Notices

void Piece::OnReplaced(ISlot& slot) {
    ForEachBehaviour([&](const PieceBehaviour& behaviour) { behaviour.OnReplaced(m_board, slot, *this); });
}

void Piece::OnGenerated(ISlot& slot) {
    ForEachBehaviour([&](const PieceBehaviour& behaviour) { behaviour.OnGenerated(m_board, slot, *this); });
}

void Piece::OnMadeInvalidSwap(ISlot& slot) {
    ForEachBehaviour([&](const PieceBehaviour& behaviour) { behaviour.OnMadeInvalidSwap(m_board, slot, *this); });
}

void Piece::OnMadeValidSwap(ISlot& slot) {
    ForEachBehaviour([&](const PieceBehaviour& behaviour) { behaviour.OnMadeValidSwap(m_board, slot, *this); });
}

// Presentation

void Piece::AddView(ISlot& slot) {
    const ViewRef parent = slot.View();
    // Harmless to repeat, and a cell without a view leaves the piece without one until a later
    // call.
    if (View() || !parent) {
        return;
    }
    const auto pin = Pin();
    SetView(parent->AddChild(Type() != nullptr ? Type()->GetTemplate(Color()) : nullptr));
    SnapToCenter(View());
    ForEachBehaviour([&](const PieceBehaviour& behaviour) { behaviour.OnViewAdded(m_board, slot, *this); });
    AddLayerViews();
}

void Piece::UpdateView(Callback callback, float duration) {
    StopBouncing();
    // The view is fetched through the piece each time, so the slide sees when it has been removed.
    m_board.RunVisualRoutine(SlideToCenter([self = Support::Shared(this)] { return self->View(); },
                                           m_board.GetSettingsData(), duration, std::move(callback)));
}

void Piece::UpdateViewTeleport(Callback callback, bool isMoving, bool isFalling) {
    m_motion.Teleport(std::move(callback), isMoving, isFalling);
}

void Piece::MoveToCombine(const Host::Curve& positionCurve, const Host::Curve& scaleCurve, float duration,
                          Callback callback) {
    StopBouncing();
    m_board.RunVisualRoutine(
        CombineAnimation(Support::Shared(this), positionCurve, scaleCurve, duration, std::move(callback)));
}

void Piece::Fall(int fallingSlot) {
    m_motion.Fall(fallingSlot, false);
}

void Piece::StopFallingState(ISlot& slot) {
    if (IsFalling()) {
        // Cleared before the event, so that listeners to `OnStabilized` no longer see a falling
        // piece. A repeated call raises nothing.
        SetIsFalling(false);
        m_motion.StartBouncing(m_motion.SettleAndBounce());
        m_board.Events().Slot.OnStabilized(slot);
    }
}

} // namespace Vesk
