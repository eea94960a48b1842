#pragma once

#include "engine/board/Forward.h"
#include "support/OrderedMap.h"

namespace Vesk::Modifiers {

class ConveyorBelt;

/// A chain of belts, whose pieces move together or not at all. What leaves the tail comes back at the head.
class ConveyorGroup {
public:
    /// The sides through which pieces enter and leave one cell.
    struct ConveyorLinks {
        bool isHead = false;
        bool isTail = false;
        Direction sideIn = Direction::None;
        Direction sideOut = Direction::None;

        /// It has every side that its place in the chain needs.
        [[nodiscard]] bool Complete() const;
    };

    explicit ConveyorGroup(int id) : m_groupID(id) {}

    [[nodiscard]] int GroupID() const { return m_groupID; }
    void AddConveyor(std::shared_ptr<ConveyorBelt> belt);
    /// Made on first use.
    [[nodiscard]] ConveyorLinks& GetLinks(const ISlot& slot) { return m_conveyorLinks[&slot]; }
    /// Replaces each belt's plain view with an end, a straight piece or a corner.
    void DrawLinks();
    /// One belt's report. The last report of a step moves the pieces.
    void EnqueueMovement(ISlot& origin, ISlot* destination);
    void Dispose();

    [[nodiscard]] static int GetAssetIndex(Direction sideIn, Direction sideOut);
    [[nodiscard]] static Direction GetAssetDirection(Direction sideIn, Direction sideOut);

private:
    struct Movement {
        ISlot* origin;
        ISlot* destiny;
        std::shared_ptr<IPiece> piece;
    };

    void UpdateLinks(ConveyorBelt& belt);
    void UpdateHeadAndTail();
    static void DrawLink(ConveyorBelt& belt, const ConveyorLinks& links);
    [[nodiscard]] static Direction GetCornerAssetDirectionAngle(Direction sideIn, Direction sideOut);
    [[nodiscard]] static bool CanDoMovements(const std::vector<Movement>& movements);
    void DoMovements();
    static void Carry(const Movement& movement, bool teleports);

    int m_groupID;
    std::vector<std::shared_ptr<ConveyorBelt>> m_conveyors;
    ConveyorBelt* m_head = nullptr;
    ConveyorBelt* m_tail = nullptr;
    bool m_headTailInitialized = false;
    Support::OrderedMap<const ISlot*, ConveyorLinks> m_conveyorLinks;
    std::vector<Movement> m_movementQueue;
    std::size_t m_ackSlots = 0;
};

/// The belts of a board, by group.
class ConveyorController {
public:
    void AddConveyor(std::shared_ptr<ConveyorBelt> belt);
    /// Null for an unknown id.
    [[nodiscard]] std::shared_ptr<ConveyorGroup> GetConveyorGroup(int id) const;
    /// Call it once, when the board has its view.
    void InitializeConveyorViews();
    void Dispose();

private:
    Support::OrderedMap<int, std::shared_ptr<ConveyorGroup>> m_conveyorGroups;
};

} // namespace Vesk::Modifiers
