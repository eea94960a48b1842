/*
 * Spreads the events of a matchmaking client to its delegates. Adding and removing only fill two
 * pending lists; each notification first merges them into the main list, then calls the delegates
 * from a copy.
 */
#include "multiplayer/matchmaking/MatchmakingClient.h"

#include <algorithm>

namespace Orvane::Matchmaking {

namespace {

bool Erase(std::vector<Support::Ref<IMatchmakingClientDelegate>>& list, IMatchmakingClientDelegate* dlg) {
    const auto found = std::ranges::find(list, Support::Ref<IMatchmakingClientDelegate>(dlg));
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

} // namespace

void BaseMatchmakingClient::AddDelegate(IMatchmakingClientDelegate* dlg) {
    // Adding cancels a pending removal instead of queuing, and removing does the reverse, so
    // remove then add before a notification leaves the delegate in its old place.
    if (!Erase(m_delegatesToRemove, dlg)) {
        m_delegatesToAdd.emplace_back(dlg);
    }
}

void BaseMatchmakingClient::RemoveDelegate(IMatchmakingClientDelegate* dlg) {
    if (!Erase(m_delegatesToAdd, dlg)) {
        m_delegatesToRemove.emplace_back(dlg);
    }
}

void BaseMatchmakingClient::SyncDelegates() {
    for (const auto& removed : m_delegatesToRemove) {
        // Takes out one entry at most, so a delegate added twice needs two removals.
        Erase(m_delegates, removed.Get());
    }
    m_delegatesToRemove.clear();
    m_delegates.insert(m_delegates.end(), m_delegatesToAdd.begin(), m_delegatesToAdd.end());
    m_delegatesToAdd.clear();
    std::erase_if(m_delegates, [](const auto& dlg) { return !dlg; });
}

template <class Call>
void BaseMatchmakingClient::Notify(Call call) {
    SyncDelegates();
    // A callback may trigger another notification, whose merge would change `m_delegates` under
    // this loop. A delegate removed during the loop still hears the current event.
    const auto delegates = m_delegates;
    for (const auto& dlg : delegates) {
        if (dlg) {
            call(*dlg);
        }
    }
}

void BaseMatchmakingClient::TriggerOnStart() {
    Notify([](IMatchmakingClientDelegate& dlg) { dlg.OnStart(); });
}

void BaseMatchmakingClient::TriggerOnWaiting(int waitTime) {
    Notify([waitTime](IMatchmakingClientDelegate& dlg) { dlg.OnWaiting(waitTime); });
}

void BaseMatchmakingClient::TriggerOnMatched(const Match* match) {
    if (match != nullptr) {
        Notify([match](IMatchmakingClientDelegate& dlg) { dlg.OnMatched(*match); });
    }
}

void BaseMatchmakingClient::TriggerOnStopped(bool successful) {
    Notify([successful](IMatchmakingClientDelegate& dlg) { dlg.OnStopped(successful); });
}

void BaseMatchmakingClient::TriggerOnError(const Base::Error* error) {
    if (error != nullptr) {
        Notify([error](IMatchmakingClientDelegate& dlg) { dlg.OnError(*error); });
    }
}

void EmptyMatchmakingClient::Start() {
    // Lives only for this call, so a delegate that needs the match later must copy it.
    const Match match;
    TriggerOnMatched(&match);
}

} // namespace Orvane::Matchmaking
