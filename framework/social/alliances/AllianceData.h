#pragma once

#include "framework/social/alliances/Ranks.h"
#include "framework/social/players/SocialPlayer.h"

#include <deque>
#include <optional>

namespace Orvane::Social {

/// What both alliance records share. Ranks and access types are plain numbers that the rank and access-type
/// managers give a meaning.
struct AllianceData {
    virtual ~AllianceData() = default;

    std::string Id;
    /// None differs from the empty text when only changes are sent.
    std::optional<std::string> Name;
    int Avatar = 0;
    /// To join: a minimum score or level, as the server names it.
    int Requirement = 0;
    int AccessType = 0;
    int ActivityIndicator = 0;
    bool IsNewAlliance = false;
};

/// The summary of an alliance, as rankings, searches, join requests and mailbox origins show it.
struct AllianceBasicData : AllianceData {
    int Score = 0;
    int Members = 0;
    int Candidates = 0;

    [[nodiscard]] std::string ToString() const;
};

/// An alliance with its members and candidates, each list kept sorted by score (lowest first), name and id.
class Alliance : public AllianceData {
public:
    using Players = std::vector<std::shared_ptr<SocialPlayer>>;

    std::optional<std::string> Description;
    /// The welcome message.
    std::optional<std::string> Message;

    /// The sum of the members' scores.
    [[nodiscard]] int Score() const;
    [[nodiscard]] int Members() const { return static_cast<int>(m_members.size()); }
    [[nodiscard]] int Candidates() const { return static_cast<int>(m_candidates.size()); }

    void AddMember(std::shared_ptr<SocialPlayer> player);
    void AddMembers(const Players& players);
    void AddCandidate(std::shared_ptr<SocialPlayer> player);
    void AddCandidates(const Players& players);
    [[nodiscard]] const Players& GetMembers() const { return m_members; }
    [[nodiscard]] const Players& GetCandidates() const { return m_candidates; }
    [[nodiscard]] Players GetMembersList() const { return m_members; }
    [[nodiscard]] Players GetCandidatesList() const { return m_candidates; }
    [[nodiscard]] bool HasMember(std::string_view id) const;
    [[nodiscard]] bool HasCandidate(std::string_view id) const;
    [[nodiscard]] std::shared_ptr<SocialPlayer> GetCandidate(std::string_view id) const;
    void SetMemberRank(std::string_view id, int rank);
    void RemoveMember(std::string_view id);
    void RemoveCandidate(std::string_view id);
    void RemoveAllCandidates() { m_candidates.clear(); }
    void AcceptCandidate(std::string_view id);

private:
    Players m_members, m_candidates;
};

struct AlliancesRanking {
    virtual ~AlliancesRanking() = default;

    int Score = 0;
    /// The position of the player's own alliance.
    int PlayerAlliancePosition = 0;
    std::shared_ptr<AllianceBasicData> PlayerAllianceData;

    void Add(std::shared_ptr<AllianceBasicData> alliance) { m_alliances.push_back(std::move(alliance)); }
    [[nodiscard]] const std::vector<std::shared_ptr<AllianceBasicData>>& GetList() const { return m_alliances; }
    auto begin() const { return m_alliances.begin(); }
    auto end() const { return m_alliances.end(); }

private:
    std::vector<std::shared_ptr<AllianceBasicData>> m_alliances;
};

struct AlliancesSearch {
    virtual ~AlliancesSearch() = default;

    /// The text to search for.
    std::string Filter;
};

struct AlliancesSearchResult {
    virtual ~AlliancesSearchResult() = default;

    int Score = 0;

    [[nodiscard]] int Count() const { return static_cast<int>(m_alliances.size()); }
    void Add(std::shared_ptr<AllianceBasicData> alliance) { m_alliances.push_back(std::move(alliance)); }
    [[nodiscard]] const std::vector<std::shared_ptr<AllianceBasicData>>& GetList() const { return m_alliances; }
    auto begin() const { return m_alliances.begin(); }
    auto end() const { return m_alliances.end(); }

private:
    std::vector<std::shared_ptr<AllianceBasicData>> m_alliances;
};

/// What a join request says besides the alliance.
struct JoinExtraData {
    /// Stamped now.
    JoinExtraData();
    explicit JoinExtraData(std::string origin);

    std::optional<std::string> Origin;
    std::string Message;
    /// Seconds since the epoch.
    std::int64_t Timestamp;
};

/// Which alliance a player belongs to, and with which rank.
struct AlliancePlayerBasic : SocialPlayer::IComponent {
    std::string Id, Name;
    int Avatar = 0;
    int Rank = 0;

    [[nodiscard]] bool IsInAlliance() const { return !Id.empty(); }
    void ClearInfo();
    std::string ToString() const override;
};

/// What only the player itself knows of its alliance, and the alliances it has asked to join.
struct AlliancePlayerPrivate : SocialPlayer::IComponent {
    int TotalMembers = 0;
    /// Seconds since the epoch.
    std::int64_t JoinTimestamp = 0;
    int MaxRequests = 20;

    /// Drops the oldest once more than `MaxRequests` are held.
    void AddRequest(std::string id);
    [[nodiscard]] bool HasRequest(std::string_view id) const;
    [[nodiscard]] const std::deque<std::string>& GetRequests() const { return m_requests; }
    void ClearRequests() { m_requests.clear(); }
    void IncreaseTotalMembers() { ++TotalMembers; }
    void DecreaseTotalMembers() { --TotalMembers; }
    /// Keeps the requests.
    void ClearInfo();
    std::string ToString() const override;

private:
    std::deque<std::string> m_requests;
};

struct AllianceJoinRequestComponent : SocialPlayer::IComponent {
    explicit AllianceJoinRequestComponent(std::string timestamp = {}) : Timestamp(std::move(timestamp)) {}

    std::string Timestamp;

    std::string ToString() const override;
};

/// Reads a player's alliance, in the dictionary "alliance" or else in the flat keys of older replies.
struct AlliancePlayerBasicFactory : SocialPlayerFactory::IFactory {
    std::shared_ptr<SocialPlayer::IComponent> CreateElement(const Attributes::AttrDic& dic) const override;
    void SerializeElement(const SocialPlayer& player, Attributes::AttrDic& dic) const override;
};

struct AlliancePlayerPrivateFactory : SocialPlayerFactory::IFactory {
    std::shared_ptr<SocialPlayer::IComponent> CreateElement(const Attributes::AttrDic& dic) const override;
    void SerializeElement(const SocialPlayer& player, Attributes::AttrDic& dic) const override;
};

struct AllianceJoinRequestComponentFactory : SocialPlayerFactory::IFactory {
    std::shared_ptr<SocialPlayer::IComponent> CreateElement(const Attributes::AttrDic& dic) const override;
    void SerializeElement(const SocialPlayer& player, Attributes::AttrDic& dic) const override;
};

/// Reads the alliance records from the server's replies and writes its requests. A game derives from it to extend
/// the records: every hook does nothing here.
class AllianceDataFactory : public virtual Support::Object {
public:
    std::shared_ptr<IRankManager> Ranks;
    /// The social manager's, once the alliances manager has this factory.
    SocialPlayerFactory* PlayerFactory = nullptr;

    [[nodiscard]] std::shared_ptr<AllianceBasicData> CreateBasicData(const Alliance& alliance);
    [[nodiscard]] std::shared_ptr<AllianceBasicData> CreateBasicData(const Attributes::AttrDic& dic);
    /// The id is the caller's: the reply does not hold it.
    [[nodiscard]] std::shared_ptr<Alliance> CreateAlliance(const std::string& allianceId,
                                                           const Attributes::AttrDic& dic);
    /// Every field that is set.
    [[nodiscard]] Attributes::AttrDic SerializeAlliance(const Alliance& alliance);
    /// The fields of `modifiedAlliance` that differ from `baseAlliance`, or that are set when there is none.
    [[nodiscard]] Attributes::AttrDic SerializeAlliance(const Alliance* baseAlliance, const Alliance& modifiedAlliance);
    void UpdateAllianceData(Alliance& baseAlliance, const Alliance& modifiedAlliance);
    [[nodiscard]] std::shared_ptr<AlliancesRanking> CreateRankingData(const Attributes::AttrDic& dic);
    [[nodiscard]] Attributes::AttrDic SerializeSearchData(const AlliancesSearch& search);
    [[nodiscard]] std::shared_ptr<AlliancesSearchResult> CreateSearchResultData(const Attributes::AttrDic& dic);

protected:
    [[nodiscard]] virtual std::shared_ptr<AllianceBasicData> CreateCustomAllianceBasicData() {
        return std::make_shared<AllianceBasicData>();
    }
    virtual void ParseCustomAllianceBasicData(AllianceBasicData&, const Attributes::AttrDic&) {}
    virtual void ParseCustomAllianceBasicData(AllianceBasicData&, const Alliance&) {}
    [[nodiscard]] virtual std::shared_ptr<Alliance> CreateCustomAlliance() { return std::make_shared<Alliance>(); }
    virtual void ParseCustomAlliance(Alliance&, const Attributes::AttrDic&) {}
    virtual void SerializeCustomAllianceDiff(const Alliance*, const Alliance&, Attributes::AttrDic&) {}
    [[nodiscard]] virtual std::shared_ptr<AlliancesRanking> CreateCustomRanking() {
        return std::make_shared<AlliancesRanking>();
    }
    virtual void ParseCustomRanking(AlliancesRanking&, const Attributes::AttrDic&) {}
    virtual void SerializeCustomSearch(const AlliancesSearch&, Attributes::AttrDic&) {}
    [[nodiscard]] virtual std::shared_ptr<AlliancesSearchResult> CreateCustomSearchResult() {
        return std::make_shared<AlliancesSearchResult>();
    }
    virtual void ParseCustomSearchResult(AlliancesSearchResult&, const Attributes::AttrDic&) {}
    virtual void UpdateCustomAllianceData(Alliance&, const Alliance&) {}

private:
    void ParseAlliance(Alliance& alliance, const Attributes::AttrDic& dic) const;
    void SerializeAllianceDiff(const Alliance* baseAlliance, const Alliance& modifiedAlliance,
                               Attributes::AttrDic& dic) const;
    void ParseRankingData(AlliancesRanking& ranking, const Attributes::AttrDic& result);
    void ParseSearchResultData(AlliancesSearchResult& search, const Attributes::AttrDic& result);
    [[nodiscard]] Alliance::Players ParsePlayers(const Alliance& alliance, const Attributes::Attr& list,
                                                 bool asCandidates) const;
};

} // namespace Orvane::Social
