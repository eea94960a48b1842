/*
 * Delays or holds messages in both directions between an endpoint and its user. Each message gets
 * a due time on a private clock; it passes straight through if its direction is open and that time
 * has come, and is otherwise queued with its body. Advancing the clock or changing a block
 * releases the due heads of the queues. The directions share the clock, but each has its own queue
 * and last reliable due time.
 */
#include "multiplayer/network/simulate/SimulateNetworkBase.h"

#include "framework/core/serialization/SystemBinaryReader.h"
#include "framework/core/utils/RandomUtils.h"
#include "multiplayer/network/NetworkMessageSenderExtensions.h"

#include <algorithm>

namespace Orvane::Network {

SimulateNetworkBase::SimulateNetworkBase(INetworkMessageSender* sender,
                                         std::shared_ptr<Utils::IUpdateScheduler> scheduler)
    : m_sender(sender), m_scheduler(std::move(scheduler)) {
    // Without a scheduler nothing here drives the clock, so the owner has to call `Update`.
    if (m_scheduler) {
        m_scheduler->Add(static_cast<Utils::IDeltaUpdateable*>(this), Utils::UpdateableTimeMode::GameTimeUnscaled, 0);
    }
}

void SimulateNetworkBase::SetBlockReception(bool block) {
    m_blockReception = block;
    ReleasePending();
}

void SimulateNetworkBase::SetBlockEmission(bool block) {
    m_blockEmission = block;
    ReleasePending();
}

void SimulateNetworkBase::Update(float elapsed) {
    m_timestamp += elapsed;
    ReleasePending();
}

void SimulateNetworkBase::ClearSimulationData() {
    m_received.clear();
    m_sent.clear();
    m_timestamp = 0;
    // These must go back with the clock: a value of 50 left over would hold the next reliable
    // message until the new clock reached 50.
    m_lastReliableEmission = 0;
    m_lastReliableReception = 0;
}

float SimulateNetworkBase::GetRandom(float mean, float variance) {
    return variance > 0 ? Utils::RandomUtils::Range(mean - variance, mean + variance) : mean;
}

float SimulateNetworkBase::DueTime(float mean, float variance, bool reliable, float& lastReliable) const {
    // A wide spread can go below zero, as a mean of 0.1 with a variance of 0.3 does; such a draw
    // counts as no delay.
    float due = m_timestamp + std::max(GetRandom(mean, variance), 0.0F);
    if (reliable) {
        // If one reliable message is due at 10.3 and the next draws 10.2, the second is raised to
        // 10.3 and cannot overtake.
        due = std::max(due, lastReliable);
        lastReliable = due;
    }
    return due;
}

void SimulateNetworkBase::OnMessageReceived(const NetworkMessageData& data, IO::IReader& reader) {
    const float due = DueTime(ReceptionDelay, ReceptionDelayVariance, !data.Unreliable, m_lastReliableReception);
    if (!m_blockReception && due <= m_timestamp) {
        ReceiveMessage(data, reader);
        return;
    }
    IO::Bytes body;
    // The rest of the body is read out now, because the reader belongs to the caller and is not
    // kept.
    while (!reader.Finished()) {
        body.push_back(reader.ReadByte());
    }
    m_received.push_back({due, data, std::move(body)});
}

void SimulateNetworkBase::OnMessageSent(const NetworkMessageData& data, const IO::Bytes& body) {
    const float due = DueTime(EmissionDelay, EmissionDelayVariance, !data.Unreliable, m_lastReliableEmission);
    if (!m_blockEmission && due <= m_timestamp) {
        Emit(data, body);
        return;
    }
    m_sent.push_back({due, data, body});
}

std::unique_ptr<INetworkMessage> SimulateNetworkBase::CreateSimulatedMessage(const NetworkMessageData& data) {
    // Every message that a delay could hold back takes the emission path, so that the emission delay acts on all of
    // them; without one the wrapped endpoint's own message saves a copy.
    const bool mayWait = m_blockEmission || EmissionDelay > 0 || EmissionDelayVariance > 0 || !m_sent.empty();
    // If the wrapped sender is gone, the in-memory message is used as well, and `Emit` later drops
    // it quietly.
    if (INetworkMessageSender* sender = m_sender.Get(); sender != nullptr && !mayWait) {
        return sender->CreateMessage(data);
    }
    return std::make_unique<MemoryNetworkMessage>(data, *this);
}

void SimulateNetworkBase::ReceiveMessage(const NetworkMessageData& data, IO::IReader& reader) {
    if (const auto receiver = m_receiver.Get()) {
        receiver->OnMessageReceived(data, reader);
    }
}

void SimulateNetworkBase::Emit(const NetworkMessageData& data, const IO::Bytes& body) {
    if (const auto sender = m_sender.Get()) {
        NetworkMessageSenderExtensions::SendMessage(*sender, data, body);
    }
}

// Only the heads are tested: with a message due at 10.5 ahead of one due at 10.2, nothing leaves
// at 10.3 and both leave at 10.5. The block flags are read again on each turn, so a block set
// during delivery holds the rest.
void SimulateNetworkBase::ReleasePending() {
    // Delivery may nest into this wrapper again, so the head is taken out before it is handed on.
    while (!m_blockEmission && !m_sent.empty() && m_sent.front().Timestamp <= m_timestamp) {
        const MessageInfo info = std::move(m_sent.front());
        m_sent.pop_front();
        Emit(info.Data, info.Body);
    }
    while (!m_blockReception && !m_received.empty() && m_received.front().Timestamp <= m_timestamp) {
        MessageInfo info = std::move(m_received.front());
        m_received.pop_front();
        IO::SystemBinaryReader reader(std::move(info.Body));
        ReceiveMessage(info.Data, reader);
    }
}

void SimulateNetworkBase::LeaveScheduler() {
    if (m_scheduler) {
        m_scheduler->Remove(this);
    }
}

} // namespace Orvane::Network
