#pragma once

#include "engine/data/PieceTypeData.h"
#include "engine/data/modifiers/ModifierData.h"

namespace Vesk::Data::Modifiers {

/// A kind and colour that collectors look for.
class PieceToCollectData {
public:
    PieceToCollectData(const Piece::PieceTypeData* type, int color) : m_type(type), m_color(color) {}

    [[nodiscard]] const Piece::PieceTypeData* Type() const { return m_type; }
    [[nodiscard]] int Color() const { return m_color; }

    bool operator==(const PieceToCollectData&) const = default;

private:
    const Piece::PieceTypeData* m_type;
    int m_color;
};

/// A cell that collects the pieces which the level's goals ask for.
class CollectorData final : public ModifierData {
public:
    [[nodiscard]] std::string_view Initials() const override { return "C"; }
    [[nodiscard]] std::shared_ptr<ModifierData> Clone() const override { return CloneSettings<CollectorData>(); }
};

/// A kind of collector.
class CollectorTypeData final : public KeyedModifierFamily<CollectorData> {
    ModifierPtr Build(const CollectorData& data, const LevelData* level, ISlot& slot, Board& board) const override;
};

/// A rectangle of cells that collects.
class AreaCollectorData final : public ModifierData, public IResizableModifier {
public:
    [[nodiscard]] Vector2Int Size() const override { return m_size; }
    void SetSize(Vector2Int value) override { m_size = value; }

    void Initialize(const ModifierTypeData& type, const SettingsData& settings) override;
    [[nodiscard]] std::shared_ptr<ModifierData> Clone() const override;
    void Describe(Host::Fields& fields) override;

private:
    Vector2Int m_size;
};

/// A kind of collecting area.
class AreaCollectorTypeData final : public KeyedModifierFamily<AreaCollectorData> {
    ModifierPtr Build(const AreaCollectorData& data, const LevelData* level, ISlot& slot, Board& board) const override;
};

} // namespace Vesk::Data::Modifiers
