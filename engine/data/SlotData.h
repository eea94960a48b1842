#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/data/PieceTypeData.h"
#include "engine/data/modifiers/ModifierData.h"

namespace Vesk::Data {

/// One place of a level's grid as it starts, or one cell of a stage, of which only the coordinates count.
class SlotData {
public:
    SlotData() = default;
    explicit SlotData(Vector2Int coords) : m_coords(coords) {}

    [[nodiscard]] bool FilledByBigPiece() const { return m_filledByBigPiece; }
    void SetFilledByBigPiece(bool value) { m_filledByBigPiece = value; }
    /// The board has a cell here.
    [[nodiscard]] bool IsEnabled() const { return m_isEnabled; }
    void SetIsEnabled(bool value) { m_isEnabled = value; }
    /// A random colour here must not make a possible move.
    [[nodiscard]] bool ForceNoMatch() const { return m_forceNoMatch; }
    void SetForceNoMatch(bool value) { m_forceNoMatch = value; }
    [[nodiscard]] bool DisablePreGameBoosters() const { return m_disablePreGameBoosters; }
    void SetDisablePreGameBoosters(bool value) { m_disablePreGameBoosters = value; }
    /// An index into the level's groups, or -1.
    [[nodiscard]] int Group() const { return m_group; }
    void SetGroup(int value) { m_group = value; }
    /// Null, or one without a kind, for a cell that starts empty.
    [[nodiscard]] const Piece::PieceData* GetPiece() const { return m_piece ? &*m_piece : nullptr; }
    void SetPiece(std::optional<Piece::PieceData> value) { m_piece = std::move(value); }
    [[nodiscard]] const std::vector<Blocker::BlockerData>& Blockers() const { return m_blockers; }
    void AddBlocker(Blocker::BlockerData blocker) { m_blockers.push_back(std::move(blocker)); }
    [[nodiscard]] const AssetList<Modifiers::ModifierData>& Modifiers() const { return m_modifiers; }
    void AddModifier(Host::AssetPtr<Modifiers::ModifierData> modifier) { m_modifiers.push_back(std::move(modifier)); }
    /// `None` stands for the default gravity.
    [[nodiscard]] Direction Gravities() const { return m_gravities; }
    void SetGravities(Direction value) { m_gravities = value; }
    [[nodiscard]] Vector2Int Coords() const { return m_coords; }
    void SetCoords(Vector2Int value) { m_coords = value; }

    /// Leaves out `FilledByBigPiece` and whatever has no kind.
    [[nodiscard]] SlotData Clone() const;
    void Describe(Host::Fields& fields);

private:
    bool m_filledByBigPiece = false;
    bool m_isEnabled = false;
    bool m_forceNoMatch = false;
    bool m_disablePreGameBoosters = false;
    int m_group = -1;
    std::optional<Piece::PieceData> m_piece;
    std::vector<Blocker::BlockerData> m_blockers;
    AssetList<Modifiers::ModifierData> m_modifiers;
    Direction m_gravities = Direction::None;
    Vector2Int m_coords;
};

} // namespace Vesk::Data
