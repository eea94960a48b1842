#pragma once

#include "engine/effects/SelectorData.h"

// Selectors that go by where the cells lie. A cell's group grows with its distance, so the action hits in waves.
namespace Vesk::Data::Piece {

/// Shoots beams along the row and the column. A blocker that stops effects is hit, and shields the rest of its lane.
class LinearSelector final : public SelectorData {
public:
    void Run(const IPiece* piece, Vector2Int coords, Board& board, Selection& selection, int widthOffset,
             int heightOffset) const override;
    void Run(const IPiece* piece, std::span<const Vector2Int> cells, Board& board, Selection& selection) const override;
    [[nodiscard]] std::vector<bool> GetEffectRange(Vector2Int gridSize) const override;
    [[nodiscard]] std::vector<bool> GetAreaOfEffectRange(Vector2Int gridSize) const override;
    void Describe(Host::Fields& fields) override;

private:
    class Shot;

    [[nodiscard]] std::vector<bool> Preview(Vector2Int gridSize, int width, int height) const;

    // In steps; -1 crosses the board.
    int m_horizontalLength = 0;
    int m_verticalLength = 0;
    // Lanes on each side of the vertical and of the horizontal beams.
    int m_width = 0;
    int m_height = 0;
    int m_areaOfEffectWidth = 0;
    int m_areaOfEffectHeight = 0;
    /// The cells of whatever fires never stop a beam.
    bool m_avoidSelfStop = false;
    /// Gives way to the first spread that a beam meets.
    Host::AssetPtr<Modifiers::ModifierTypeData> m_spreadType;
};

/// Takes square or diamond rings. The origin and the first ring are hit together.
class RadiusSelector final : public SelectorData {
public:
    void Run(const IPiece* piece, Vector2Int coords, Board& board, Selection& selection, int widthOffset,
             int heightOffset) const override;
    void Run(const IPiece* piece, std::span<const Vector2Int> cells, Board& board, Selection& selection) const override;
    [[nodiscard]] std::vector<bool> GetEffectRange(Vector2Int gridSize) const override;
    [[nodiscard]] std::vector<bool> GetAreaOfEffectRange(Vector2Int gridSize) const override;
    void Describe(Host::Fields& fields) override;

private:
    void Select(std::span<const Vector2Int> cells, const Modifiers::ModifierTypeData* spread, const Board& board,
                Selection& selection) const;
    void WalkRings(std::span<const Vector2Int> cells, int range, const Board& board,
                   const std::function<void(ISlot&, int ring)>& visit) const;
    [[nodiscard]] int RingOf(Vector2Int distance) const;
    [[nodiscard]] std::vector<bool> Preview(Vector2Int gridSize, int range) const;

    // In rings; 0 is the whole board, and less than that no ring: the origin alone.
    int m_range = 1;
    int m_areaOfEffectRange = 1;
    bool m_manhattan = false;
};

/// Takes the four diagonals, always to the edge of the board.
class DiagonalSelector final : public SelectorData {
public:
    void Run(const IPiece* piece, Vector2Int coords, Board& board, Selection& selection, int widthOffset,
             int heightOffset) const override;
    void Run(const IPiece* piece, std::span<const Vector2Int> cells, Board& board, Selection& selection) const override;
    [[nodiscard]] std::vector<bool> GetEffectRange(Vector2Int gridSize) const override;
    [[nodiscard]] std::vector<bool> GetAreaOfEffectRange(Vector2Int gridSize) const override;
    void Describe(Host::Fields& fields) override;

private:
    // Only the previews heed these.
    int m_range = 1;
    int m_areaOfEffectRange = 1;
};

} // namespace Vesk::Data::Piece
