/*
 * Lays one view on each cell of the body, from head to tail, and picks its template and angle from
 * the neighbouring segments. The views themselves are made and kept by the owner, so this class
 * has no state beyond its reference to it.
 */
#include "engine/modifiers/reveal/DynamicRevealRender.h"

#include "engine/board/ISlot.h"
#include "engine/modifiers/reveal/DynamicReveal.h"
#include "engine/view/ITransform.h"

namespace Vesk::Modifiers {
namespace {

constexpr int k_straightPiece = 0;
constexpr int k_headPiece = 1;
constexpr int k_cornerPiece = 2;
constexpr int k_tailPiece = 3;

Direction Towards(const ISlot& from, const ISlot& to) {
    return DynamicReveal::SelectDirection(to.Coords(), from.Coords());
}

/// The picture of a corner joins the lower and the right side.
float CornerAngle(Direction sides) {
    // A turn of 90 carries the lower side to the right and the right side to the top. So up and
    // right need 90, up and left 180, down and left -90, and down and right none.
    if (Contains(sides, Direction::Up)) {
        return Contains(sides, Direction::Right) ? 90 : 180;
    }
    return Contains(sides, Direction::Left) ? -90 : 0;
}

} // namespace

void DynamicRevealRender::AddViews() {
    const SlotList& body = m_owner.Slots();
    ISlot& head = *body.front();
    // Head and tail both point away from the body. A head without a neighbour is not turned.
    AddSegment(head, k_headPiece, body.size() > 1 ? GetAngle(Towards(*body[1], head)) : 0);
    for (std::size_t index = 1; index < body.size(); ++index) {
        if (index + 1 < body.size()) {
            AddMiddle(*body[index], *body[index - 1], *body[index + 1]);
        } else {
            AddSegment(*body[index], k_tailPiece, GetAngle(Towards(*body[index - 1], *body[index])));
        }
    }
}

void DynamicRevealRender::RemoveAllViews() {
    m_owner.RemoveAllViews();
}

void DynamicRevealRender::AddMiddle(ISlot& slot, const ISlot& previous, const ISlot& next) {
    const Direction forwards = Towards(slot, previous);
    const Direction backwards = Towards(slot, next);
    // Neighbours on opposite sides make a straight piece; otherwise their two directions together
    // name the sides that the corner joins.
    if (forwards == Opposite(backwards)) {
        AddSegment(slot, k_straightPiece, GetAngle(forwards));
    } else {
        AddSegment(slot, k_cornerPiece, CornerAngle(Plus(forwards, backwards)));
    }
}

void DynamicRevealRender::AddSegment(ISlot& slot, int templateIndex, float angle) {
    const ViewRef view = m_owner.AddView(slot, templateIndex);
    // Only the picture is turned. The view keeps the axes of the board, on which SpriteShrinker
    // relies when it flattens x or y.
    if (const ViewRef picture = view ? view->GetChild(0) : nullptr) {
        picture->Rotate(0, 0, angle);
    }
}

} // namespace Vesk::Modifiers
