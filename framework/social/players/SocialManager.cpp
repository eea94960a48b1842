/*
 * Builds the local player from a dictionary, optionally overrides its identity, and announces it.
 */
#include "framework/social/players/SocialManager.h"

namespace Orvane::Social {

void SocialManager::SetLocalPlayerData(const Attributes::AttrDic& data, const IPlayerData* basicData) {
    m_localPlayer = m_playerFactory.CreateSocialPlayer(data);
    if (basicData != nullptr) {
        const auto basic = std::make_shared<SocialPlayer::BasicData>();
        basic->Uid = basicData->Id();
        basic->Name = basicData->Name();
        basic->Level = basicData->Level();
        m_localPlayer->AddComponent(basic);
    }
    // Raised last, so that listeners find LocalPlayer() already set and complete.
    OnLocalPlayerLoaded.Raise(data);
}

} // namespace Orvane::Social
