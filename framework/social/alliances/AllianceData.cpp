/*
 * Holds the alliance model and turns it into and out of attribute dictionaries. Alliance keeps
 * members and candidates as two lists that are sorted again after each addition. The component
 * factories attach alliance data to single players, and AllianceDataFactory builds whole
 * alliances, summaries, rankings and search results on top of them. Its public methods handle the
 * standard fields first and then call a custom hook, so a subclass can extend the result. Edits
 * travel the other way as a difference between a base and a modified alliance.
 */
#include "framework/social/alliances/AllianceData.h"

#include "framework/core/utils/TimeUtils.h"
#include "framework/social/players/SocialCalls.h"
#include "support/Format.h"
#include "support/Text.h"

#include <algorithm>

namespace Orvane::Social {

using Attributes::Attr;
using Attributes::AttrDic;
using Attributes::AttrList;

namespace {

// Orders by ascending score, then by name, then by id, so a player with 200 comes before one with
// 300.
bool ComesBefore(const std::shared_ptr<SocialPlayer>& a, const std::shared_ptr<SocialPlayer>& b) {
    // The scores are compared, not subtracted: a difference of two server values can overflow.
    if (a->Score() != b->Score()) {
        return a->Score() < b->Score();
    }
    if (a->Name() != b->Name()) {
        return Support::Collate(a->Name(), b->Name()) < 0;
    }
    return Support::Collate(a->Uid(), b->Uid()) < 0;
}

// The sort is stable, so players that compare equal keep the order in which they were added.
void Sort(Alliance::Players& players) {
    std::ranges::stable_sort(players, &ComesBefore);
}

// A linear search that returns the first match or end(). The lists are ordered by score and not by
// id, so a binary search would not work.
Alliance::Players::const_iterator Find(const Alliance::Players& players, std::string_view id) {
    return std::ranges::find(players, id, &SocialPlayer::Uid);
}

// Removes one entry at most: an unknown id changes nothing, and a second entry with the same id
// would stay.
void RemoveFirst(Alliance::Players& players, std::string_view id) {
    if (const auto player = Find(players, id); player != players.end()) {
        players.erase(player);
    }
}

/// The player's "alliance" dictionary, made when it has none.
AttrDic AllianceDictionary(AttrDic& dic) {
    // An existing dictionary is kept, because two factories write into the same one and replacing
    // it would lose the keys of the first. Callers write to the returned dictionary and never set
    // it back, so it has to refer to the entry inside dic.
    if (!dic["alliance"].IsDic()) {
        dic.Set("alliance", AttrDic());
    }
    return dic["alliance"].AsDic();
}

// Reads the short form used in rankings and searches. Its keys differ from those of the full form
// in ParseAlliance: the requirement is "minPowerToJoin" here and "minLevel" there, so the two
// readers cannot be swapped.
void ReadSummary(AllianceBasicData& data, const AttrDic& dic) {
    data.Id = dic["id"].ToValue<std::string>();
    data.Name = dic["name"].ToValue<std::string>();
    data.Avatar = dic["avatar"].ToInt();
    data.AccessType = dic["type"].ToInt();
    data.Members = dic["member_count"].ToInt();
    data.Candidates = dic["requests"].ToInt();
    data.Score = dic["score"].ToInt();
    data.Requirement = dic["minPowerToJoin"].ToInt();
    data.ActivityIndicator = dic["activityIndicator"].ToInt();
    data.IsNewAlliance = dic["newAlliance"].ToBool();
}

// Writes a text only when it changed. From "Foxes" to "Wolves" the key gets "Wolves"; from "Foxes"
// to no text it gets an empty attribute, which tells a removed text from an unchanged one; with
// "Foxes" on both sides the key is left out. An empty string still counts as a text.
void WriteText(AttrDic& dic, std::string_view key, const std::optional<std::string>& base,
               const std::optional<std::string>& modified) {
    if (modified != base && modified) {
        dic.Set(key, *modified);
    } else if (modified != base) {
        dic.Set(key, Attr());
    }
}

void WriteNumber(AttrDic& dic, std::string_view key, int base, int modified) {
    if (modified != base) {
        dic.Set(key, modified);
    }
}

} // namespace

std::string AllianceBasicData::ToString() const {
    return Support::Format("[AllianceBasicData: Id={0}, Name={1}, Score={2}, Members={3}]", Id, Name.value_or(""),
                           Score, Members);
}

// Summed from the members at each call, so it follows their current scores. The addition
// saturates, since a plain int sum of large scores could overflow.
int Alliance::Score() const {
    int score = 0;
    for (const auto& member : m_members) {
        score = AddSaturated(score, member->Score());
    }
    return score;
}

// Takes no notice of an id that is already listed, so callers check HasMember where that matters.
// The player must not be null, because sorting reads its score. A score that changes later does
// not move the player until the next addition sorts the list.
void Alliance::AddMember(std::shared_ptr<SocialPlayer> player) {
    m_members.push_back(std::move(player));
    Sort(m_members);
}

void Alliance::AddMembers(const Players& players) {
    // The whole batch is added before the one sort, which is cheaper than calling AddMember for
    // each player.
    m_members.insert(m_members.end(), players.begin(), players.end());
    Sort(m_members);
}

void Alliance::AddCandidate(std::shared_ptr<SocialPlayer> player) {
    m_candidates.push_back(std::move(player));
    Sort(m_candidates);
}

void Alliance::AddCandidates(const Players& players) {
    m_candidates.insert(m_candidates.end(), players.begin(), players.end());
    Sort(m_candidates);
}

bool Alliance::HasMember(std::string_view id) const {
    return Find(m_members, id) != m_members.end();
}

bool Alliance::HasCandidate(std::string_view id) const {
    return Find(m_candidates, id) != m_candidates.end();
}

// Returns the listed object itself and not a copy, or null for an unknown id.
std::shared_ptr<SocialPlayer> Alliance::GetCandidate(std::string_view id) const {
    const auto candidate = Find(m_candidates, id);
    return candidate != m_candidates.end() ? *candidate : nullptr;
}

// Looks among the members only; an unknown id, or a player without the basic component, is
// ignored. The list needs no new sort, as rank plays no part in the order.
void Alliance::SetMemberRank(std::string_view id, int rank) {
    const auto member = Find(m_members, id);
    if (member == m_members.end()) {
        return;
    }
    if (const auto basic = (*member)->GetComponent<AlliancePlayerBasic>(); basic && basic->Rank != rank) {
        basic->Rank = rank;
    }
}

void Alliance::RemoveMember(std::string_view id) {
    RemoveFirst(m_members, id);
}

void Alliance::RemoveCandidate(std::string_view id) {
    RemoveFirst(m_candidates, id);
}

// Moves the same player object across, so 49 members and 3 candidates become 50 and 2. The shared
// pointer from GetCandidate keeps the player alive throughout, and an unknown id changes neither
// list.
void Alliance::AcceptCandidate(std::string_view id) {
    if (auto candidate = GetCandidate(id)) {
        AddMember(std::move(candidate));
        RemoveCandidate(id);
    }
}

JoinExtraData::JoinExtraData() : Timestamp(Utils::TimeUtils::Timestamp()) {}

// Delegates to the default constructor so that data with an origin is also stamped with its
// creation time.
JoinExtraData::JoinExtraData(std::string origin) : JoinExtraData() {
    Origin = std::move(origin);
}

void AlliancePlayerBasic::ClearInfo() {
    Id.clear();
    Name.clear();
    Avatar = 0;
    Rank = 0;
}

std::string AlliancePlayerBasic::ToString() const {
    return Support::Format("AllianceBasicData:\n\tId: {0}\n\tName: {1}\n\tAvatar: {2}\n\tRank: {3}\n", Id, Name, Avatar,
                           Rank);
}

void AlliancePlayerPrivate::AddRequest(std::string id) {
    if (std::ssize(m_requests) > MaxRequests) {
        m_requests.pop_front();
    }
    m_requests.push_back(std::move(id));
}

bool AlliancePlayerPrivate::HasRequest(std::string_view id) const {
    return std::ranges::find(m_requests, id) != m_requests.end();
}

// Leaves the request ids alone, so HasRequest answers as it did before.
void AlliancePlayerPrivate::ClearInfo() {
    JoinTimestamp = 0;
    TotalMembers = 0;
}

std::string AlliancePlayerPrivate::ToString() const {
    std::string text = Support::Format(
        "AlliancePrivateData:\n\tTotalMembers: {0}\n\tJoinTimestamp: {1}\n\tMaxRequests: {2}\n\tRequests:\n",
        TotalMembers, JoinTimestamp, MaxRequests);
    for (const std::string& request : m_requests) {
        text += "\t\t" + request + "\n";
    }
    return text;
}

std::string AllianceJoinRequestComponent::ToString() const {
    return "AllianceJoinRequestComponent:\n\tTimestamp: " + Timestamp + "\n";
}

// Accepts two layouts: a nested "alliance" dictionary, or flat keys on the player. An "alliance"
// with "role" 2 and a flat "memberType" of 2 both give Rank 2. The layouts are not mixed: once the
// nested dictionary has any entry, the flat keys are ignored, and an empty one counts as absent.
std::shared_ptr<SocialPlayer::IComponent> AlliancePlayerBasicFactory::CreateElement(const AttrDic& dic) const {
    const auto basic = std::make_shared<AlliancePlayerBasic>();
    const AttrDic alliance = dic["alliance"].AsDic();
    if (alliance.Count() > 0) {
        basic->Id = alliance["id"].ToValue<std::string>();
        basic->Name = alliance["name"].ToValue<std::string>();
        basic->Avatar = alliance["avatar"].ToInt();
        basic->Rank = alliance["role"].ToInt();
    } else {
        basic->Rank = dic["memberType"].ToInt();
        basic->Id = dic["allianceId"].ToValue<std::string>();
        basic->Avatar = dic["allianceAvatarId"].ToInt();
        basic->Name = dic["allianceName"].ToValue<std::string>();
    }
    return basic;
}

// Writes the nested layout only, which CreateElement reads first. A player without the component
// gets no "alliance" entry from here.
void AlliancePlayerBasicFactory::SerializeElement(const SocialPlayer& player, AttrDic& dic) const {
    if (const auto basic = player.GetComponent<AlliancePlayerBasic>()) {
        AttrDic alliance = AllianceDictionary(dic);
        alliance.Set("id", basic->Id);
        alliance.Set("name", basic->Name);
        alliance.Set("avatar", basic->Avatar);
        alliance.Set("role", basic->Rank);
    }
}

std::shared_ptr<SocialPlayer::IComponent> AlliancePlayerPrivateFactory::CreateElement(const AttrDic& dic) const {
    const auto data = std::make_shared<AlliancePlayerPrivate>();
    const AttrDic alliance = dic["alliance"].AsDic();
    data->TotalMembers = alliance["total_members"].ToInt();
    data->JoinTimestamp = alliance["join_ts"].ToLong();
    if (alliance.ContainsKey("requests")) {
        for (const Attr& request : alliance["requests"].AsList()) {
            // Goes through AddRequest, so a long list from the server is trimmed as it is at run
            // time, with the oldest ids dropped first.
            data->AddRequest(request.ToValue<std::string>());
        }
    }
    return data;
}

void AlliancePlayerPrivateFactory::SerializeElement(const SocialPlayer& player, AttrDic& dic) const {
    if (const auto data = player.GetComponent<AlliancePlayerPrivate>()) {
        AttrDic alliance = AllianceDictionary(dic);
        alliance.Set("total_members", data->TotalMembers);
        // Written as a long to match the ToLong that reads it back.
        alliance.Set("join_ts", Attributes::AttrLong(data->JoinTimestamp));
        AttrList requests;
        // AddRequest does not check for repeats, so the same id can be held twice; the list has to
        // accept both to give back what was stored.
        requests.SetAllowDuplicates(true);
        for (const std::string& request : data->GetRequests()) {
            requests.Add(request);
        }
        alliance.Set("requests", requests);
    }
}

std::shared_ptr<SocialPlayer::IComponent> AllianceJoinRequestComponentFactory::CreateElement(const AttrDic& dic) const {
    return std::make_shared<AllianceJoinRequestComponent>(
        dic["alliance_join_request"]["timestamp"].ToValue<std::string>());
}

// Uses the same nested key as CreateElement, so a written request can be read back.
void AllianceJoinRequestComponentFactory::SerializeElement(const SocialPlayer& player, AttrDic& dic) const {
    if (const auto request = player.GetComponent<AllianceJoinRequestComponent>()) {
        dic.Set("alliance_join_request", AttrDic{{"timestamp", request->Timestamp}});
    }
}

// Builds the summary from a full alliance. Members, candidates and score are computed now, so the
// summary does not follow later changes to the alliance.
std::shared_ptr<AllianceBasicData> AllianceDataFactory::CreateBasicData(const Alliance& alliance) {
    auto data = CreateCustomAllianceBasicData();
    data->Id = alliance.Id;
    data->Name = alliance.Name;
    data->Avatar = alliance.Avatar;
    data->AccessType = alliance.AccessType;
    data->Requirement = alliance.Requirement;
    data->ActivityIndicator = alliance.ActivityIndicator;
    data->IsNewAlliance = alliance.IsNewAlliance;
    data->Members = alliance.Members();
    data->Candidates = alliance.Candidates();
    data->Score = alliance.Score();
    // Runs last, so that the hook finds the standard fields filled in and may replace them.
    ParseCustomAllianceBasicData(*data, alliance);
    return data;
}

std::shared_ptr<AllianceBasicData> AllianceDataFactory::CreateBasicData(const AttrDic& dic) {
    auto data = CreateCustomAllianceBasicData();
    ReadSummary(*data, dic);
    ParseCustomAllianceBasicData(*data, dic);
    return data;
}

std::shared_ptr<Alliance> AllianceDataFactory::CreateAlliance(const std::string& allianceId, const AttrDic& dic) {
    auto alliance = CreateCustomAlliance();
    // The id comes from the caller and must be set before parsing, because ParsePlayers copies it
    // into the players.
    alliance->Id = allianceId;
    ParseAlliance(*alliance, dic);
    ParseCustomAlliance(*alliance, dic);
    return alliance;
}

// Fills name, avatar and id-dependent data in a fixed order: the alliance's own fields have to be
// read before the players, who receive copies of them. Players are added to the lists already
// there, so parsing twice into one alliance would list them twice.
void AllianceDataFactory::ParseAlliance(Alliance& alliance, const AttrDic& dic) const {
    const AttrDic info = dic["alliance_info"].AsDic();
    alliance.Name = info["name"].ToValue<std::string>();
    alliance.Description = info["description"].ToValue<std::string>();
    alliance.Message = info["welcome_message"].ToValue<std::string>();
    alliance.Requirement = info["minLevel"].ToInt();
    alliance.AccessType = info["allianceType"].ToInt();
    // An alliance sent without an avatar gets number 1, while an avatar sent as 0 stays 0.
    alliance.Avatar = info.ContainsKey("avatarId") ? info["avatarId"].ToInt() : 1;
    alliance.ActivityIndicator = info["activityIndicator"].ToInt();
    alliance.IsNewAlliance = info["newAlliance"].ToBool();
    if (info["candidates"].AsList().Count() > 0) {
        alliance.AddCandidates(ParsePlayers(alliance, info["candidates"], true));
    }
    alliance.AddMembers(ParsePlayers(alliance, info["members"], false));
}

// Creates the players of one list and stamps them with the alliance they were found in, whatever
// their own entries say. PlayerFactory must be set beforehand, and Ranks too when candidates are
// parsed.
Alliance::Players AllianceDataFactory::ParsePlayers(const Alliance& alliance, const Attr& list,
                                                    bool asCandidates) const {
    Alliance::Players players;
    for (const Attr& entry : list.AsList()) {
        auto player = PlayerFactory->CreateSocialPlayer(entry.AsDic());
        if (const auto basic = player->GetComponent<AlliancePlayerBasic>()) {
            if (asCandidates) {
                // Candidates hold no rank in the alliance yet. The default set here is what they
                // keep when AcceptCandidate makes them members.
                basic->Rank = Ranks->DefaultRank();
            }
            basic->Id = alliance.Id;
            basic->Name = alliance.Name.value_or("");
            basic->Avatar = alliance.Avatar;
        }
        players.push_back(std::move(player));
    }
    return players;
}

// Without a base, the alliance is written as a new one.
AttrDic AllianceDataFactory::SerializeAlliance(const Alliance& alliance) {
    return SerializeAlliance(nullptr, alliance);
}

AttrDic AllianceDataFactory::SerializeAlliance(const Alliance* baseAlliance, const Alliance& modifiedAlliance) {
    AttrDic dic;
    SerializeAllianceDiff(baseAlliance, modifiedAlliance, dic);
    SerializeCustomAllianceDiff(baseAlliance, modifiedAlliance, dic);
    return dic;
}

void AllianceDataFactory::SerializeAllianceDiff(const Alliance* baseAlliance, const Alliance& modifiedAlliance,
                                                AttrDic& dic) const {
    // Without a base, every text that is set and every number but -1 counts as changed.
    const auto text = [&](const std::optional<std::string>& base) {
        return baseAlliance != nullptr ? base : std::nullopt;
    };
    const auto number = [&](int base) { return baseAlliance != nullptr ? base : -1; };
    // Gives the reference below something to bind to when there is no base; the two lambdas then
    // ignore its values.
    const Alliance none;
    const Alliance& base = baseAlliance != nullptr ? *baseAlliance : none;
    WriteText(dic, "name", text(base.Name), modifiedAlliance.Name);
    WriteText(dic, "description", text(base.Description), modifiedAlliance.Description);
    WriteText(dic, "welcome_message", text(base.Message), modifiedAlliance.Message);
    WriteNumber(dic, "minimum_score", number(base.Requirement), modifiedAlliance.Requirement);
    WriteNumber(dic, "type", number(base.AccessType), modifiedAlliance.AccessType);
    WriteNumber(dic, "avatar", number(base.Avatar), modifiedAlliance.Avatar);
}

// Applies an edit to the local alliance, covering the same fields that SerializeAllianceDiff
// sends. The id, the player lists, the activity indicator and the new-alliance mark stay as they
// are.
void AllianceDataFactory::UpdateAllianceData(Alliance& baseAlliance, const Alliance& modifiedAlliance) {
    baseAlliance.Name = modifiedAlliance.Name;
    baseAlliance.Description = modifiedAlliance.Description;
    baseAlliance.Message = modifiedAlliance.Message;
    baseAlliance.Avatar = modifiedAlliance.Avatar;
    baseAlliance.AccessType = modifiedAlliance.AccessType;
    baseAlliance.Requirement = modifiedAlliance.Requirement;
    UpdateCustomAllianceData(baseAlliance, modifiedAlliance);
}

std::shared_ptr<AlliancesRanking> AllianceDataFactory::CreateRankingData(const AttrDic& dic) {
    auto ranking = CreateCustomRanking();
    ParseRankingData(*ranking, dic);
    ParseCustomRanking(*ranking, dic);
    return ranking;
}

void AllianceDataFactory::ParseRankingData(AlliancesRanking& ranking, const AttrDic& result) {
    // Entries are added in the dictionary's own iteration order; the key is not used.
    for (const auto& [key, entry] : result["ranking"].AsDic()) {
        ranking.Add(CreateBasicData(entry.AsDic()));
    }
    // "me" describes the player's own alliance and may be missing, in which case the position and
    // data keep the values the ranking was created with.
    if (result.ContainsKey("me")) {
        ranking.PlayerAlliancePosition = result["me"]["rank"].ToInt();
        ranking.PlayerAllianceData = CreateBasicData(result["me"].AsDic());
    }
    ranking.Score = result["vornel_power"].ToInt();
}

// Sends the filter under "filter_name" and lets the hook add further criteria to the same
// dictionary.
AttrDic AllianceDataFactory::SerializeSearchData(const AlliancesSearch& search) {
    AttrDic dic{{"filter_name", search.Filter}};
    SerializeCustomSearch(search, dic);
    return dic;
}

std::shared_ptr<AlliancesSearchResult> AllianceDataFactory::CreateSearchResultData(const AttrDic& dic) {
    auto result = CreateCustomSearchResult();
    ParseSearchResultData(*result, dic);
    ParseCustomSearchResult(*result, dic);
    return result;
}

// Unlike a ranking, the results arrive as a list and there is no entry for the player's own
// alliance. No matches leave the result empty, but the score is still read.
void AllianceDataFactory::ParseSearchResultData(AlliancesSearchResult& search, const AttrDic& result) {
    for (const Attr& entry : result["search"].AsList()) {
        search.Add(CreateBasicData(entry.AsDic()));
    }
    search.Score = result["vornel_power"].ToInt();
}

} // namespace Orvane::Social
