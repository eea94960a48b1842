/*
 * Answers questions about the plain integers that stand for member ranks and alliance access
 * types. A rank or type goes through Check first, which throws for a value that Exists rejects, so
 * the comparisons and switches after it only deal with known values. The two managers hold no
 * fields, so their methods may be called in any order.
 */
#include "framework/social/alliances/Ranks.h"

#include "support/Format.h"

#include <algorithm>

namespace Orvane::Social {

InvalidRankException::InvalidRankException(int rank)
    : InvalidRankException(rank, Support::Format("Invalid member Rank {0}", rank)) {}

InvalidAccessTypeException::InvalidAccessTypeException(int accessType)
    : InvalidAccessTypeException(accessType, Support::Format("Invalid access type {0}", accessType)) {}

void DefaultRankManager::Check(int rank) const {
    if (!Exists(rank)) {
        throw InvalidRankException(rank);
    }
}

// All three ranks must exist, even where the answer would not depend on them. A colead may turn a
// member (2) into a colead (1) or back, but may neither touch a lead nor make one.
bool DefaultRankManager::CanChangeRank(int ownRank, int oldRank, int newRank) const {
    Check(ownRank);
    Check(oldRank);
    Check(newRank);
    switch (ownRank) {
    case Lead: return true;
    case Colead: return oldRank != Lead && newRank != Lead;
    default: return false;
    }
}

int DefaultRankManager::GetPromotionRank(int rank) const {
    Check(rank);
    // Clamped at the top: 2 gives 1, 1 gives 0, and 0 stays 0 instead of becoming an invalid -1.
    return std::max(rank - 1, static_cast<int>(Lead));
}

int DefaultRankManager::GetDemotionRank(int rank) const {
    Check(rank);
    return std::min(rank + 1, static_cast<int>(Member));
}

bool DefaultRankManager::HasPermission(int rank, RankPermission permission) const {
    // Tested before the rank, so an unknown permission gives false even with an invalid rank,
    // where a known one throws.
    if (permission != RankPermission::EditAlliance && permission != RankPermission::ManageCandidates) {
        return false;
    }
    Check(rank);
    return rank != Member;
}

std::string DefaultRankManager::GetRankChangeMessageTid(int oldRank, int newRank) const {
    Check(oldRank);
    Check(newRank);
    if (IsPromotion(oldRank, newRank)) {
        return SocialFrameworkStrings::ChatPlayerPromotedKey;
    }
    if (IsDemotion(oldRank, newRank)) {
        return SocialFrameworkStrings::ChatPlayerDemotedKey;
    }
    return {};
}

std::string DefaultRankManager::GetRankNameTid(int rank) const {
    Check(rank);
    switch (rank) {
    case Lead: return SocialFrameworkStrings::AllianceLeadNameKey;
    case Colead: return SocialFrameworkStrings::AllianceColeadNameKey;
    default: return SocialFrameworkStrings::AllianceMemberNameKey;
    }
}

bool DefaultRankManager::IsPromotion(int oldRank, int newRank) const {
    Check(newRank);
    Check(oldRank);
    return newRank < oldRank;
}

bool DefaultRankManager::IsDemotion(int oldRank, int newRank) const {
    Check(newRank);
    Check(oldRank);
    return oldRank < newRank;
}

void DefaultAccessTypeManager::Check(int accessType) const {
    if (!Exists(accessType)) {
        throw InvalidAccessTypeException(accessType);
    }
}

bool DefaultAccessTypeManager::IsPublic(int accessType) const {
    Check(accessType);
    return accessType == Open;
}

bool DefaultAccessTypeManager::AcceptsCandidates(int accessType) const {
    Check(accessType);
    // A closed alliance gives false here and in IsPublic.
    return accessType == Private;
}

} // namespace Orvane::Social
