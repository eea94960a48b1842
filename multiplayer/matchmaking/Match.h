#pragma once

#include "framework/core/attributes/Attr.h"

#include <string>

namespace Orvane::Matchmaking {

/// A match that matchmaking found: its id, the player's token in it, and where and what to play.
struct Match {
    static constexpr std::string_view MatchIdAttrKey = "match_id";
    static constexpr std::string_view PlayerIdAttrKey = "token";
    static constexpr std::string_view GameInfoAttrKey = "game_info";
    static constexpr std::string_view ServerInfoAttrKey = "server";

    /// Also the room's name on the room service.
    std::string Id;
    std::string PlayerId;
    /// Already under way: join it rather than create it. It is not part of the attribute form.
    bool Running = false;
    Attributes::Attr GameInfo;
    Attributes::Attr ServerInfo;

    [[nodiscard]] const Attributes::Attr& Info() const { return GameInfo; }

    [[nodiscard]] static Match Parse(const Attributes::Attr& attr);
    [[nodiscard]] Attributes::AttrDic ToAttr() const;
    [[nodiscard]] std::string ToString() const;
};

} // namespace Orvane::Matchmaking
