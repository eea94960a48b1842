/*
 * Turns a colour group into the match that a tap on it makes. The rules are kept in a list, the
 * first one whose length the group reaches is chosen, and a replacement piece is drawn from it.
 */
#include "engine/matching/tap/GroupMatchFinder.h"

#include "engine/board/ISlot.h"
#include "engine/board/RandomGenerator.h"
#include "engine/data/MatchData.h"
#include "host/assets/Resources.h"

#include <algorithm>

namespace Vesk::Matches {

using Data::GroupMatchData;

GroupMatchFinder::GroupMatchFinder() {
    const auto rules = Host::GetResources().LoadAll<GroupMatchData>("GroupMatches");
    m_groupMatchDataConfig.assign(rules.begin(), rules.end());
    // FindMatchData takes the first rule that fits, so longer ones must come first. Rules of equal
    // length keep the order in which they were loaded.
    std::ranges::stable_sort(m_groupMatchDataConfig, std::greater(), &GroupMatchData::GroupLength);
}

std::optional<FoundMatch> GroupMatchFinder::FindGroupMatches(const ColorGroup& group, const ISlot& fromSlot,
                                                             RandomGenerator& randomGenerator) const {
    const GroupMatchData* rule = FindMatchData(group);
    if (rule == nullptr) {
        return std::nullopt;
    }
    // The weight is the length the rule asks for, not the size of the group. The replacement goes
    // to the tapped cell.
    FoundMatch match{.Weight = rule->GroupLength(),
                     .ReplacementPiece =
                         rule->GetReplacementPiece(randomGenerator.Next(0, rule->GetReplacementPiecesLength())),
                     .ReplacementCoords = fromSlot.Coords()};
    for (const ISlot* slot : group) {
        if (slot->CanBeMatched()) {
            match.Coords.push_back(slot->Coords());
        }
    }
    return match;
}

const GroupMatchData* GroupMatchFinder::FindMatchData(const ColorGroup& group) const {
    const auto matchable = std::ranges::count_if(group, [](const ISlot* slot) { return slot->CanBeMatched(); });
    // With rules for 7, 5 and 2 and six matchable cells, 7 is too long and the rule for 5 applies.
    const auto rule = std::ranges::find_if(m_groupMatchDataConfig,
                                           [&](const auto& data) { return data->GroupLength() <= matchable; });
    return rule != m_groupMatchDataConfig.end() ? rule->get() : nullptr;
}

} // namespace Vesk::Matches
