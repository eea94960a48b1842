#pragma once

#include "engine/data/Assets.h"
#include "engine/effects/ABlockerBehaviour.h"
#include "host/Math.h"

// Behaviours that only shape how a blocker looks at rest.
namespace Vesk::Data::Blocker {

/// Draws one border around neighbouring blockers of a family.
class BlockerSlotBorder final : public ABlockerBehaviour {
public:
    void OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const override;
    void OnBlockerViewDispose(IBlocker& blocker, Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    void UpdateSlot(const ISlot& slot, const Board& board, const IBlocker& blocker) const;
    static void UpdateNeighbours(const ISlot& slot, const Board& board, const IBlocker& blocker);

    // In the order of `InnerEdges` and `OuterEdges`
    std::vector<TemplateRef> m_innerEdges;
    std::vector<TemplateRef> m_outerEdges;
    int m_sortingOffset = 0;
};

/// Joins a blocker to those of its family below it and to its right.
class BlockerSlotLinks final : public ABlockerBehaviour {
public:
    void OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const override;
    void OnBlockerViewDispose(IBlocker& blocker, Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    void UpdateSlot(const ISlot& slot, Board& board, const IBlocker& blocker) const;
    void ClearLinks(Board& board, const IBlocker& blocker) const;
    static void UpdateNeighbors(const ISlot& slot, Board& board, const IBlocker& blocker);
    static void TryToUpdateSlot(const ISlot* slot, Board& board, const IBlocker& blocker);

    TemplateRef m_verticalLinkTemplate;
    TemplateRef m_horizontalLinkTemplate;
};

/// Places and sizes a blocker's view, or one of its children, over the cells that it covers.
class BlockerViewTransform final : public ABlockerBehaviour {
public:
    /// The cell, or the point between cells, on which the node is centred.
    enum class Alignment {
        Center,
        TopLeft,
        TopCenter,
        TopRight,
        LeftCenter,
        RightCenter,
        BottomLeft,
        BottomCenter,
        BottomRight,
        Custom
    };
    friend constexpr std::string_view EnumNames(Alignment) {
        return "Center TopLeft TopCenter TopRight LeftCenter RightCenter BottomLeft BottomCenter BottomRight Custom";
    }

    void OnBlockerViewAddedToSlot(ISlot& slot, Board& board, IBlocker& blocker) const override;
    void Describe(Host::Fields& fields) override;

private:
    /// How far along the way from the first cell to the last.
    [[nodiscard]] Host::Vector2 Anchor() const;

    int m_childIndex = -1;
    Alignment m_position = Alignment::Center;
    Host::Vector2 m_offset{0.0f};
    /// For each covered cell.
    Host::Vector2 m_size{0.0f};
    Host::Vector2 m_sizeOffset{0.0f};
};

} // namespace Vesk::Data::Blocker
