#pragma once

#include "framework/backend/commands/CommandReceiver.h"
#include "framework/backend/commands/Packet.h"
#include "framework/backend/commands/SyncState.h"
#include "framework/backend/login/ILogin.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/scheduling/IUpdateScheduler.h"
#include "framework/http/IHttpClient.h"

#include <chrono>

namespace Orvane::ServerSync {

/// Sends one packet at a time, and the same one again until it has got through.
/// A callback may add to the queue, stop it or reset it. What a callback throws is logged, and the queue goes on.
class CommandQueue : public ICommandQueue, public Utils::IUpdateable {
public:
    static constexpr int DefaultSendInterval = 20;
    static constexpr float DefaultTimeout = 60;
    static constexpr float DefaultBackoffMultiplier = 1.1f;
    static constexpr bool DefaultPingEnabled = true;
    static constexpr int DefaultMaxOutOfSyncInterval = 0;
    static constexpr bool DefaultIgnoreResponses = false;
    /// How long the ending waits for the answer to a snapshot of the player's document that it has sent: without it,
    /// the game cannot tell that the backend has the document.
    static constexpr std::chrono::seconds EndingAnswerWait{3};

    CommandQueue(std::shared_ptr<Utils::IUpdateScheduler> scheduler, std::shared_ptr<Network::IHttpClient> httpClient);

    /// In seconds. It grows by the multiplier with each send that fails.
    float Timeout = DefaultTimeout;
    float BackoffMultiplier = DefaultBackoffMultiplier;
    /// The seconds out of sync after which that is an error; 0 for never.
    int MaxOutOfSyncInterval = DefaultMaxOutOfSyncInterval;
    /// Takes every reply for a complete success.
    bool IgnoreResponses = DefaultIgnoreResponses;
    std::shared_ptr<Login::ILoginData> LoginData;
    Login::TrackEventDelegate TrackSystemEvent;
    std::shared_ptr<ServerSync::CommandReceiver> CommandReceiver;

    /// Raised first for every reply.
    Support::Event<const Network::HttpResponse&> ResponseReceive;
    // Other names of the interface's events.
    [[nodiscard]] auto& ErrorEvent() { return GeneralError; }
    [[nodiscard]] auto& CommandErrorEvent() { return CommandError; }
    [[nodiscard]] auto& ConnectionEvent() { return SyncChange; }

    /// The queue starts when the game has loaded, and sends before it goes to the background or restarts. At the ending
    /// it waits, for `EndingAnswerWait` at most, for the answer to a snapshot that it sends.
    void SetAppEvents(AppEvents::IAppEvents* events);

    [[nodiscard]] static Utils::DateTime CurrentTime();
    [[nodiscard]] static std::int64_t CurrentTimestamp();
    /// When `Synced` last changed.
    [[nodiscard]] std::int64_t SyncTimestamp() const { return m_sync.ChangedAt; }
    [[nodiscard]] Utils::DateTime SyncTime() const;

    int SendInterval() const override { return m_sendInterval; }
    void SetSendInterval(int seconds) override { m_sendInterval = seconds; }
    bool PingEnabled() const override { return m_pingEnabled; }
    void SetPingEnabled(bool enabled) override { m_pingEnabled = enabled; }
    void SetAutoSync(SyncDelegate autoSync, SyncTaken taken = {}) override {
        m_autoSync = std::move(autoSync);
        m_autoSyncTaken = std::move(taken);
    }
    bool AutoSyncEnabled() const override { return m_autoSyncEnabled; }
    void SetAutoSyncEnabled(bool enabled) override { m_autoSyncEnabled = enabled; }
    bool Synced() const override { return m_sync.Synced; }

    void Start() override;
    void Stop() override;
    void Reset() override;
    void Add(std::shared_ptr<Command> command, CommandFinished finished = {}) override;
    int Remove(const CommandFilter& filter) override;
    using ICommandQueue::Flush;
    void Flush(Base::ErrorDelegate finished = {}) override;
    void Send(std::function<void()> finished = {}) override;

    /// The regular send.
    void Update() override;
    void Dispose() override;

private:
    using PacketPtr = std::shared_ptr<Packet>;
    using Completion = std::function<void()>;

    Packet& CurrentPacket();
    bool TryAdd(std::shared_ptr<Command> command, CommandFinished finished);
    void QueueSnapshot();

    void SendExplicitly(std::vector<Completion> finished);
    void ChooseNextPacket(bool allowPing);
    void SendChosenPacket(Completion done);
    [[nodiscard]] Network::HttpRequest BuildRequest(const Packet& packet);
    void EndSend(int generation, const std::vector<Completion>& finished);

    void ProcessResponse(const Network::HttpResponse& response, const PacketPtr& packet);
    void AssumeSuccess(const PacketPtr& packet);
    void CheckSync(bool synced, int status);
    void ReportRefusal(const Network::HttpResponse& response);
    void ReadReply(const Network::HttpResponse& response);
    void ValidateReply(const Attributes::Attr& reply, int status);
    void FailPacket(const PacketPtr& packet, const Attributes::Attr& answer, const Base::Error& error, int status);
    void AnswerCommands(const PacketPtr& packet, const Attributes::AttrDic& answers);
    void ReceivePushedCommand(const Attributes::AttrDic& data);
    void DropSentAcks();

    void ReportError(CommandQueueErrorType type, Base::Error error, int status = 0);
    void ReportClockChange();
    void Track(const std::string& name, const Attributes::AttrDic& data);

    void OnWillGoBackground();
    void OnApplicationQuit();
    /// Whether a send under way carries a snapshot of the player's document, in its packet or in one that follows it.
    [[nodiscard]] bool SendsSnapshot() const;
    void OnWasOnBackground();
    void OnGameWillRestart();
    void OnTimeOffsetChanged(Utils::TimeSpan change);

    std::shared_ptr<Utils::IUpdateScheduler> m_scheduler;
    std::shared_ptr<Network::IHttpClient> m_httpClient;
    std::vector<Support::Subscription> m_appEventHandlers;
    Support::Subscription m_offsetChanged;

    int m_sendInterval = DefaultSendInterval;
    bool m_pingEnabled = DefaultPingEnabled;
    bool m_running = false;
    SyncState m_sync{.Timeout = DefaultTimeout};
    std::int64_t m_backgroundTimestamp = 0;

    SyncDelegate m_autoSync;
    SyncTaken m_autoSyncTaken;
    bool m_autoSyncEnabled = true;
    std::optional<int> m_lastAutoSyncHash;

    /// A packet is filled, then sent until it gets through, and then awaits the answers to its commands.
    PacketPtr m_currentPacket, m_sendingPacket;
    std::vector<PacketPtr> m_awaitingPackets;
    bool m_currentPacketFlushed = false;
    int m_nextPacketId = 1;
    std::vector<std::string> m_pendingAcks, m_sendingAcks;

    bool m_sending = false;
    /// One for each send that was asked for during the running one.
    std::vector<Completion> m_pendingSends;
    std::shared_ptr<Network::IHttpConnection> m_connection;
    /// Counts the resets, so that work which was begun before one can tell.
    int m_generation = 0;
};

/// Sends nothing, and never calls back.
class EmptyCommandQueue : public ICommandQueue {
public:
    int SendInterval() const override { return m_sendInterval; }
    void SetSendInterval(int seconds) override { m_sendInterval = seconds; }
    bool PingEnabled() const override { return m_pingEnabled; }
    void SetPingEnabled(bool enabled) override { m_pingEnabled = enabled; }
    void SetAutoSync(SyncDelegate, SyncTaken = {}) override {}
    bool AutoSyncEnabled() const override { return false; }
    void SetAutoSyncEnabled(bool) override {}
    bool Synced() const override { return false; }

    void Start() override {}
    void Stop() override {}
    void Reset() override {}
    void Add(std::shared_ptr<Command>, CommandFinished) override {}
    int Remove(const CommandFilter&) override { return 0; }
    using ICommandQueue::Flush;
    void Flush(Base::ErrorDelegate) override {}
    void Send(std::function<void()>) override {}
    void Dispose() override {}

private:
    int m_sendInterval = 0;
    bool m_pingEnabled = false;
};

} // namespace Orvane::ServerSync
