/*
 * Converts a match to and from its attribute dictionary, and to text for display. Parsing and
 * writing use the same four keys, so a key changed in one must change in the other.
 */
#include "multiplayer/matchmaking/Match.h"

#include "support/Format.h"

namespace Orvane::Matchmaking {

Match Match::Parse(const Attributes::Attr& attr) {
    const Attributes::AttrDic dic = attr.AsDic();
    // `Running` has no key, so a running match written and parsed again comes back with false.
    Match match;
    match.Id = dic.Get(MatchIdAttrKey).ToString();
    match.PlayerId = dic.Get(PlayerIdAttrKey).ToString();
    match.GameInfo = dic.Get(GameInfoAttrKey);
    match.ServerInfo = dic.Get(ServerInfoAttrKey);
    return match;
}

Attributes::AttrDic Match::ToAttr() const {
    Attributes::AttrDic attr;
    attr.Set(MatchIdAttrKey, Attributes::AttrString(Id));
    attr.Set(PlayerIdAttrKey, Attributes::AttrString(PlayerId));
    attr.Set(GameInfoAttrKey, GameInfo);
    attr.Set(ServerInfoAttrKey, ServerInfo);
    return attr;
}

std::string Match::ToString() const {
    return Support::Format("[Match:{0}\nPlayerId={1} Running={2}\nGame={3} Server={4}]", Id, PlayerId, Running,
                           GameInfo.ToString(), ServerInfo.ToString());
}

} // namespace Orvane::Matchmaking
