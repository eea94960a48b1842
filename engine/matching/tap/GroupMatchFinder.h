#pragma once

#include "engine/data/Assets.h"
#include "engine/matching/ColorGroup.h"
#include "engine/matching/FoundMatch.h"

#include <optional>

namespace Vesk::Data {
class GroupMatchData;
} // namespace Vesk::Data

namespace Vesk::Matches {

/// Applies the tap rules to a group. Only members that can be matched count.
class GroupMatchFinder {
public:
    /// Uses the rules of the folder "GroupMatches", those for larger groups first.
    GroupMatchFinder();
    /// The first of these rules that a group is large enough for applies.
    explicit GroupMatchFinder(Data::AssetList<Data::GroupMatchData> groupMatches)
        : m_groupMatchDataConfig(std::move(groupMatches)) {}

    /// What a tap on `fromSlot` does. A rule that applies always draws for its special, even when it lists none.
    [[nodiscard]] std::optional<FoundMatch> FindGroupMatches(const ColorGroup& group, const ISlot& fromSlot,
                                                             RandomGenerator& randomGenerator) const;
    /// Null when the group is too small.
    [[nodiscard]] const Data::GroupMatchData* FindMatchData(const ColorGroup& group) const;

private:
    Data::AssetList<Data::GroupMatchData> m_groupMatchDataConfig;
};

} // namespace Vesk::Matches
