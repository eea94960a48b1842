#pragma once

#include "framework/core/network/INetworkMessage.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "multiplayer/network/MemoryNetworkMessage.h"

#include <deque>

namespace Orvane::Network {

/// What a real network adds to a perfect one, in front of an endpoint: a random delay on each message in each
/// direction, and on demand a cut cable that holds the messages until it is mended. Nothing is lost, except what
/// `Connect`, `Disconnect`, `Start` or `Stop` clear.
///
/// Reliable messages of one direction keep their order; both queues are first in, first out, so a message waits for
/// those ahead of it even when its own time has come. An unreliable message without delay, in an open direction, passes
/// those still queued.
class SimulateNetworkBase : public INetworkMessageReceiver,
                            public IMemoryNetworkMessageReceiver,
                            public Utils::IDeltaUpdateable {
public:
    struct MessageInfo {
        float Timestamp;
        NetworkMessageData Data;
        IO::Bytes Body;
    };

    /// Mean and half-width of the uniform spread, in seconds.
    float ReceptionDelay = 0;
    float ReceptionDelayVariance = 0;
    float EmissionDelay = 0;
    float EmissionDelayVariance = 0;

    [[nodiscard]] bool BlockReception() const { return m_blockReception; }
    void SetBlockReception(bool block);
    [[nodiscard]] bool BlockEmission() const { return m_blockEmission; }
    void SetBlockEmission(bool block);

    /// Advances the wrapper's own clock and releases what is due.
    void Update(float elapsed) override;

    /// Every message the wrapped endpoint receives comes here first.
    void OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) override;
    /// Every message created through the wrapper leaves here.
    void OnMessageSent(const NetworkMessageData& data, const IO::Bytes& body) override;

    /// Drops whatever is queued and sets the clock back to 0.
    void ClearSimulationData();

    [[nodiscard]] std::size_t QueuedReceptions() const { return m_received.size(); }
    [[nodiscard]] std::size_t QueuedEmissions() const { return m_sent.size(); }

protected:
    SimulateNetworkBase(INetworkMessageSender* sender, std::shared_ptr<Utils::IUpdateScheduler> scheduler);

    /// Passes through without a copy when nothing would hold the message back.
    [[nodiscard]] std::unique_ptr<INetworkMessage> CreateSimulatedMessage(const NetworkMessageData& data);
    void SetReceiver(INetworkMessageReceiver* receiver) { m_receiver = receiver; }
    /// Hands a message on to the user's receiver; the wrappers add their delegates.
    virtual void ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader);
    void LeaveScheduler();

private:
    [[nodiscard]] static float GetRandom(float mean, float variance);
    [[nodiscard]] float DueTime(float mean, float variance, bool reliable, float& lastReliable) const;
    void Emit(const NetworkMessageData& data, const IO::Bytes& body);
    void ReleasePending();

    bool m_blockReception = false;
    bool m_blockEmission = false;
    std::deque<MessageInfo> m_received;
    std::deque<MessageInfo> m_sent;
    Support::Ref<INetworkMessageSender> m_sender;
    Support::Ref<INetworkMessageReceiver> m_receiver;
    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    float m_timestamp = 0;
    float m_lastReliableEmission = 0;
    float m_lastReliableReception = 0;
};

} // namespace Orvane::Network
