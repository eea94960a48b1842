#include "engine/matching/SwapSieve.h"

#include "engine/board/BoardModel.h"
#include "engine/board/IPiece.h"
#include "engine/board/ISlot.h"
#include "support/Algorithms.h"

#include <algorithm>
#include <cstdlib>

namespace Vesk::Matches {

namespace {

bool Includes(const std::vector<Vector2Int>& cells, const std::vector<Vector2Int>& part) {
    return std::ranges::all_of(part, [&](Vector2Int cell) { return Support::Contains(cells, cell); });
}

int Distance(Vector2Int offset) {
    return std::abs(offset.x) + std::abs(offset.y);
}

} // namespace

SwapSieve::SwapSieve(const std::vector<MatchRule>& rules) {
    for (const MatchRule& rule : rules) {
        for (const Vector2Int& member : rule.Shape.GetCoords({0, 0})) {
            Companions companions = rule.Shape.GetCoords(-member);
            std::erase(companions, Vector2Int(0, 0));
            AddCompanions(std::move(companions));
        }
    }
    for (const Companions& companions : m_companions) {
        for (const Vector2Int& offset : companions) {
            m_reach = std::max({m_reach, std::abs(offset.x), std::abs(offset.y)});
        }
        // A pattern of one cell would leave an empty set, which fits anywhere and so has no key.
        if (!companions.empty() &&
            std::ranges::none_of(companions, [this](Vector2Int offset) { return Support::Contains(m_keys, offset); })) {
            m_keys.push_back(*std::ranges::min_element(companions, {}, Distance));
        }
    }
}

void SwapSieve::AddCompanions(Companions companions) {
    if (std::ranges::none_of(m_companions, [&](const Companions& known) { return Includes(companions, known); })) {
        std::erase_if(m_companions, [&](const Companions& known) { return Includes(known, companions); });
        m_companions.push_back(std::move(companions));
    }
}

void SwapSieve::Read(const BoardModel& grid) {
    m_stride = grid.Height() + 2 * m_reach;
    m_colors.assign(static_cast<std::size_t>((grid.Width() + 2 * m_reach) * m_stride), kNoColor);
    for (const ISlot* slot : grid.Slots()) {
        m_colors[IndexOf(slot->Coords() + m_reach)] = slot->Color();
    }
    m_hasReadyPattern = std::ranges::any_of(grid.Slots(), [this](const ISlot* slot) {
        return HasCompanions(*slot, slot->Color(), {0, 0}) && slot->CanBeAddedToColorGroups();
    });
}

bool SwapSieve::MayMatch(const ISlot& slot, const ISlot& source) const {
    return m_hasReadyPattern || HasCompanions(slot, source.GetPiece()->Color(), source.Coords() - slot.Coords());
}

/// Past the keys it never leaves early: on a random board the mispredicted branches would cost more than the
/// comparisons.
bool SwapSieve::HasCompanions(const ISlot& slot, int color, Vector2Int vacated) const {
    const int center = IndexOf(slot.Coords() + m_reach);
    const int vacatedStep = IndexOf(vacated);
    if (!m_keys.empty() && std::ranges::none_of(m_keys, [&](Vector2Int key) {
            const int step = IndexOf(key);
            return step != vacatedStep && m_colors[center + step] == color;
        })) {
        return false;
    }
    bool anyFits = false;
    for (const Companions& companions : m_companions) {
        bool fits = true;
        for (const Vector2Int& offset : companions) {
            const int step = IndexOf(offset);
            fits &= m_colors[center + step] == color;
            fits &= step != vacatedStep;
        }
        anyFits |= fits;
    }
    return anyFits;
}

} // namespace Vesk::Matches
