/*
 * Keeps the state of one cell: its piece, layers, modifiers and links to other cells, and answers
 * whether it may be swapped, matched or spread to. Layers lie in two lists, the cell's own and the
 * piece's, and several rules look at both. `RemoveBlocker` and `RemoveModifier` pin the object,
 * take it out of the cell and only then report it through the match events. Views are optional, so
 * the logic also runs on a board without any.
 */
#include "engine/board/Slot.h"

#include "engine/board/Board.h"
#include "engine/board/IBlocker.h"
#include "engine/board/IPiece.h"
#include "engine/data/BlockerTypeData.h"
#include "engine/data/LevelData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/data/SettingsData.h"
#include "engine/data/modifiers/GeneratorData.h"
#include "engine/events/MatchEvents.h"
#include "engine/modifiers/IModifier.h"
#include "engine/view/IBoardView.h"
#include "engine/view/ITransform.h"
#include "support/Algorithms.h"

#include <algorithm>

namespace Vesk {

using Data::Blocker::BlockerTypeData;
using Data::Modifiers::ModifierTypeData;
using Modifiers::IModifier;

namespace {

// `PieceBlockers` returns a reference, so a cell without a piece needs a list that outlives the
// call.
const BlockerList kNoLayers;

IBlocker* Top(const BlockerList& layers) {
    return layers.empty() ? nullptr : layers.front().get();
}

} // namespace

IBlocker* SlotInfoProvider::GetTopBlocker() const {
    IBlocker* onCell = Top(m_slot.Blockers());
    IBlocker* onPiece = Top(m_slot.PieceBlockers());
    // On a tie the cell's layer wins. With no layer on the cell the piece's is returned, which may
    // be null too.
    return onCell == nullptr || (onPiece != nullptr && onCell->CompareTo(*onPiece) < 0) ? onPiece : onCell;
}

int SlotInfoProvider::GetTopBlockerWeight() const {
    const IBlocker* onCell = Top(m_slot.Blockers());
    const IBlocker* onPiece = Top(m_slot.PieceBlockers());
    // A missing layer counts as 0, so a weight of 1 on the cell and 3 on the piece give 3, and a
    // bare cell gives 0.
    const int weight = onCell != nullptr ? onCell->Type().Weight() : 0;
    return onPiece != nullptr ? std::max(weight, onPiece->Type().Weight()) : weight;
}

Slot::Slot(Board& board, Vector2Int coords)
    : ISlot(coords), m_board(board), m_events(board.Events()),
      m_diagonalsEnabled(board.GetSettingsData().DiagonalFalling()) {
    for (const Direction direction : kClockwise) {
        // Until a link is set otherwise, each neighbour is the cell that lies next to this one in
        // that direction.
        SetNeighbor(direction, coords + AsVector2Int(direction), false);
    }
}

// Asks the cell's layers first, then the piece's, and stops at the first that passes. The order
// matters to `CanStopEffect`, whose test changes the layer.
template <class Test>
bool Slot::AnyLayer(Test test) const {
    const auto passes = [&](const std::shared_ptr<IBlocker>& layer) { return test(*layer); };
    return std::ranges::any_of(m_blockers, passes) || (m_piece && std::ranges::any_of(m_piece->Blockers(), passes));
}

// Colour groups

bool Slot::CanBeAddedToColorGroups() const {
    const auto* type = PieceType();
    return IsActive() && type != nullptr && type->Colored() && !m_piece->WillBeActivated() &&
           !m_piece->WillBeDestroyed();
}

bool Slot::CanExpandColorGroups() const {
    return m_piece && !m_piece->IsFalling();
}

int Slot::Color() const {
    const auto* type = PieceType();
    return type != nullptr && type->Colored() ? m_piece->Color() : kNoColor;
}

// Neighbours and gravity

ISlot* Slot::FindNeighbor(int clockwiseIndex) const {
    const Vector2Int coords = m_links[clockwiseIndex].coords;
    if (!m_board.GetBoardModel().IsInside(coords)) {
        // A null neighbour alone does not tell a link that leads outside from one not looked up
        // yet, so a bit marks the former: index 3 sets the value 8.
        m_outsideNeighbors |= 1u << clockwiseIndex;
    }
    return m_neighbors[clockwiseIndex] = m_board.GetSlot(coords);
}

ISlot* Slot::GetSlotInDirection(Direction direction) const {
    return m_board.GetSlot(Coords() + AsVector2Int(direction));
}

void Slot::SetNeighbor(Direction direction, Vector2Int neighborCoords, bool useTeleportAnimation) {
    // A direction without a clockwise index is ignored. The cached cell and the outside bit belong
    // to the old link and must go with it.
    if (const int index = ClockwiseIndex(direction); index >= 0) {
        m_links[index] = {neighborCoords, useTeleportAnimation};
        m_neighbors[index] = nullptr;
        m_outsideNeighbors &= ~(1u << index);
    }
}

bool Slot::UseTeleportAnimation(Direction direction) const {
    const int index = ClockwiseIndex(direction);
    return index >= 0 && m_links[index].useTeleportAnimation;
}

void Slot::AddGravity(Direction direction) {
    // Only the straight directions are kept, and the diagonals are derived anew from them. Passing
    // a diagonal therefore adds nothing, while adding down with diagonals enabled allows down and
    // the direction on either side of it.
    const Direction straight = Intersection(Plus(m_allowedGravities, direction), Direction::Straight);
    m_allowedGravities = m_diagonalsEnabled ? Plus(straight, Plus(Next(straight), Previous(straight))) : straight;
}

int Slot::DistanceToSlotFollowingGravity(std::span<ISlot* const> destinations, int count) const {
    // A way that is longer than the board has cells runs in a circle.
    const int cellCount = Support::Count(m_board.GetBoardModel().Slots());
    const ISlot* slot = this;
    for (int steps = 0; steps < cellCount; ++steps) {
        // The start counts too: if it is a destination, the result is `count` itself. A
        // destination two cells further along, with a `count` of 3, gives 5.
        if (Support::Contains(destinations, slot)) {
            return count + steps;
        }
        slot = slot->GetNeighbor(Intersection(slot->Gravities(), Direction::Straight));
        // The walk stops before it tests a cell of another stage, so a destination there is not
        // found.
        if (slot == nullptr || !slot->BelongsToCurrentStage()) {
            break;
        }
    }
    return -1;
}

// The piece

const Data::Piece::PieceTypeData* Slot::PieceType() const {
    return m_piece ? m_piece->Type() : nullptr;
}

void Slot::SetPiece(std::shared_ptr<IPiece> piece) {
    // The former piece ends up in the parameter and is released only when the method returns,
    // after listeners have seen the new one in place.
    m_piece.swap(piece);
    if (m_piece) {
        m_events.Piece.OnEnteredSlot(*this, *m_piece);
    }
    for (const auto& layer : PieceBlockers()) {
        layer->SetSlots({this});
    }
}

void Slot::Clear() {
    // The cell is empty before the piece or a listener hears of it. The event goes out even when
    // there was no piece.
    const auto piece = std::exchange(m_piece, nullptr);
    if (piece) {
        piece->SetWillBeActivated(false);
    }
    m_events.Slot.OnDestabilized(*this);
}

void Slot::DestroyPiece() {
    const auto piece = m_piece;
    if (!piece) {
        return;
    }
    if (IBigPiece* part = piece->AsBigPiece()) {
        part->RemoveFromSlot(*this);
    } else {
        piece->Dispose();
    }
    // If disposal has brought another piece into the cell, that one must stay.
    if (m_piece == piece) {
        m_piece = nullptr;
    }
}

void Slot::Collect() {
    if (const auto piece = m_piece) {
        m_events.Piece.OnCollected(*piece);
        piece->Collect(*this);
    }
}

void Slot::SetUnstable() {
    if (m_piece) {
        m_piece->SetIsFalling(true);
    }
}

// Layers

const BlockerList& Slot::PieceBlockers() const {
    return m_piece ? m_piece->Blockers() : kNoLayers;
}

IBlocker* Slot::GetBlockerOfType(const BlockerTypeData* type) const {
    if (type == nullptr) {
        return nullptr;
    }
    const BlockerList& layers = type->PieceBlocker() ? PieceBlockers() : m_blockers;
    // Types are compared by address here, unlike those of modifiers, which go by `Equals`.
    const auto found = std::ranges::find(layers, type, [](const auto& layer) { return &layer->Type(); });
    return found != layers.end() ? found->get() : nullptr;
}

bool Slot::HasBlockerOverPiece() const {
    return AnyLayer([](const IBlocker& layer) { return layer.Type().Weight() >= 1; });
}

void Slot::RegisterBlocker(IBlocker& blocker) {
    AddLayer(m_blockers, blocker);
}

void Slot::UnregisterBlocker(IBlocker& blocker) {
    RemoveLayer(m_blockers, blocker);
}

void Slot::RemoveBlocker(IBlocker& blocker, bool isGrowing, bool doReplace) {
    // Leaving the list may drop the last reference, and the layer is still needed below.
    const auto pin = blocker.Pin();
    const BlockerTypeData& type = blocker.Type();
    if (!type.PieceBlocker()) {
        RemoveLayer(m_blockers, blocker);
        m_events.Blocker.OnDestroyed(*this, blocker, isGrowing);
    } else if (m_piece) {
        m_piece->UnregisterBlocker(blocker);
        m_events.Blocker.OnDestroyed(*this, blocker, isGrowing);
    }

    // A layer over several cells is disposed by the first. Its view must go before the piece's view that it hangs
    // under.
    if (type.PieceBlocker() || blocker.Slots().empty() || blocker.Slots().front() == this) {
        blocker.Dispose();
        // A piece without a type that has lost its last layer has nothing left to carry, so it
        // goes as well.
        const bool isEmptyCarrier = m_piece && m_piece->Type() == nullptr && m_piece->Blockers().empty();
        if (isEmptyCarrier || (type.PieceBlocker() && type.BlockContainPiece())) {
            DestroyPiece();
        }
    }

    // A cell whose layer has a replacement to follow stays covered, so it is not reported as
    // destabilized.
    if (!doReplace || type.ReplacementBlocker() == nullptr) {
        m_events.Slot.OnDestabilized(*this);
    }
}

void Slot::RemoveAllBlockers() {
    // The loop ends because `RemoveBlocker` shortens this list each time, which holds for layers
    // whose type is not a piece blocker.
    while (!m_blockers.empty()) {
        RemoveBlocker(*m_blockers.front(), false, true);
    }
}

void Slot::TransferBlocker(IBlocker& blocker, ISlot& transferSlot) {
    const auto pin = blocker.Pin();
    RemoveLayer(m_blockers, blocker);
    transferSlot.RegisterBlocker(blocker);
}

// Modifiers

IModifier* Slot::GetModifier(const ModifierTypeData* type) const {
    if (type == nullptr) {
        return nullptr;
    }
    const auto found =
        std::ranges::find_if(m_modifiers, [&](const auto& modifier) { return modifier->Type().Equals(type); });
    return found != m_modifiers.end() ? found->get() : nullptr;
}

bool Slot::Holds(const IModifier& modifier) const {
    return GetModifier(&modifier.Type()) == &modifier;
}

bool Slot::IsInMultipleSlotsModifier(Vector2Int coords) const {
    const auto* area = FindModifier<Modifiers::IMultipleSlots>();
    return area != nullptr && area->BelongsToModifier(coords);
}

void Slot::AddModifier(std::shared_ptr<IModifier> modifier) {
    // The cell holds at most one modifier of a type, and a newcomer takes its predecessor's place
    // in the list.
    const IModifier* former = GetModifier(&modifier->Type());
    if (former != nullptr) {
        *std::ranges::find(m_modifiers, former, &std::shared_ptr<IModifier>::get) = modifier;
    } else {
        m_modifiers.push_back(modifier);
    }
    OnModifiersChanged();
    m_board.StartUpdatingModifier(*modifier);
    m_events.Modifier.OnCreated(*modifier);
}

void Slot::RemoveModifier(IModifier& modifier, bool removeView) {
    // Makes a second removal do nothing. `RemoveAllModifiers` needs this when the removal of one
    // modifier takes another along.
    if (!Holds(modifier)) {
        return;
    }
    const auto pin = modifier.Pin();
    if (removeView) {
        if (auto* views = dynamic_cast<Modifiers::IMultipleViews*>(&modifier)) {
            views->RemoveAllViews();
        } else {
            modifier.RemoveView(*this);
        }
    }
    // The views went while the cell still held the modifier; the event comes last, when it no
    // longer does.
    DetachModifier(modifier);
    m_board.StopUpdatingModifier(modifier);
    m_events.Modifier.OnDestroyed(modifier);
}

void Slot::DetachModifier(IModifier& modifier) {
    std::erase_if(m_modifiers, [&](const auto& held) { return held.get() == &modifier; });
    OnModifiersChanged();
}

void Slot::RemoveAllModifiers() {
    // Walks a copy from last to first, since each removal changes `m_modifiers`.
    const ModifierList modifiers = m_modifiers;
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) {
        RemoveModifier(**modifier, true);
    }
}

void Slot::RelocateModifiers(ISlot& transferSlot, ModifierList modifiers, float moveDuration) {
    using Modifiers::IRelocatableModifier;
    for (const auto& modifier : modifiers) {
        // The given list only names the types; what moves is this cell's own modifier of that
        // type. The shared pointer keeps it alive should the move detach it.
        const auto held = Support::Shared(dynamic_cast<IRelocatableModifier*>(GetModifier(&modifier->Type())));
        if (held && dynamic_cast<IRelocatableModifier*>(modifier.get()) != nullptr) {
            held->RelocateTo(transferSlot, moveDuration, {});
        }
    }
}

void Slot::OnModifiersChanged() {
    // The answer is kept as a flag, so a change of `m_modifiers` has to be followed by this call.
    m_isGenerator = std::ranges::any_of(m_modifiers, [](const auto& modifier) {
        const std::type_index family = modifier->Type().DataType();
        return family == typeid(Data::Modifiers::GeneratorData) ||
               family == typeid(Data::Modifiers::SequenceGeneratorData);
    });
}

// Spread

bool Slot::IsSpread() const {
    return GetModifier(SpreadModifier()) != nullptr;
}

void Slot::TryToCacheSpreadModifier(const ModifierTypeData* type) {
    if (type != nullptr && !IsSpread()) {
        SetSpreadModifier(type);
    }
}

void Slot::TryToSpreadModifier(const ModifierTypeData* type) {
    if (IsSpread()) {
        return;
    }
    const ModifierTypeData* kind = SpreadModifier() != nullptr ? SpreadModifier() : type;
    const bool isAllowed = kind != nullptr && IsSpreadAllowed(*kind);
    // A refusal also forgets a type cached earlier, so a later call goes by its own argument.
    SetSpreadModifier(isAllowed ? kind : nullptr);
    if (!isAllowed) {
        return;
    }
    if (const auto modifier = kind->CreateInstance(nullptr, nullptr, *this, m_board)) {
        AddModifier(modifier);
        if (View()) {
            modifier->AddView(*this);
            modifier->RunAnimations(*this, m_board);
        }
    }
}

bool Slot::IsSpreadAllowed(const ModifierTypeData& type) const {
    if (const auto* rule = dynamic_cast<const Data::Modifiers::IAllowSpread*>(&type)) {
        // A type with its own rule judges the two lists apart, and a cell without a piece can
        // pass. Without such a rule the cell needs a piece and must have no layer at all.
        return rule->IsSpreadAllowed(m_blockers) && (!m_piece || rule->IsSpreadAllowed(m_piece->Blockers()));
    }
    return m_blockers.empty() && m_piece && m_piece->Blockers().empty();
}

// Rules

bool Slot::CanBeSwapped(const ISlot* other) const {
    if (IsSelected() || !IsActive() || (other != nullptr && !other->IsActive())) {
        return false;
    }
    if (!std::ranges::all_of(m_blockers, [&](const auto& layer) { return layer->CanSwap(other, *this); })) {
        return false;
    }
    // Asked without a partner, so that the two cells do not go on asking each other.
    if (other != nullptr && !other->CanBeSwapped()) {
        return false;
    }
    // Two empty cells cannot be swapped. An empty cell asked alone agrees, which lets a partner
    // with a piece swap with it.
    return m_piece ? m_piece->CanBeSwapped() : other == nullptr || other->GetPiece() != nullptr;
}

bool Slot::CanBeMatched(const ISlot* other) const {
    if (!IsActive() || IsMatched() || (other != nullptr && !other->IsActive()) || !m_piece) {
        return false;
    }
    return std::ranges::none_of(m_blockers, [&](const auto& layer) { return layer->BlocksMatches(*this, other); }) &&
           m_piece->CanBeMatched();
}

bool Slot::LayersBlockGravity() const {
    return AnyLayer([](const IBlocker& layer) { return layer.Type().BlockGravity(); });
}

bool Slot::LayersRefuse(const IPiece* piece) const {
    return AnyLayer([&](IBlocker& layer) { return layer.BlockContainPiece(*this, piece); });
}

bool Slot::CanHaveBlockerOfType(const BlockerTypeData& type) const {
    return (PieceType() == nullptr || !Data::Holds(type.ForbiddenPieces(), PieceType())) &&
           Board::GetBlockerInSlot(this, type.ForbiddenBlockers()) == nullptr;
}

bool Slot::CanActivatePiece(const BlockerList& blockers) const {
    // Judges the list passed in, not the cell's own layers; an empty list lets the activation
    // through.
    return std::ranges::count_if(blockers, [](const auto& layer) { return layer->ProtectsPiece(); }) == 0;
}

bool Slot::CanStopEffect(Direction direction) {
    return AnyLayer([&](IBlocker& layer) {
        // Only the first layer that stops the effect is marked, as `AnyLayer` asks no further.
        const bool stops = layer.CanStopEffect(*this, direction);
        if (stops) {
            layer.SetStoppedEffect(true);
        }
        return stops;
    });
}

// Presentation

ViewRef Slot::View() const {
    View::IBoardView* boardView = m_board.View();
    return boardView != nullptr ? boardView->GetSlot(Coords()) : nullptr;
}

void Slot::Select() {
    const ViewRef view = View();
    // A cell has a view only if the board has one, so `m_board.View()` needs no check of its own.
    // The selection belongs to the board view and is moved under the chosen cell.
    if (const ViewRef selection = view ? m_board.View()->SlotSelection() : nullptr) {
        selection->SetParent(view);
        selection->SetLocalPosition({});
        selection->Show();
    }
    m_events.Slot.OnSelected(*this);
}

void Slot::Deselect() {
    View::IBoardView* boardView = m_board.View();
    if (const ViewRef selection = boardView != nullptr ? boardView->SlotSelection() : nullptr) {
        selection->SetParent(boardView->GetBoard());
        selection->Hide();
    }
}

void Slot::Target() {
    SetIsTargeted(true);
    m_events.Slot.OnTargeted(*this);
    // Without this, a cell targeted twice would lose hold of its first highlight and could not
    // dispose it.
    RemoveTargetedHighlight();
    if (const ViewRef view = View()) {
        if (const auto highlight =
                m_board.View()->GetTargetedHighlightTemplate(m_board.GetLevelData().GetDifficulty())) {
            m_targetedHighlightView = view->AddChild(highlight);
        }
    }
}

void Slot::StopTarget() {
    SetIsTargeted(false);
    m_events.Slot.OnUntargeted(*this);
    RemoveTargetedHighlight();
}

void Slot::RemoveTargetedHighlight() {
    if (const ViewRef highlight = std::exchange(m_targetedHighlightView, nullptr)) {
        highlight->Dispose();
    }
}

void Slot::VisualInitialize() {
    if (const auto piece = m_piece) {
        piece->AddView(*this);
    }
    // Copies of both lists are walked, so that adding a view may change the lists themselves.
    for (const auto& modifier : ModifierList(m_modifiers)) {
        if (auto* views = dynamic_cast<Modifiers::IMultipleViews*>(modifier.get())) {
            views->AddViews();
        } else {
            modifier->AddView(*this);
        }
    }
    for (const auto& layer : BlockerList(m_blockers)) {
        layer->AddView(*this);
    }
}

} // namespace Vesk
