/*
 * Keeps the turns in which a client ran commands in a map by turn number, and gives them back to a
 * client or a stream. While recording, the client's TurnApplied event fills the map, and the first
 * turn heard also supplies the settings. AddTurn and AddCommand fill the map by hand and leave the
 * settings alone. The client and the factory are held by reference, so both must outlive this
 * object.
 */
#include "multiplayer/lockstep/LockstepReplay.h"

#include "framework/core/serialization/IReader.h"
#include "framework/core/serialization/IWriter.h"
#include "multiplayer/lockstep/LockstepClient.h"
#include "multiplayer/lockstep/LockstepMessages.h"

namespace Orvane::Lockstep {

LockstepReplay::LockstepReplay(LockstepClient& client, LockstepCommandFactory& factory)
    : m_client(client), m_commandFactory(factory) {}

int LockstepReplay::CommandCount() const {
    int count = 0;
    for (const auto& [number, turn] : m_turns) {
        count += turn->CommandCount();
    }
    return count;
}

// Removing the handler first leaves one registration however often this is called.
void LockstepReplay::Record() {
    Clear();
    m_client.TurnApplied.Remove(this, &LockstepReplay::OnTurnApplied);
    m_client.TurnApplied.Add(this, &LockstepReplay::OnTurnApplied);
}

void LockstepReplay::Clear() {
    m_config = nullptr;
    m_gameParams = nullptr;
    m_turns.clear();
}

// The handler stays registered, so the next turn applied takes the clock from the client again.
void LockstepReplay::Reset() {
    m_config = nullptr;
    m_turns.clear();
}

void LockstepReplay::AddTurn(int turnNumber, std::shared_ptr<ClientTurnData> turn) {
    m_turns[turnNumber] = std::move(turn);
}

// A turn that came through AddTurn is shared with its giver, who sees the added command too.
void LockstepReplay::AddCommand(int turnNumber, ClientCommandData command) {
    auto& turn = m_turns[turnNumber];
    if (turn == nullptr) {
        turn = std::make_shared<ClientTurnData>();
    }
    turn->AddCommand(std::move(command));
}

// A turn's place in the list is its number, which Replay relies on because it hands turns over
// without numbers. With turns 2 and 5 recorded the list has six entries, and 0, 1, 3 and 4 are
// empty.
std::vector<std::shared_ptr<const ClientTurnData>> LockstepReplay::GetTurnsEnumerator() const {
    std::vector<std::shared_ptr<const ClientTurnData>> turns;
    if (m_turns.empty()) {
        return turns;
    }
    const int last = m_turns.rbegin()->first;
    for (int number = 0; number <= last; ++number) {
        const auto found = m_turns.find(number);
        turns.push_back(found != m_turns.end() && found->second != nullptr
                            ? std::shared_ptr<const ClientTurnData>(found->second)
                            : ClientTurnData::Empty());
    }
    return turns;
}

// Settings that are still missing become defaults here, which also lets a recording built by hand
// be serialized afterwards.
void LockstepReplay::Replay() {
    if (m_config == nullptr) {
        m_config = std::make_shared<LockstepConfig>();
    }
    if (m_gameParams == nullptr) {
        m_gameParams = std::make_shared<LockstepGameParams>();
    }
    m_client.Config = m_config;
    m_client.GameParams = m_gameParams;
    for (const auto& turn : GetTurnsEnumerator()) {
        m_client.AddConfirmedTurn(turn);
    }
}

void LockstepReplay::Serialize(IO::IWriter& writer) const {
    if (m_config == nullptr || m_gameParams == nullptr) {
        return;
    }
    m_config->Serialize(writer);
    m_gameParams->Serialize(writer);
    writer.Write(static_cast<std::int32_t>(m_turns.size()));
    for (const auto& [number, turn] : m_turns) {
        writer.Write(std::int32_t{number});
        turn->Serialize(m_commandFactory, writer);
    }
}

// Reads in the order in which Serialize writes: clock, seed, count, then the numbered turns.
void LockstepReplay::Deserialize(IO::IReader& reader) {
    m_config = std::make_shared<LockstepConfig>();
    m_config->Deserialize(reader);
    m_gameParams = std::make_shared<LockstepGameParams>();
    m_gameParams->Deserialize(reader);
    // Each entry takes at least five bytes, which bounds an honest count.
    const int count = ReadCheckedLength(reader);
    for (int i = 0; i < count; ++i) {
        const int number = reader.ReadInt32();
        auto turn = std::make_shared<ClientTurnData>();
        turn->Deserialize(m_commandFactory, reader);
        m_turns[number] = std::move(turn);
    }
}

void LockstepReplay::Dispose() {
    m_client.TurnApplied.Remove(this, &LockstepReplay::OnTurnApplied);
}

// The settings are taken before the check for an empty turn, so a match without a single command
// can still be serialized. The turn arrives by reference and is kept as a copy.
void LockstepReplay::OnTurnApplied(const ClientTurnData& turn, int) {
    if (m_config == nullptr) {
        m_config = m_client.Config;
    }
    if (m_gameParams == nullptr) {
        m_gameParams = m_client.GameParams;
    }
    if (ClientTurnData::IsNullOrEmpty(&turn)) {
        return;
    }
    m_turns[m_client.CurrentTurnNumber()] = std::make_shared<ClientTurnData>(turn);
}

} // namespace Orvane::Lockstep
