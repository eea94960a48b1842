#pragma once

#include "engine/data/Assets.h"
#include "engine/view/ITransform.h"

namespace Vesk::View {

/// Draws the border of an area, cell by cell.
class EdgeInstantiator {
public:
    /// Whether a neighbouring cell belongs to the area.
    using NeighborExists = std::function<bool(const ISlot&)>;

    explicit EdgeInstantiator(Host::Vector2 slotSize) : m_slotSize(slotSize) {}

    /// Replaces the border pieces of one cell. The templates are in the order of `InnerEdges` and `OuterEdges`, and
    /// missing ones are left out. Without a filter, the area is the board.
    void AddEdges(const BoardModel& boardModel, const ISlot& origin, ITransform& view, int sortingOrder,
                  const std::vector<Data::TemplateRef>& innerEdges, const std::vector<Data::TemplateRef>& outerEdges,
                  const NeighborExists& neighborExists = {}) const;
    /// The offsets are in cells and in sizes of the piece itself.
    void InstantiateEdge(const Host::SceneObject& edge, ITransform& view, Host::Vector2 slotOffset,
                         Host::Vector2 edgeOffset, int sortingOrder, float rotationOffset = 0) const;

    /// The child that holds the view's border pieces, which is made on first use.
    static ViewRef GetBorderContainer(ITransform& view);
    /// Disposes every child.
    static void EmptyView(ITransform& view);
    /// Gives the view's border pieces back to their pools, if it has any.
    static void ReturnBorder(const ITransform& view);

private:
    Host::Vector2 m_slotSize;
};

/// The size of what the object's own renderer draws; zero without one.
[[nodiscard]] Host::Vector2 DrawnSize(const Host::SceneObject& object);

} // namespace Vesk::View
