#pragma once

#include "engine/board/Direction.h"

namespace Host {
class Fields;
} // namespace Host

namespace Plugins::Data::Modifiers {

/// One cell of a line, such as a belt or a panel's path: where it leads, which line it is on, and its place there.
class NodeType {
public:
    static constexpr int kHead = 0;
    static constexpr int kMiddle = 1;
    static constexpr int kTail = 2;

    NodeType() = default;
    NodeType(Vesk::Direction direction, int groupID, int headTail)
        : m_direction(direction), m_groupID(groupID), m_headTail(IsValid(headTail) ? headTail : kMiddle) {}

    [[nodiscard]] static bool IsValid(int headTail) { return headTail >= kHead && headTail <= kTail; }

    [[nodiscard]] Vesk::Direction GetDirection() const { return m_direction; }
    [[nodiscard]] int GroupID() const { return m_groupID; }
    [[nodiscard]] bool IsHead() const { return m_headTail == kHead; }
    [[nodiscard]] bool IsTail() const { return m_headTail == kTail; }

    void CopyFromData(const NodeType& other) { *this = other; }
    [[nodiscard]] NodeType Clone() const { return *this; }
    void Describe(Host::Fields& fields);

private:
    Vesk::Direction m_direction = Vesk::Direction::None;
    int m_groupID = 0;
    int m_headTail = kHead;
};

} // namespace Plugins::Data::Modifiers
