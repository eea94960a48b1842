/*
 * Draws a border around an area of cells by giving each cell the pieces that its eight neighbours
 * call for. `AddEdges` empties the cell's border container, gathers the neighbours that belong to
 * the area into one set of directions, and tests that set against a table of rules. Each rule that
 * fits names a template and two offsets, from which `InstantiateEdge` places a copy.
 * `ReturnBorder` empties the container again when the border is no longer wanted.
 */
#include "engine/view/EdgeInstantiator.h"

#include "engine/board/BoardModel.h"
#include "engine/board/ISlot.h"
#include "engine/data/BoardData.h"
#include "engine/view/ViewTransform.h"
#include "host/render/Renderer.h"

#include <variant>

namespace Vesk::View {
namespace {

using enum Data::InnerEdges;
using enum Data::OuterEdges;
using enum Direction;

// `GetBorderContainer` and `ReturnBorder` know the container by this name alone, so no other child
// of a view may bear it: its children would be disposed.
constexpr std::string_view kContainerName = "BorderContainer";

/// A border piece, and the neighbours that a cell must have and lack to get it.
struct EdgeRule {
    // `None` asks for no neighbour. A cell without any neighbours therefore gets the twelve pieces
    // whose rules start with `None`: two halves on each of the four sides, and four outer corners.
    Direction present;
    Direction absent;
    std::variant<Data::InnerEdges, Data::OuterEdges> piece;
    Host::Vector2 slotOffset;
    Host::Vector2 edgeOffset;
};

// Each side has two halves. The inner corner between two diagonal cells is drawn once, by the one on the left.
const EdgeRule kEdgeRules[] = {
    {UpRight, Up, InnerDownRight, {0.25f, 0.5f}, {0, 0.5f}},
    {UpRight, Right, InnerUpLeft, {0.5f, 0.25f}, {0.5f, 0}},
    {None, Plus(UpRight, Up), InnerDown, {0.25f, 0.5f}, {0, 0.5f}},
    {None, Plus(UpRight, Right), InnerLeft, {0.5f, 0.25f}, {0.5f, 0}},
    {None, Plus(UpRight, Plus(Up, Right)), OuterUpRight, {0.5f, 0.5f}, {0.5f, 0.5f}},

    {DownRight, Down, InnerUpRight, {0.25f, -0.5f}, {0, -0.5f}},
    {DownRight, Right, InnerDownLeft, {0.5f, -0.25f}, {0.5f, 0}},
    {None, Plus(DownRight, Down), InnerUp, {0.25f, -0.5f}, {0, -0.5f}},
    {None, Plus(DownRight, Right), InnerLeft, {0.5f, -0.25f}, {0.5f, 0}},
    {None, Plus(DownRight, Plus(Down, Right)), OuterDownRight, {0.5f, -0.5f}, {0.5f, -0.5f}},

    {None, Plus(UpLeft, Up), InnerDown, {-0.25f, 0.5f}, {0, 0.5f}},
    {None, Plus(UpLeft, Left), InnerRight, {-0.5f, 0.25f}, {-0.5f, 0}},
    {None, Plus(UpLeft, Plus(Up, Left)), OuterUpLeft, {-0.5f, 0.5f}, {-0.5f, 0.5f}},

    {None, Plus(DownLeft, Down), InnerUp, {-0.25f, -0.5f}, {0, -0.5f}},
    {None, Plus(DownLeft, Left), InnerRight, {-0.5f, -0.25f}, {-0.5f, 0}},
    {None, Plus(DownLeft, Plus(Down, Left)), OuterDownLeft, {-0.5f, -0.5f}, {-0.5f, -0.5f}},
};

Direction PresentNeighbors(const BoardModel& model, Vector2Int coords, const EdgeInstantiator::NeighborExists& counts) {
    Direction present = None;
    for (const Direction direction : kClockwise) {
        // The null test comes first because the filter takes a reference. An empty filter lets
        // every existing neighbour count.
        const ISlot* neighbor = model[coords + AsVector2Int(direction)];
        if (neighbor != nullptr && (!counts || counts(*neighbor))) {
            present = Plus(present, direction);
        }
    }
    return present;
}

} // namespace

void EdgeInstantiator::AddEdges(const BoardModel& boardModel, const ISlot& origin, ITransform& view, int sortingOrder,
                                const std::vector<Data::TemplateRef>& innerEdges,
                                const std::vector<Data::TemplateRef>& outerEdges,
                                const NeighborExists& neighborExists) const {
    const ViewRef container = GetBorderContainer(view);
    // Without this, a second call for the same cell would stack new pieces on the old ones.
    EmptyView(*container);

    const Direction neighbors = PresentNeighbors(boardModel, origin.Coords(), neighborExists);
    for (const EdgeRule& rule : kEdgeRules) {
        if (!Contains(neighbors, rule.present) || HasAnyOf(neighbors, rule.absent)) {
            continue;
        }
        const auto& templates = std::holds_alternative<Data::InnerEdges>(rule.piece) ? innerEdges : outerEdges;
        // The enum's value is the index into the template list, so the order of the enum and that
        // of the lists must change together.
        const int index = std::visit([](auto piece) { return static_cast<int>(piece); }, rule.piece);
        if (const Host::SceneObject* edge = Data::TemplateAt(templates, index)) {
            InstantiateEdge(*edge, *container, rule.slotOffset, rule.edgeOffset, sortingOrder);
        }
    }
}

void EdgeInstantiator::InstantiateEdge(const Host::SceneObject& edge, ITransform& view, Host::Vector2 slotOffset,
                                       Host::Vector2 edgeOffset, int sortingOrder, float rotationOffset) const {
    const ViewRef piece = view.AddChild(&edge);
    // With slots of (1, 1) and a piece drawn at (0.5, 0.2), the offsets {0.25, 0.5} and {0, 0.5}
    // give (0.25, 0.6): half the piece's height above the cell's upper side.
    piece->SetLocalPosition({edgeOffset * DrawnSize(edge) + slotOffset * m_slotSize, 0});
    piece->SetSortingOrder(sortingOrder);
    // `SetRotation` works in the world, so a turned parent does not add its own angle to the
    // piece.
    piece->SetRotation(Host::FromEuler(edge.GetTransform().LocalEulerAngles() + Host::Vector3(0, 0, rotationOffset)));
}

ViewRef EdgeInstantiator::GetBorderContainer(ITransform& view) {
    for (int index = 0; index < view.ChildCount(); ++index) {
        if (const ViewRef child = view.GetChild(index); child->Name() == kContainerName) {
            return child;
        }
    }
    const ViewRef container = view.AddChild();
    container->SetName(std::string(kContainerName));
    return container;
}

void EdgeInstantiator::EmptyView(ITransform& view) {
    // Goes backwards because a disposed child leaves the list. Going forwards, the child after
    // each disposed one would slip into its index and be skipped.
    for (int index = view.ChildCount() - 1; index >= 0; --index) {
        if (const ViewRef child = view.GetChild(index)) {
            child->Dispose();
        }
    }
}

void EdgeInstantiator::ReturnBorder(const ITransform& view) {
    const Host::SceneObject* object = view.GetSceneObject();
    if (object == nullptr) {
        return;
    }
    // Found without asking the view for its children, which would make nodes of them and give them their parent anew.
    for (const Host::Transform* child : object->GetTransform().Children()) {
        if (child->Owner().Name() == kContainerName) {
            if (auto* container = child->Owner().GetComponent<ViewTransform>()) {
                // Only the pieces go back. The container stays under the view, where
                // `GetBorderContainer` finds it the next time.
                EmptyView(*container);
            }
            return;
        }
    }
}

Host::Vector2 DrawnSize(const Host::SceneObject& object) {
    const auto* renderer = object.GetComponent<Host::Renderer>();
    // With a zero size, `InstantiateEdge` places the piece by its slot offset alone.
    return renderer != nullptr ? Host::Vector2(renderer->GetBounds().size) : Host::Vector2();
}

} // namespace Vesk::View
