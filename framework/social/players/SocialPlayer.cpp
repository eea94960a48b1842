/*
 * Converts players between dictionaries and sets of components. SocialPlayerFactory runs its list
 * of component factories over one dictionary, each reading or writing its own keys, and
 * SocialPlayer stores the results by class. A new kind of data needs only a component and a
 * factory added with AddFactory.
 */
#include "framework/social/players/SocialPlayer.h"

#include "support/Format.h"

namespace Orvane::Social {
namespace {

using Attributes::AttrDic;

struct BasicDataFactory : SocialPlayerFactory::IFactory {
    std::shared_ptr<SocialPlayer::IComponent> CreateElement(const AttrDic& dic) const override {
        const auto data = std::make_shared<SocialPlayer::BasicData>();
        data->Uid = dic["id"].ToValue<std::string>();
        data->Name = dic["name"].ToValue<std::string>();
        data->Level = dic["level"].ToInt();
        data->Score = dic["score"].ToInt();
        return data;
    }

    // A player without this component adds no keys, so they are missing from the dictionary rather
    // than written as defaults.
    void SerializeElement(const SocialPlayer& player, AttrDic& dic) const override {
        if (const auto data = player.GetComponent<SocialPlayer::BasicData>()) {
            dic.Set("id", data->Uid);
            dic.Set("name", data->Name);
            dic.Set("level", data->Level);
            dic.Set("score", data->Score);
        }
    }
};

struct OnlineStatusFactory : SocialPlayerFactory::IFactory {
    std::shared_ptr<SocialPlayer::IComponent> CreateElement(const AttrDic& dic) const override {
        const auto status = std::make_shared<SocialPlayer::OnlineStatus>();
        status->Online = dic["online_status"]["online"].ToBool();
        // The server's number is taken as whole seconds; SerializeElement writes the same count
        // back.
        status->LastOnlineTs = std::chrono::seconds(dic["online_status"]["last_online_ts"].ToLong());
        return status;
    }

    void SerializeElement(const SocialPlayer& player, AttrDic& dic) const override {
        if (const auto status = player.GetComponent<SocialPlayer::OnlineStatus>()) {
            dic.Set("online_status",
                    AttrDic{{"online", status->Online}, {"last_online_ts", status->LastOnlineTs.count()}});
        }
    }
};

} // namespace

std::string SocialPlayer::BasicData::ToString() const {
    return Support::Format("BasicData:\n\tId: {0}\n\tName: {1}\n\tLevel: {2}\n\tScore: {3}\n", Uid, Name, Level, Score);
}

std::string SocialPlayer::OnlineStatus::ToString() const {
    return Support::Format("OnlineStatus:\n\tOnline: {0}\n\tLastOnlineTs: {1}\n", Online, LastOnlineTs.count());
}

void SocialPlayer::AddComponent(std::shared_ptr<IComponent> component) {
    // Through a reference to the object, typeid yields its actual class, such as BasicData, and
    // not IComponent. GetComponent looks up that exact class, so a component derived from
    // BasicData would not be found as BasicData.
    const IComponent& added = *component;
    m_components.Set(typeid(added), component);
}

std::string SocialPlayer::ToString() const {
    std::string text;
    for (const auto& [type, component] : m_components) {
        text += component->ToString();
    }
    return text;
}

std::shared_ptr<SocialPlayer> SocialPlayerList::Get(std::string_view uid) const {
    // Compares through SocialPlayer::Uid, which throws for a player without basic data, so the
    // listed players need it.
    const auto player = std::ranges::find(List, uid, &SocialPlayer::Uid);
    return player != List.end() ? *player : nullptr;
}

SocialPlayerFactory::SocialPlayerFactory() {
    AddFactory(std::make_unique<BasicDataFactory>());
    AddFactory(std::make_unique<OnlineStatusFactory>());
}

std::shared_ptr<SocialPlayer> SocialPlayerFactory::CreateSocialPlayer(const AttrDic& dic) const {
    const auto player = std::make_shared<SocialPlayer>();
    ParseSocialPlayer(*player, dic);
    return player;
}

void SocialPlayerFactory::ParseSocialPlayer(SocialPlayer& player, const AttrDic& dic) const {
    // Factories run in the order added, and a later component replaces an earlier one of the same
    // class. This also applies to components the player already had.
    for (const auto& factory : m_factories) {
        if (auto component = factory->CreateElement(dic)) {
            player.AddComponent(std::move(component));
        }
    }
}

AttrDic SocialPlayerFactory::SerializeSocialPlayer(const SocialPlayer& player) const {
    AttrDic dic;
    for (const auto& factory : m_factories) {
        factory->SerializeElement(player, dic);
    }
    return dic;
}

} // namespace Orvane::Social
