/*
 * Feeds a cell with pieces and blockers by weighted random draws from a rotating list of groups.
 * Produce picks the group and moves the position on, PickRandomElement draws and places, and
 * ElementCanBeGenerated can veto the draw because of a fixed total, a limit on the board or a lack
 * of room. The constructor sizes the counters in step with the groups, so the same group and
 * element numbers index both.
 */
#include "engine/modifiers/SequenceGenerator.h"

#include "engine/board/Board.h"
#include "engine/board/Extensions.h"
#include "engine/data/LevelData.h"

namespace Vesk::Modifiers {
namespace {

constexpr int kNoLimit = -1;

template <class Range>
std::int64_t TotalWeight(const Range& items) {
    std::int64_t sum = 0;
    for (const auto& item : items) {
        sum += item.Weight();
    }
    return sum;
}

} // namespace

SequenceGenerator::SequenceGenerator(const Data::Modifiers::SequenceGeneratorTypeData& type,
                                     const Data::Modifiers::SequenceGeneratorData& data, ISlot& slot, Board& board)
    : BaseGenerator(type, type.GroupFalling(), slot, board), m_groups(data.GetGenerationListCopy()) {
    if (m_groups.empty()) {
        ReportBadData("has no groups");
    }
    for (const auto& group : m_groups) {
        m_generationCount.emplace_back(group.Elements().size());
        if (SumElementProbabilities(group) < 0) {
            ReportBadData("has a group whose weights add up to less than 0");
        }
    }
}

double SequenceGenerator::SumAvailablePiecesProbabilities() const {
    return static_cast<double>(TotalWeight(m_board.GetLevelData().AvailablePieces()));
}

int SequenceGenerator::SumElementProbabilities(const Data::Modifiers::SequenceGroup& group) {
    return static_cast<int>(TotalWeight(group.Elements()));
}

bool SequenceGenerator::Produce() {
    if (m_groups.empty()) {
        return false;
    }
    // The position moves on even when the draw then yields nothing, so the turn is used up either
    // way. With three groups, the calls take 0, 1, 2 and then 0 again.
    return PickRandomElement(std::exchange(m_currentPosition, (m_currentPosition + 1) % m_groups.size()));
}

bool SequenceGenerator::PickRandomElement(std::size_t group) {
    const auto& elements = m_groups[group].Elements();
    const int drawn = Utils::Extensions::Next(elements, m_board.GetRandomGenerator());
    // A negative draw has to be ruled out first, because the same number indexes both the elements
    // and the counters.
    if (drawn < 0 || !ElementCanBeGenerated(elements[drawn], m_generationCount[group][drawn])) {
        return false;
    }
    const Data::SequenceElement& element = elements[drawn];
    const PieceType* piece = element.GetPiece();
    const BlockerType* blocker = element.GetBlocker();
    // When BlockContainPiece holds for the blocker, an ordinary piece is left out and the blocker
    // is placed alone, while a big piece is still added.
    if (piece != nullptr && (blocker == nullptr || !blocker->BlockContainPiece() || piece->BigPiece())) {
        AddPiece(*piece, ChooseColor(*piece, element.Color()), element.Size());
    }
    if (blocker != nullptr) {
        AddBlocker(*blocker);
    }
    // An element that holds nothing takes nothing from its fixed total.
    const bool produced = piece != nullptr || blocker != nullptr;
    if (produced && element.FixedCount() != kNoLimit) {
        ++m_generationCount[group][drawn];
    }
    return produced;
}

bool SequenceGenerator::ElementCanBeGenerated(const Data::SequenceElement& element, int produced) const {
    const bool isBig = element.GetPiece() != nullptr && element.GetPiece()->BigPiece();
    // FixedCount is held against what this generator has produced, MaxCount against what is on the
    // board now. With a MaxCount of 2, an element is refused while two are present and may come
    // again once one has gone.
    return (element.FixedCount() == kNoLimit || produced < element.FixedCount()) &&
           (element.MaxCount() == kNoLimit || CountOnBoard(element) < element.MaxCount()) &&
           (!isBig || AvailableArea(element.Size()));
}

int SequenceGenerator::CountOnBoard(const Data::SequenceElement& element) const {
    const PieceType* piece = element.GetPiece();
    const BlockerType* blocker = element.GetBlocker();
    if (piece == nullptr) {
        return blocker != nullptr ? m_board.GetBlockerCountOfSameSet(*blocker) : 0;
    }
    return blocker != nullptr ? m_board.GetCombinationCount(piece, element.Color(), blocker)
                              : m_board.GetPieceCount(piece, element.Color());
}

} // namespace Vesk::Modifiers
