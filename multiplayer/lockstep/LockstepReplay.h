#pragma once

#include "multiplayer/lockstep/CommandData.h"
#include "multiplayer/lockstep/LockstepConfig.h"

#include <map>
#include <memory>
#include <vector>

namespace Orvane::Lockstep {

class LockstepClient;

/// Records the turns that a client runs, as a stream with the match's clock and seed, and plays a recording back into a
/// client. Only turns with commands are kept: the gaps between their numbers are the empty turns.
///
/// The stream: i32 turn duration, i32 step duration, u32 seed, i32 turn count, then each turn's i32 number and record.
class LockstepReplay : public IO::INetworkShareable, public Support::IDisposable {
public:
    LockstepReplay(LockstepClient& client, LockstepCommandFactory& factory);

    [[nodiscard]] int CommandCount() const;

    /// Starts afresh and listens to the client's turns.
    void Record();
    /// Forgets the turns and the settings.
    void Clear();
    /// Forgets the turns and the clock, and keeps the seed.
    void Reset();

    void AddTurn(int turnNumber, std::shared_ptr<ClientTurnData> turn);
    void AddCommand(int turnNumber, ClientCommandData command);

    /// Every turn from 0 to the last one recorded, the missing ones empty.
    [[nodiscard]] std::vector<std::shared_ptr<const ClientTurnData>> GetTurnsEnumerator() const;

    /// Gives the client the recording's clock, seed and turns; the host then starts the stopped client.
    void Replay();

    /// Writes nothing before the recording has its settings.
    void Serialize(IO::IWriter& writer) const override;
    void Deserialize(IO::IReader& reader) override;

    void Dispose() override;

private:
    void OnTurnApplied(const ClientTurnData& turn, int processingTime);

    LockstepClient& m_client;
    LockstepCommandFactory& m_commandFactory;
    std::map<int, std::shared_ptr<ClientTurnData>> m_turns;
    std::shared_ptr<LockstepConfig> m_config;
    std::shared_ptr<LockstepGameParams> m_gameParams;
};

} // namespace Orvane::Lockstep
