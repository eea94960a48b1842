#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"
#include "framework/core/network/DroppedMessages.h"
#include "framework/core/network/INetworkClient.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "support/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orvane::Lockstep {

class ClientCommandData;
class LockstepClient;
class LockstepCommandFactory;

/// Plays a lockstep client over a message network: it sends the player's commands, takes part in the start, feeds the
/// turns it receives into the clock, reports the player's result and hears the end of the match. Messages that are not
/// its own go on to a further receiver.
class LockstepNetworkClient : public Network::INetworkClientDelegate,
                              public Network::INetworkMessageReceiver,
                              public Support::IDisposable {
public:
    using TrackCallback = std::function<void(const std::string&, const Attributes::AttrDic&, Base::ErrorDelegate)>;

    LockstepNetworkClient(std::shared_ptr<Network::INetworkClient> network, std::shared_ptr<LockstepClient> lockstep,
                          std::shared_ptr<LockstepCommandFactory> factory);
    ~LockstepNetworkClient() override;
    LockstepNetworkClient(const LockstepNetworkClient&) = delete;
    LockstepNetworkClient& operator=(const LockstepNetworkClient&) = delete;

    const std::shared_ptr<Network::INetworkClient> Network;
    const std::shared_ptr<LockstepCommandFactory> CommandFactory;
    const std::shared_ptr<LockstepClient> Lockstep;
    /// Tracking events of the match and of the connection's quality.
    TrackCallback SendTrack;

    std::string MatchId;
    /// A random token unless the host sets the player's own.
    std::string PlayerId;
    std::string ClientVersion;
    /// Milliseconds of the clock that a client gone back for lost turns waits for its new start before it tries again.
    int RejoinRetryTime = 3000;
    /// Milliseconds of the clock's updates, running or not, that a connection waits for the match's setup: past them
    /// the client says so (`ErrorProduced`, `NoSetupErrorCode`) and closes the connection. Longer than the match
    /// server's join time-out, so that a player who waits for an id there is let in first. A client on its way back for
    /// lost turns tries again by `RejoinRetryTime` instead.
    int SetupTimeout = 10000;
    static constexpr int NoSetupErrorCode = 303;

    /// The clock was started at that time.
    Support::Event<int> StartScheduled;
    Support::Event<> PlayerReadySent;
    Support::Event<const Attributes::Attr&> PlayerFinishSent;
    /// The match's result, if it has one.
    Support::Event<const std::optional<Attributes::Attr>&> EndReceived;
    Support::Event<const Base::Error&> ErrorProduced;

    [[nodiscard]] std::uint8_t PlayerNumber() const;
    void SetPlayerNumber(std::uint8_t number);
    /// The players of the last start, in player-number order.
    [[nodiscard]] const std::vector<std::string>& PlayerIds() const { return m_playerIds; }
    [[nodiscard]] bool Running() const;
    /// The server's messages that could not be read.
    [[nodiscard]] const Network::DroppedMessages& Dropped() const { return m_dropped; }

    void RegisterReceiver(Network::INetworkMessageReceiver* receiver) { m_receiver = receiver; }

    /// Goes out once the match's setup has arrived on this connection.
    void SendPlayerReady();
    /// Only during the match.
    void SendPlayerFinish(const Attributes::Attr& data);

    void Dispose() override;

    void OnMessageReceived(const Network::NetworkMessageData& data, IO::IReader& reader) override;
    void OnClientRegistered(Network::INetworkClient&) override {}
    void OnClientConnected() override;
    void OnClientDisconnected() override;
    void OnMessageReceived(const Network::NetworkMessageData&) override {}
    void OnNetworkError(const Base::Error& err) override { ErrorProduced.Raise(err); }

private:
    void TrySendPlayerReady();
    /// A turn could not be read: the client is out of step with the match until it joins again.
    void LoseStep();
    void ReceiveSetup(IO::IReader& reader);
    void ReceiveStart(IO::IReader& reader);
    void ReceiveEnd(IO::IReader& reader);
    void SendStatistics();
    void OnCommandAdded(const ClientCommandData& command);
    void OnLockstepUpdating(int elapsed);
    void OnLockstepUpdatedWhileStopped(int elapsed);
    void WaitForSetup(int elapsed);
    /// Counts the wait for a setup by the clock's scheduler while the clock, not started yet, is out of it.
    class SetupWait final : public Utils::IIntDeltaUpdateable {
    public:
        explicit SetupWait(LockstepNetworkClient& owner) : m_owner(owner) {}
        void Update(int elapsed) override;

    private:
        LockstepNetworkClient& m_owner;
    };
    void BeginSetupWait();
    void EndSetupWait();
    void OnStartScheduled(bool reconnect);

    Support::Ref<Network::INetworkMessageReceiver> m_receiver;
    bool m_sendPlayerReadyPending = false;
    bool m_clientSetupReceived = false;
    /// Milliseconds that the current connection has waited for its setup.
    int m_setupWaited = 0;
    SetupWait m_setupWait{*this};
    std::vector<std::string> m_playerIds;
    /// The way back after a lost turn: the client leaves and joins again at once when due, and again after each
    /// `RejoinRetryTime` of waiting for its new start.
    struct Rejoin {
        bool Due = true;
        int Waited = 0;
        /// The connection begun for it is on its way: neither made nor failed yet.
        bool Dialing = false;
        int Dialed = 0;
    };
    /// How many times `RejoinRetryTime` a connection on its way is waited for, before it is begun again all the same.
    static constexpr int DialPatience = 10;

    /// A connection was made or ended: each needs its own setup, and a rejoin's connection is no longer on its way.
    void ConnectionChanged();

    /// Set while a turn has been lost: the turns after it are not taken until the server has sent them again on a
    /// rejoin.
    std::optional<Rejoin> m_rejoin;
    Network::DroppedMessages m_dropped{"Lockstep client"};
};

} // namespace Orvane::Lockstep
