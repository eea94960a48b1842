#pragma once

#include "engine/data/modifiers/GeneratorData.h"
#include "engine/modifiers/BaseGenerator.h"

namespace Vesk::Modifiers {

/// Takes its groups in turn and draws once from each. An element that is at a limit leaves its turn empty.
class SequenceGenerator final : public BaseGenerator {
public:
    SequenceGenerator(const Data::Modifiers::SequenceGeneratorTypeData& type,
                      const Data::Modifiers::SequenceGeneratorData& data, ISlot& slot, Board& board);

    /// The total weight of the level's colours.
    [[nodiscard]] double SumAvailablePiecesProbabilities() const;
    [[nodiscard]] static int SumElementProbabilities(const Data::Modifiers::SequenceGroup& group);

private:
    bool Produce() override;
    bool PickRandomElement(std::size_t group);
    [[nodiscard]] bool ElementCanBeGenerated(const Data::SequenceElement& element, int produced) const;
    [[nodiscard]] int CountOnBoard(const Data::SequenceElement& element) const;

    std::vector<Data::Modifiers::SequenceGroup> m_groups;
    /// How often each element of each group was produced, counted only for those with a fixed total.
    std::vector<std::vector<int>> m_generationCount;
    std::size_t m_currentPosition = 0;
};

} // namespace Vesk::Modifiers
