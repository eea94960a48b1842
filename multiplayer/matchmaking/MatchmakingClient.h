#pragma once

#include "framework/core/base/Error.h"
#include "multiplayer/matchmaking/Match.h"
#include "support/Object.h"

#include <vector>

namespace Orvane::Matchmaking {

/// The error codes of a matchmaking client.
namespace MatchmakingClientErrorCode {
inline constexpr int Timeout = 301;
}

/// Hears how a search for a match goes.
class IMatchmakingClientDelegate : public virtual Support::Object {
public:
    virtual void OnStart() = 0;
    virtual void OnWaiting(int waitTime) = 0;
    virtual void OnMatched(const Match& match) = 0;
    virtual void OnStopped(bool successful) = 0;
    virtual void OnError(const Base::Error& error) = 0;
};

/// Looks for a match for the player.
class IMatchmakingClient : public virtual Support::Object {
public:
    virtual void AddDelegate(IMatchmakingClientDelegate* dlg) = 0;
    virtual void RemoveDelegate(IMatchmakingClientDelegate* dlg) = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

/// Keeps the delegates of a client. Changes wait for the next notification, so a delegate may add or remove others
/// while it is being told something.
class BaseMatchmakingClient : public IMatchmakingClient {
public:
    void AddDelegate(IMatchmakingClientDelegate* dlg) override;
    void RemoveDelegate(IMatchmakingClientDelegate* dlg) override;
    void Start() override { TriggerOnStart(); }
    void Stop() override { TriggerOnStopped(true); }

    /// Free for implementations.
    std::string Room;

protected:
    void TriggerOnStart();
    void TriggerOnWaiting(int waitTime);
    void TriggerOnMatched(const Match* match);
    void TriggerOnStopped(bool successful);
    void TriggerOnError(const Base::Error* error);

private:
    void SyncDelegates();
    template <class Call>
    void Notify(Call call);

    std::vector<Support::Ref<IMatchmakingClientDelegate>> m_delegates;
    std::vector<Support::Ref<IMatchmakingClientDelegate>> m_delegatesToAdd;
    std::vector<Support::Ref<IMatchmakingClientDelegate>> m_delegatesToRemove;
};

/// Finds an empty match at once, for play without a matchmaking backend.
class EmptyMatchmakingClient : public BaseMatchmakingClient, public Support::IDisposable {
public:
    void Start() override;
    void Dispose() override {}
};

} // namespace Orvane::Matchmaking
