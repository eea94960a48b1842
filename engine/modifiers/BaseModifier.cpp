/*
 * Manages the views of a modifier by cell and draws the border around a region of cells that share
 * its type. Adding, moving and removing views all go through one map, which keeps at most one view
 * for a cell. Borders are rebuilt from scratch: the neighbours of the same type are collected into
 * one set of directions, and a table of rules says which edge pieces that set calls for. Leaving a
 * cell goes through the cell if it still holds this modifier, and is done by hand otherwise.
 */
#include "engine/modifiers/BaseModifier.h"

#include "engine/board/Board.h"
#include "engine/data/modifiers/ModifierData.h"
#include "engine/events/MatchEvents.h"
#include "engine/view/EdgeInstantiator.h"
#include "engine/view/IBoardView.h"

namespace Vesk::Modifiers {
namespace {

using enum Direction;

// These are template indexes of the modifier type. AddView uses index 0 unless told otherwise.
constexpr int kJoint = 1;
constexpr int kSide = 2;
constexpr int kCorner = 3;

/// An edge piece, and the neighbours that a cell must have and lack to get it.
struct EdgeRule {
    // None asks for no neighbour, as in the corner rules.
    Direction present;
    // A single neighbour in any of these directions is enough to rule the piece out.
    Direction absent;
    int templateIndex;
    // Measured in cells from the middle of the cell, so 0.5 is its border.
    Host::Vector2 slotOffset;
    // Degrees around the z axis, added to the rotation the template already has.
    float rotation;
};

// The joint between two diagonal cells is drawn once, by the one on the left.
const EdgeRule kEdgeRules[] = {
    {UpRight, Up, kJoint, {0.5f, 0.5f}, 0},
    {UpRight, Right, kJoint, {0.5f, 0.5f}, 180},
    {None, Plus(UpRight, Plus(Up, Right)), kCorner, {0, 0}, 180},
    {Right, Plus(UpRight, Up), kSide, {0.25f, 0.5f}, 0},
    {Up, Plus(UpRight, Right), kSide, {0.5f, 0.25f}, 270},

    {DownRight, Down, kJoint, {0.5f, -0.5f}, 90},
    {DownRight, Right, kJoint, {0.5f, -0.5f}, 270},
    {None, Plus(DownRight, Plus(Down, Right)), kCorner, {0, 0}, 90},
    {Down, Plus(DownRight, Right), kSide, {0.5f, -0.25f}, 270},
    {Right, Plus(DownRight, Down), kSide, {0.25f, -0.5f}, 180},

    {None, Plus(UpLeft, Plus(Up, Left)), kCorner, {0, 0}, 270},
    {Up, Plus(UpLeft, Left), kSide, {-0.5f, 0.25f}, 90},
    {Left, Plus(UpLeft, Up), kSide, {-0.25f, 0.5f}, 0},

    {None, Plus(DownLeft, Plus(Down, Left)), kCorner, {0, 0}, 0},
    {Down, Plus(DownLeft, Left), kSide, {-0.5f, -0.25f}, 90},
    {Left, Plus(DownLeft, Down), kSide, {-0.25f, -0.5f}, 180},
};

} // namespace

Direction FallDirection(const ISlot& slot) {
    return At(Intersection(slot.Gravities(), Straight), 0);
}

ViewRef BaseModifier::AddView(ISlot& slot, int index, Direction direction) {
    const ViewRef parent = slot.View();
    if (!parent) {
        return nullptr;
    }
    const ViewRef view = parent->AddChild(m_type.GetTemplate(index));
    view->SetRotation(Host::FromEuler(Host::ToEuler(view->Rotation()) + Host::Vector3(0, 0, GetAngle(direction))));
    // The old view has to go before the new one is stored, or RemoveView would dispose of the new
    // one. RemoveView is virtual and an override may do more than drop a view, so it is called
    // only if the cell has an entry.
    if (m_views.Contains(&slot)) {
        RemoveView(slot);
    }
    SetView(slot, view);
    return view;
}

bool BaseModifier::RemoveView(ISlot& slot) {
    const ViewRef view = GetView(slot);
    // The entry goes even when its view is null. The reference taken above keeps the view at hand
    // for disposal.
    DetachView(slot);
    if (!view) {
        return false;
    }
    view->Dispose();
    return true;
}

void BaseModifier::RemoveAllViews() {
    // The map is emptied before the first view is disposed of, so the loop runs over its own copy
    // and GetView finds nothing from then on.
    for (const auto& [slot, view] : std::exchange(m_views, {})) {
        if (view) {
            view->Dispose();
        }
    }
}

ViewRef BaseModifier::GetView(const ISlot& slot) const {
    const ViewRef* view = m_views.Find(&slot);
    return view != nullptr ? *view : nullptr;
}

void BaseModifier::TransferView(const ISlot& source, const ISlot& target) {
    // Without a view on the source, the target keeps what it has.
    if (const ViewRef view = GetView(source)) {
        DetachView(source);
        SetView(target, view);
    }
}

Host::Vector2 BaseModifier::SlotSize() const {
    return m_board.View() != nullptr ? m_board.View()->SlotSize() : Host::Vector2(1);
}

void BaseModifier::RunAnimations(ISlot& slot, Board& board, const AnimationList* animations) {
    RunAnimationsOn(GetView(slot), board, animations);
}

void BaseModifier::RunAnimationsOn(ViewRef view, Board& board, const AnimationList* animations) const {
    // Null stands for the type's own animations, whereas an empty list runs none.
    for (const auto& animation : animations != nullptr ? *animations : m_type.Animations()) {
        if (animation) {
            board.RunVisualRoutine(animation->Run(view, 0, board));
        }
    }
}

void BaseModifier::Leave(ISlot& slot, bool removeViews) {
    // Leaving may give up the last reference to this modifier, and members are still used
    // afterwards.
    const auto pin = Pin();
    if (slot.GetModifier(&m_type) == this) {
        slot.RemoveModifier(*this, removeViews);
        return;
    }
    if (removeViews) {
        // This call comes first so that overrides of RemoveView run for the cell, which
        // RemoveAllViews does not see to.
        RemoveView(slot);
        RemoveAllViews();
    }
    m_board.StopUpdatingModifier(*this);
    m_board.Events().Modifier.OnDestroyed(*this);
}

void BaseModifier::UpdateNeighborModifierEdges(ISlot& slot, Board& board) {
    for (const Direction direction : kClockwise) {
        const ISlot* neighbor = slot.GetNeighbor(direction);
        // Only neighbours of the same type are redrawn, each on its own cell. The given cell
        // itself is left alone.
        if (const IModifier* modifier = neighbor != nullptr ? neighbor->GetModifier(&m_type) : nullptr) {
            SetupModifierEdges(*modifier, *neighbor, board);
        }
    }
}

void BaseModifier::SetupModifierEdges(const IModifier& modifier, const ISlot& slot, const Board& board) const {
    const ViewRef view = modifier.GetView(slot);
    if (!view) {
        return;
    }
    // Emptying the view first keeps repeated calls from stacking edges.
    View::EdgeInstantiator::EmptyView(*view);

    Direction neighbors = None;
    for (const Direction direction : kClockwise) {
        const ISlot* neighbor = board.GetSlot(slot.Coords() + AsVector2Int(direction));
        if (neighbor != nullptr && neighbor->GetModifier(&m_type) != nullptr) {
            neighbors = Plus(neighbors, direction);
        }
    }
    // Several rules may apply at once. A cell with no neighbours gets four corners. With only a
    // right neighbour it gets a side above, a side below and the two left corners. Surrounded in
    // all eight directions, it gets nothing.
    for (const EdgeRule& rule : kEdgeRules) {
        if (Contains(neighbors, rule.present) && !HasAnyOf(neighbors, rule.absent)) {
            InstantiateEdge(m_type.GetTemplate(rule.templateIndex), *view, rule.slotOffset, SlotSize(), rule.rotation);
        }
    }
}

void BaseModifier::InstantiateEdge(const Host::SceneObject* edge, View::ITransform& parent, Host::Vector2 slotOffset,
                                   Host::Vector2 slotSize, float rotation) {
    // A type without this template simply shows no such edge.
    if (edge == nullptr) {
        return;
    }
    const Host::Transform& authored = edge->GetTransform();
    const ViewRef piece = parent.AddChild(edge);
    // The offset is scaled by axis and added to the template's own position: (0.25, 0.5) on cells
    // of 2 by 2 moves the piece by (0.5, 1).
    piece->SetLocalPosition(authored.LocalPosition() + Host::Vector3(slotOffset * slotSize, 0));
    piece->SetRotation(Host::FromEuler(authored.LocalEulerAngles() + Host::Vector3(0, 0, rotation)));
}

} // namespace Vesk::Modifiers
