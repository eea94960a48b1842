#pragma once

#include "engine/data/modifiers/GeneratorData.h"
#include "engine/modifiers/BaseGenerator.h"

namespace Vesk::Data {
class ObjectiveTypeData;
} // namespace Vesk::Data

namespace Vesk::Modifiers {

/// Draws a piece and a blocker by weight, and draws again without the entries that are at one of their limits.
class Generator final : public BaseGenerator {
public:
    Generator(const Data::Modifiers::GeneratorTypeData& type, const Data::Modifiers::GeneratorData& data, ISlot& slot,
              Board& board);

    bool RemoveView(ISlot& slot) override;

private:
    using PieceEntry = Data::Modifiers::PieceGenerationData;
    using BlockerEntry = Data::Modifiers::BlockerGenerationData;
    using ObjectiveTest = std::function<bool(const Data::ObjectiveTypeData*)>;

    bool Produce() override;
    bool ProducePiece(const PieceEntry& entry);
    bool ProduceLevelEndPiece();
    void OnLevelCompleted();

    // The index of an entry, or -1.
    [[nodiscard]] int ProposeRandomPiece();
    [[nodiscard]] int ProposeRandomBlocker();
    [[nodiscard]] bool PieceCanBeGenerated(const PieceEntry& entry) const;
    [[nodiscard]] bool BlockerCanBeGenerated(const BlockerEntry& entry) const;
    /// How many the goals of the level and of its blockers still ask for; -1 for none.
    [[nodiscard]] int GetGoalCount(const ObjectiveTest& test) const;

    /// Copies, which are counted down and dropped once they are used up.
    std::vector<PieceEntry> m_piecesToGenerate;
    std::vector<BlockerEntry> m_blockersToGenerate;
    /// Empty until the level is won.
    std::vector<PieceEntry> m_levelEndPiecesToGenerate;
};

} // namespace Vesk::Modifiers
