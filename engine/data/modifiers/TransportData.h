/*
 * Describes the board parts that move pieces about: belt cells, teleport links, and panels with
 * the path they follow. Each has a data class with the settings of one placement and a type class
 * that makes the modifier from them in Build. A panel and its path are separate modifiers: the
 * platform data holds a panel ID, and each path cell holds a NodeType. Belts borrow the NodeType
 * constants for their place but store a plain int. The enums come with their names as text, listed
 * in declaration order.
 */
#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/data/modifiers/ModifierData.h"
#include "engine/data/modifiers/NodeType.h"
#include "host/assets/Curve.h"

// The modifiers that carry pieces: belts, teleports and moving panels.
namespace Vesk::Data::Modifiers {

using Plugins::Data::Modifiers::NodeType;

/// One cell of a conveyor belt.
class ConveyorBeltData final : public ModifierData {
public:
    // Leaves the belt without a direction, in group 0 and as a head; Initialize gives Up and the
    // middle instead.
    ConveyorBeltData() = default;
    ConveyorBeltData(Direction direction, int conveyorGroup, int headTail);

    [[nodiscard]] Direction GetDirection() const { return m_direction; }
    void SetDirection(Direction value) { m_direction = value; }
    /// Belts of one group move together.
    [[nodiscard]] int ConveyorGroup() const { return m_conveyorGroup; }
    void SetConveyorGroup(int value) { m_conveyorGroup = value; }
    /// Its place in the line, as for `NodeType`.
    [[nodiscard]] int HeadTail() const { return m_headTail; }
    /// Anything that is no place counts as the middle.
    void SetHeadTail(int value) { m_headTail = IsValidValue(value) ? value : NodeType::kMiddle; }
    [[nodiscard]] bool IsHead() const { return m_headTail == NodeType::kHead; }
    [[nodiscard]] bool IsTail() const { return m_headTail == NodeType::kTail; }
    // Static, so that a value can be checked before there is a belt; SetHeadTail uses the same
    // test.
    [[nodiscard]] static bool IsValidValue(int value) { return NodeType::IsValid(value); }

    [[nodiscard]] std::string_view Initials() const override { return "CB"; }
    // Puts every setting of the belt back to its starting value, also on an object already in use.
    void Initialize(const ModifierTypeData& type, const SettingsData& settings) override;
    [[nodiscard]] std::shared_ptr<ModifierData> Clone() const override {
        return CloneSettingsAndName<ConveyorBeltData>();
    }
    void CopyFromData(const ModifierData* data) override;
    void Describe(Host::Fields& fields) override;

private:
    Direction m_direction = Direction::None;
    int m_conveyorGroup = 0;
    // Kept as an int, with NodeType supplying the constants and the validity test.
    int m_headTail = NodeType::kHead;
};

/// A kind of conveyor belt. Each belt that it builds joins the board's conveyors.
class ConveyorBeltTypeData final : public ModifierFamily<ConveyorBeltData> {
    ModifierPtr Build(const ConveyorBeltData& data, const LevelData* level, ISlot& slot, Board& board) const override;
};

/// A link through which pieces fall to a distant cell.
class TeleportData final : public ModifierData {
public:
    // Leaves the animation off, unlike the one-argument constructor and Initialize, which turn it
    // on.
    TeleportData() = default;
    // Gives a visible, animated link: an offset of (0, -5) alone means the same as false, true and
    // (0, -5).
    explicit TeleportData(Vector2Int destinationOffset) : TeleportData(false, true, destinationOffset) {}
    TeleportData(bool invisible, bool teleportAnimation, Vector2Int destinationOffset)
        : m_invisible(invisible), m_teleportAnimation(teleportAnimation), m_destinationOffset(destinationOffset) {}

    [[nodiscard]] bool Invisible() const { return m_invisible; }
    void SetInvisible(bool value) { m_invisible = value; }
    [[nodiscard]] bool TeleportAnimation() const { return m_teleportAnimation; }
    void SetTeleportAnimation(bool value) { m_teleportAnimation = value; }
    [[nodiscard]] Vector2Int DestinationOffset() const { return m_destinationOffset; }
    void SetDestinationOffset(Vector2Int value) { m_destinationOffset = value; }

    [[nodiscard]] std::string_view Initials() const override { return "T"; }
    void Initialize(const ModifierTypeData& type, const SettingsData& settings) override;
    [[nodiscard]] std::shared_ptr<ModifierData> Clone() const override { return CloneSettings<TeleportData>(); }
    void CopyFromData(const ModifierData* data) override;
    void Describe(Host::Fields& fields) override;

private:
    bool m_invisible = false;
    bool m_teleportAnimation = false;
    Vector2Int m_destinationOffset;
};

/// A kind of teleport.
class TeleportTypeData final : public ModifierFamily<TeleportData> {
    ModifierPtr Build(const TeleportData& data, const LevelData* level, ISlot& slot, Board& board) const override;

public:
    [[nodiscard]] const Piece::Animation::AnimationDataList& DestinationAnimations() const {
        return m_destinationAnimations;
    }
    // Takes the list by value and moves it in, so a caller that passes a temporary pays for no
    // copy.
    void SetDestinationAnimations(Piece::Animation::AnimationDataList value) {
        m_destinationAnimations = std::move(value);
    }

    /// Null when the board has no cell at the destination.
    [[nodiscard]] ModifierPtr CreateInstance(const ModifierData* data, const LevelData* level, ISlot& slot,
                                             Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    Piece::Animation::AnimationDataList m_destinationAnimations;
};

// The order counts: EnumNames lists the same names in the same order, so a change here needs one
// there.
enum class MoveStrategy { NodeByNode, FullPath };
enum class MoveTriggerType { PerMove, Switch };
enum class PathFinishedStrategy { Reverse, TeleportStart, Stop, Destroy, Loop };

// The argument's value is ignored; its type picks the overload. The words are separated by spaces,
// and the position of a word matches the value of its enumerator: FullPath is second and has the
// value 1.
constexpr std::string_view EnumNames(MoveStrategy) {
    return "NodeByNode FullPath";
}

constexpr std::string_view EnumNames(MoveTriggerType) {
    return "PerMove Switch";
}

constexpr std::string_view EnumNames(PathFinishedStrategy) {
    return "Reverse TeleportStart Stop Destroy Loop";
}

/// One cell of a moving panel's path.
class MovingPanelPathNodeData final : public ModifierData {
public:
    MovingPanelPathNodeData() = default;
    // Explicit, so that a bare NodeType never turns into a whole modifier setting by itself.
    explicit MovingPanelPathNodeData(NodeType node) : m_nodeData(node) {}

    // Returns a copy, so a changed node has to be handed back through SetNodeData.
    [[nodiscard]] NodeType NodeData() const { return m_nodeData; }
    void SetNodeData(NodeType value) { m_nodeData = value; }

    [[nodiscard]] std::string_view Initials() const override { return "MPPN"; }
    [[nodiscard]] std::shared_ptr<ModifierData> Clone() const override {
        return CloneSettingsAndName<MovingPanelPathNodeData>();
    }
    void CopyFromData(const ModifierData* data) override;
    void Describe(Host::Fields& fields) override;

private:
    // Stored as the full NodeType, where a belt keeps just its integer place.
    NodeType m_nodeData;
};

/// A kind of path node.
class MovingPanelPathNodeTypeData final : public ModifierFamily<MovingPanelPathNodeData> {
    ModifierPtr Build(const MovingPanelPathNodeData& data, const LevelData* level, ISlot& slot,
                      Board& board) const override;
};

/// A panel that carries the content of its cells along a path.
class MovingPanelPlatformData final : public ModifierData {
public:
    [[nodiscard]] Vector2Int Size() const { return m_size; }
    void SetSize(Vector2Int value) { m_size = value; }
    /// The path that it travels.
    [[nodiscard]] int PanelID() const { return m_panelID; }
    void SetPanelID(int value) { m_panelID = value; }
    [[nodiscard]] MoveStrategy GetMoveStrategy() const { return m_moveStrategy; }
    void SetMoveStrategy(MoveStrategy value) { m_moveStrategy = value; }
    // The duration is stored as m_motionTime, which is also the name that Describe uses.
    [[nodiscard]] float MoveDuration() const { return m_motionTime; }
    void SetMoveDuration(float value) { m_motionTime = value; }
    [[nodiscard]] MoveTriggerType MoveTrigger() const { return m_moveTrigger; }
    void SetMoveTrigger(MoveTriggerType value) { m_moveTrigger = value; }
    [[nodiscard]] int MovesBetweenPanelMove() const { return m_movesBetweenPanelMove; }
    void SetMovesBetweenPanelMove(int value) { m_movesBetweenPanelMove = value; }
    [[nodiscard]] PathFinishedStrategy PathFinishStrategy() const { return m_pathFinishedStrategy; }
    void SetPathFinishStrategy(PathFinishedStrategy value) { m_pathFinishedStrategy = value; }

    [[nodiscard]] std::string_view Initials() const override { return "MPP"; }
    void Initialize(const ModifierTypeData& type, const SettingsData& settings) override;
    [[nodiscard]] std::shared_ptr<ModifierData> Clone() const override {
        return CloneSettingsAndName<MovingPanelPlatformData>();
    }
    void CopyFromData(const ModifierData* data) override;
    void Describe(Host::Fields& fields) override;

private:
    Vector2Int m_size;
    // Zero is the value of a panel that was never given an ID; Initialize does not touch it.
    int m_panelID = 0;
    // Initialize leaves this alone, so the default here is what a new panel starts with.
    MoveStrategy m_moveStrategy = MoveStrategy::NodeByNode;
    float m_motionTime = 0;
    MoveTriggerType m_moveTrigger = MoveTriggerType::PerMove;
    // Zero until Initialize makes it 1 or the setter is called.
    int m_movesBetweenPanelMove = 0;
    // Has no getter or setter; Describe is where it is passed on by name.
    int m_switchActivationID = 0;
    PathFinishedStrategy m_pathFinishedStrategy = PathFinishedStrategy::Reverse;
    int m_startNode = 0;
};

/// A kind of moving panel.
class MovingPanelPlatformTypeData final : public ModifierFamily<MovingPanelPlatformData> {
    ModifierPtr Build(const MovingPanelPlatformData& data, const LevelData* level, ISlot& slot,
                      Board& board) const override;

public:
    // Returns a reference to the member, so it shows a later change and must not be used after
    // this object is gone.
    [[nodiscard]] const Host::AssetPtr<Host::Sprite>& PlatformAssetTile() const { return m_platformAssetTile; }
    void SetPlatformAssetTile(Host::AssetPtr<Host::Sprite> value) { m_platformAssetTile = std::move(value); }
    [[nodiscard]] const Host::Curve& Easing() const { return m_easing; }
    void SetEasing(Host::Curve value) { m_easing = std::move(value); }
    /// Fills the cells of the path that the panel does not cover.
    [[nodiscard]] const Blocker::BlockerTypeData* GapBlocker() const { return m_gapBlocker.get(); }
    // Retain makes an AssetPtr of the raw pointer, so this type holds the asset itself; GapBlocker
    // hands back a bare pointer.
    void SetGapBlocker(const Blocker::BlockerTypeData* value) { m_gapBlocker = Retain(value); }

    void Describe(Host::Fields& fields) override;

private:
    Host::AssetPtr<Host::Sprite> m_platformAssetTile;
    Host::Curve m_easing;
    Host::AssetPtr<Blocker::BlockerTypeData> m_gapBlocker;
};

} // namespace Vesk::Data::Modifiers
