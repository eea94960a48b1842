#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"
#include "framework/core/serialization/Stream.h"
#include "support/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Network {
class HttpRequest;
class HttpResponse;
} // namespace Orvane::Network

namespace Orvane::Matchmaking {

/// Hears the matchmaking backend's answers to a match server.
class IMatchmakingServerDelegate : public virtual Support::Object {
public:
    /// The match's players as UTF-8 JSON: "player1_token", and optionally "player_1" with the user's "id", and so on.
    virtual void OnMatchInfoReceived(const IO::Bytes& info) = 0;
    /// Player token to result.
    virtual void OnResultsReceived(const Attributes::AttrDic& results) = 0;
    virtual void OnError(const Base::Error& error) = 0;
};

/// A match server's link to the matchmaking backend: it loads the players of a match and reports their results. Each
/// request is answered once, later, through the delegates.
class IMatchmakingServer : public virtual Support::Object {
public:
    [[nodiscard]] virtual bool Enabled() const = 0;
    [[nodiscard]] virtual std::string Version() const = 0;
    virtual void SetVersion(std::string version) = 0;
    /// Player token to client version, set before `LoadInfo`.
    [[nodiscard]] virtual std::optional<Attributes::AttrDic> ClientsVersions() const = 0;
    virtual void SetClientsVersions(std::optional<Attributes::AttrDic> versions) = 0;

    /// The last exchanges, for error logs; each may be null.
    [[nodiscard]] virtual std::shared_ptr<const Network::HttpRequest> InfoRequest() const = 0;
    [[nodiscard]] virtual std::shared_ptr<const Network::HttpRequest> NotifyRequest() const = 0;
    [[nodiscard]] virtual std::shared_ptr<const Network::HttpResponse> InfoResponse() const = 0;
    [[nodiscard]] virtual std::shared_ptr<const Network::HttpResponse> NotifyResponse() const = 0;

    virtual void AddDelegate(IMatchmakingServerDelegate* dlg) = 0;
    virtual void RemoveDelegate(IMatchmakingServerDelegate* dlg) = 0;
    virtual void LoadInfo(const std::string& matchId, const std::vector<std::string>& playerTokens) = 0;
    virtual void NotifyResults(const std::string& matchId, const Attributes::AttrDic& results,
                               const Attributes::AttrDic& customData) = 0;
};

/// Answers every request for information with a fixed text, and every report of results with silence.
class EmptyMatchmakingServer : public IMatchmakingServer, public Support::IDisposable {
public:
    explicit EmptyMatchmakingServer(std::string fakeResponse = {}) : m_fakeResponse(std::move(fakeResponse)) {}

    [[nodiscard]] bool Enabled() const override { return true; }
    [[nodiscard]] std::string Version() const override { return {}; }
    void SetVersion(std::string) override {}
    [[nodiscard]] std::optional<Attributes::AttrDic> ClientsVersions() const override { return std::nullopt; }
    void SetClientsVersions(std::optional<Attributes::AttrDic>) override {}

    [[nodiscard]] std::shared_ptr<const Network::HttpRequest> InfoRequest() const override { return nullptr; }
    [[nodiscard]] std::shared_ptr<const Network::HttpRequest> NotifyRequest() const override { return nullptr; }
    [[nodiscard]] std::shared_ptr<const Network::HttpResponse> InfoResponse() const override { return nullptr; }
    [[nodiscard]] std::shared_ptr<const Network::HttpResponse> NotifyResponse() const override { return nullptr; }

    void AddDelegate(IMatchmakingServerDelegate* dlg) override;
    void RemoveDelegate(IMatchmakingServerDelegate* dlg) override;
    void LoadInfo(const std::string& matchId, const std::vector<std::string>& playerTokens) override;
    void NotifyResults(const std::string&, const Attributes::AttrDic&, const Attributes::AttrDic&) override {}

    void Dispose() override { m_delegates.clear(); }

private:
    std::vector<Support::Ref<IMatchmakingServerDelegate>> m_delegates;
    std::string m_fakeResponse;
};

} // namespace Orvane::Matchmaking
