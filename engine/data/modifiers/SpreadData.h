#pragma once

#include "engine/data/BlockerTypeData.h"
#include "engine/data/modifiers/ModifierData.h"

namespace Vesk::Data::Modifiers {

/// A cell that starts out covered by the spread.
class SpreadData final : public ModifierData {
public:
    [[nodiscard]] std::string_view Initials() const override { return "S"; }
    [[nodiscard]] std::shared_ptr<ModifierData> Clone() const override { return CloneSettings<SpreadData>(); }
};

/// A kind of spread.
class SpreadTypeData final : public ModifierFamily<SpreadData>, public IAllowSpread {
    ModifierPtr Build(const SpreadData& data, const LevelData* level, ISlot& slot, Board& board) const override;

public:
    void SetAllowedBlockers(AssetList<Blocker::BlockerTypeData> value) { m_allowedBlockers = std::move(value); }
    /// Whether it may be painted under every one of these.
    [[nodiscard]] bool IsSpreadAllowed(const BlockerList& blockers) const override;

    /// Ignores the placement, so that a cell can paint it in play.
    [[nodiscard]] ModifierPtr CreateInstance(const ModifierData* data, const LevelData* level, ISlot& slot,
                                             Board& board) const override;
    void Describe(Host::Fields& fields) override;

private:
    AssetList<Blocker::BlockerTypeData> m_allowedBlockers;
};

} // namespace Vesk::Data::Modifiers
