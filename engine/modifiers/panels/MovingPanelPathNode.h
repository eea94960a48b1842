#pragma once

#include "engine/data/modifiers/TransportData.h"
#include "engine/modifiers/BaseModifier.h"

namespace Vesk::Modifiers {

/// A stop on a moving panel's path, and the direction in which the path leaves it.
class MovingPanelPathNode final : public BaseModifier {
public:
    MovingPanelPathNode(const Data::Modifiers::ModifierTypeData& type,
                        const Data::Modifiers::MovingPanelPathNodeData& data, ISlot& slot, Board& board)
        : BaseModifier(type, board), m_node(data.NodeData()), m_slot(slot) {}

    [[nodiscard]] int PanelID() const { return m_node.GroupID(); }
    [[nodiscard]] bool IsHeader() const { return m_node.IsHead(); }
    [[nodiscard]] bool IsTail() const { return m_node.IsTail(); }
    [[nodiscard]] Direction GetDirection() const { return m_node.GetDirection(); }
    [[nodiscard]] ISlot& GetSlot() const { return m_slot; }

private:
    Data::Modifiers::NodeType m_node;
    ISlot& m_slot;
};

} // namespace Vesk::Modifiers
