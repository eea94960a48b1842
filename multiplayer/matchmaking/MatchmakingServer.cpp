/*
 * Stands in for a matchmaking backend by giving its delegates a fixed text. Adding and removing
 * take effect at once.
 */
#include "multiplayer/matchmaking/MatchmakingServer.h"

#include <algorithm>

namespace Orvane::Matchmaking {

void EmptyMatchmakingServer::AddDelegate(IMatchmakingServerDelegate* dlg) {
    m_delegates.emplace_back(dlg);
}

void EmptyMatchmakingServer::RemoveDelegate(IMatchmakingServerDelegate* dlg) {
    const auto found = std::ranges::find(m_delegates, Support::Ref<IMatchmakingServerDelegate>(dlg));
    if (found != m_delegates.end()) {
        m_delegates.erase(found);
    }
}

void EmptyMatchmakingServer::LoadInfo(const std::string&, const std::vector<std::string>&) {
    const IO::Bytes info(m_fakeResponse.begin(), m_fakeResponse.end());
    // The copy lets a delegate add or remove delegates from within its callback, which runs before
    // `LoadInfo` returns.
    const auto delegates = m_delegates;
    for (const auto& dlg : delegates) {
        if (dlg) {
            dlg->OnMatchInfoReceived(info);
        }
    }
}

} // namespace Orvane::Matchmaking
