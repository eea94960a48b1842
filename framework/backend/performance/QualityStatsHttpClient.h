#pragma once

#include "framework/http/IHttpClient.h"

namespace Orvane::QualityStats {

/// From bytes to the kibibytes that are reported.
inline constexpr double kByteConverter = 1.0 / 1024;

/// Sums up the sizes and times of the responses that pass through it, by URL and status.
class QualityStatsHttpClient : public Network::IHttpClient {
public:
    /// In kibibytes and seconds.
    struct Data {
        int Amount = 0;
        double SumSize = 0, SumSpeed = 0, SumTimes = 0, SumWaitTimes = 0, SumConnectionTimes = 0, SumTransferTimes = 0;

        void Add(const Data& other);
        [[nodiscard]] std::string ToString() const;
    };

    using MRequests = Support::OrderedMap<int, Data>;

    struct Stats {
        double DataDownloaded = 0, SumDownloadSpeed = 0;
        MRequests Requests;

        void Add(int statusCode, const Data& data);
        [[nodiscard]] std::string ToString() const;
    };

    /// The URLs have their secrets masked.
    using MStats = Support::OrderedMap<std::string, Stats>;

    explicit QualityStatsHttpClient(std::shared_ptr<IHttpClient> client);

    [[nodiscard]] const MStats& GetStats() const { return m_data; }
    void Reset() { m_data.Clear(); }
    [[nodiscard]] std::string ToString() const;

    std::shared_ptr<Network::IHttpConnection> Send(Network::HttpRequest request,
                                                   Network::HttpResponseDelegate callback) override;
    void SetConfig(const std::string& name) override { m_client->SetConfig(name); }
    Support::Event<Network::HttpRequest&>& RequestSetup() override { return m_requestSetup; }
    void Dispose() override { m_client->Dispose(); }
    bool Advance() override { return m_client->Advance(); }

private:
    void NewTrace(const std::string& url, double elapsed, const Network::HttpResponse& response);

    std::shared_ptr<IHttpClient> m_client;
    Support::Event<Network::HttpRequest&> m_requestSetup;
    MStats m_data;
};

} // namespace Orvane::QualityStats
