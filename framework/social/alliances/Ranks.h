#pragma once

#include "support/Exceptions.h"
#include "support/Object.h"

#include <string>

namespace Orvane::Social {

enum class RankPermission { EditAlliance = 0, ManageCandidates = 1 };

/// What the ranks of alliance members mean: which exist, who may change whose, and how they are named.
class IRankManager : public virtual Support::Object {
public:
    [[nodiscard]] virtual int FounderRank() const = 0;
    [[nodiscard]] virtual int DefaultRank() const = 0;
    [[nodiscard]] virtual bool Exists(int rank) const = 0;
    /// May a member of `ownRank` change another member's rank from `oldRank` to `newRank`?
    [[nodiscard]] virtual bool CanChangeRank(int ownRank, int oldRank, int newRank) const = 0;
    [[nodiscard]] virtual int GetPromotionRank(int rank) const = 0;
    [[nodiscard]] virtual int GetDemotionRank(int rank) const = 0;
    [[nodiscard]] virtual bool HasPermission(int rank, RankPermission permission) const = 0;
    /// Empty when the rank does not change.
    [[nodiscard]] virtual std::string GetRankChangeMessageTid(int oldRank, int newRank) const = 0;
    [[nodiscard]] virtual std::string GetRankNameTid(int rank) const = 0;
};

/// What the access types of alliances mean: who may join, and how.
class IAccessTypeManager : public virtual Support::Object {
public:
    [[nodiscard]] virtual int DefaultAccessType() const = 0;
    [[nodiscard]] virtual bool Exists(int accessType) const = 0;
    /// Anybody may join at once.
    [[nodiscard]] virtual bool IsPublic(int accessType) const = 0;
    /// Players may ask to join and wait to be accepted.
    [[nodiscard]] virtual bool AcceptsCandidates(int accessType) const = 0;
};

struct InvalidRankException : Support::Exception {
    explicit InvalidRankException(int rank);
    InvalidRankException(int rank, const std::string& message) : Exception(message), Rank(rank) {}

    int Rank;
};

struct InvalidAccessTypeException : Support::Exception {
    explicit InvalidAccessTypeException(int accessType);
    InvalidAccessTypeException(int accessType, const std::string& message)
        : Exception(message), AccessType(accessType) {}

    int AccessType;
};

/// Lead, colead and member; a lower value is a higher rank.
class DefaultRankManager : public IRankManager {
public:
    enum Rank { Lead = 0, Colead = 1, Member = 2 };

    int FounderRank() const override { return Lead; }
    int DefaultRank() const override { return Member; }
    bool Exists(int rank) const override { return rank >= Lead && rank <= Member; }
    bool CanChangeRank(int ownRank, int oldRank, int newRank) const override;
    int GetPromotionRank(int rank) const override;
    int GetDemotionRank(int rank) const override;
    bool HasPermission(int rank, RankPermission permission) const override;
    std::string GetRankChangeMessageTid(int oldRank, int newRank) const override;
    std::string GetRankNameTid(int rank) const override;

    [[nodiscard]] bool IsPromotion(int oldRank, int newRank) const;
    [[nodiscard]] bool IsDemotion(int oldRank, int newRank) const;

private:
    void Check(int rank) const;
};

/// Open alliances take anybody, private ones take candidates, and closed ones nobody.
class DefaultAccessTypeManager : public IAccessTypeManager {
public:
    enum AccessType { Open = 0, Private = 1, Closed = 2 };

    int DefaultAccessType() const override { return Open; }
    bool Exists(int accessType) const override { return accessType >= Open && accessType <= Closed; }
    bool IsPublic(int accessType) const override;
    bool AcceptsCandidates(int accessType) const override;

private:
    void Check(int accessType) const;
};

/// The text ids of the alliance and chat texts.
namespace SocialFrameworkStrings {
inline constexpr const char* AllianceLeadNameKey = "socialFramework.AlliancesLead";
inline constexpr const char* AllianceColeadNameKey = "socialFramework.AlliancesColead";
inline constexpr const char* AllianceMemberNameKey = "socialFramework.AlliancesSoldier";
inline constexpr const char* AllianceMemberAutoPromotionKey = "socialFramework.AlliancesMemberAutoPromotion";
inline constexpr const char* AllianceMemberAutoDemotionKey = "socialFramework.AlliancesMemberAutoDemotion";
inline constexpr const char* ChatPlayerPromotedKey = "socialFramework.ChatPlayerPromoted";
inline constexpr const char* ChatPlayerDemotedKey = "socialFramework.ChatPlayerDemoted";
inline constexpr const char* ChatWarningKey = "socialFramework.ChatWarning";
inline constexpr const char* ChatPlayerJoinedKey = "socialFramework.ChatPlayerJoined";
inline constexpr const char* ChatPlayerLeftKey = "socialFramework.ChatPlayerLeft";
inline constexpr const char* ChatPlayerKickedKey = "socialFramework.ChatPlayerKicked";
inline constexpr const char* ChatJoinRequestKey = "socialFramework.ChatJoinRequest";
inline constexpr const char* ChatPlayerAcceptedKey = "socialFramework.ChatAcceptedPlayer";
} // namespace SocialFrameworkStrings

} // namespace Orvane::Social
