#pragma once

#include "framework/social/connection/IConnectionManager.h"
#include "support/OrderedMap.h"

#include <chrono>

namespace Orvane::Social {

/// A player's request for items, with what each other player contributed and what the requester collected.
class ItemRequest {
public:
    using Amounts = Support::OrderedMap<std::int64_t, int>;

    std::int64_t RequesterId = 0;
    /// Made by the requester's client.
    std::string RequestUuid;
    int ItemId = 0;
    int Amount = 0;
    std::string DonationType;
    /// Since the epoch.
    std::chrono::seconds Timestamp{};
    /// The game's, carried unchanged.
    Attributes::AttrDic Metadata;

    [[nodiscard]] int TotalReceivedAmount() const { return m_totalReceived; }
    [[nodiscard]] int TotalCollectedAmount() const { return m_totalCollected; }

    void AddContribution(std::int64_t contributorId, int amount);
    /// Replaces what was collected from that contributor, and adds to the total.
    void SetCollected(std::int64_t contributorId, int amount);
    /// Collects at most what that contributor gave and was not collected yet.
    void CollectContribution(std::int64_t contributorId, int amount);
    [[nodiscard]] int GetContributedBy(std::int64_t contributorId) const;
    [[nodiscard]] int GetCollectedBy(std::int64_t collectorId) const;
    /// What that contributor gave and was not collected yet.
    [[nodiscard]] int GetUncollected(std::int64_t contributorId) const;
    /// Contributor id to amount.
    [[nodiscard]] const Amounts& ReceivedMapEnumerator() const { return m_received; }
    [[nodiscard]] const Amounts& CollectedMapEnumerator() const { return m_collected; }

    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] std::string ToStringExtended() const;

private:
    int m_totalReceived = 0;
    int m_totalCollected = 0;
    Amounts m_received, m_collected;
};

/// The item requests that the local player can see, its own and those that the server broadcast to it.
class DonationsManager : public virtual Support::IDisposable {
public:
    enum class ActionType { RequestReceived = 0, ContributeReceived = 1, RequestRemoved = 2, RequestUserRemoved = 3 };

    using Callback = Base::ErrorDelegate;
    using Request = std::shared_ptr<WAMP::CallRequest>;

    Support::Event<ActionType, const Attributes::AttrDic&> DonationsSignal;

    ~DonationsManager() override;

    void Setup(std::shared_ptr<Connection::IConnectionManager> connection);
    void Dispose() override;
    void Clear();

    [[nodiscard]] bool IsLoggedIn() const { return m_isLoggedIn; }
    [[nodiscard]] int NumRequests() const { return m_numRequests; }
    [[nodiscard]] int NumDonations() const { return m_numDonations; }
    /// As the server reports it: the manager enforces nothing.
    [[nodiscard]] std::chrono::seconds EndCooldownTs() const { return m_endCooldownTs; }
    [[nodiscard]] const std::vector<std::shared_ptr<ItemRequest>>& ItemsRequests() const { return m_requests; }
    /// Null while logged out.
    [[nodiscard]] std::shared_ptr<ItemRequest> GetItemRequest(std::int64_t requesterId, std::string_view uuid) const;
    static void CollectContribution(ItemRequest& request, std::int64_t contributorId, int amount) {
        request.CollectContribution(contributorId, amount);
    }

    void Login(Callback callback);
    Request RequestItem(int itemId, int amount, const std::string& type, const Attributes::AttrDic& metadata,
                        std::function<void(const Base::Error&, std::shared_ptr<ItemRequest>)> callback);
    Request ContributeItem(std::int64_t requesterId, const std::string& requestUuid, int amount,
                           const std::string& type, Callback callback);
    /// Collects what the contributor gave to the local player's own request and was not collected yet.
    Request CollectItem(std::int64_t contributorId, const std::string& requestUuid, const std::string& type,
                        Callback callback);
    Request RemoveRequest(const std::string& requestUuid, const std::string& type, Callback callback);

    void OnProcessServices(const Attributes::AttrDic& services);
    void OnNotificationReceived(int type, const std::string& topic, const Attributes::AttrDic& data);

private:
    using Change = std::function<void()>;

    [[nodiscard]] std::int64_t LocalUserId() const;
    [[nodiscard]] std::shared_ptr<ItemRequest> Find(std::int64_t requesterId, std::string_view uuid) const;
    Request Send(const std::string& procedure, const Attributes::AttrDic& kwargs, Change change, Callback callback);
    void Append(std::shared_ptr<ItemRequest> request);
    /// Applies a contribution to a request that is held; one that is not held changes nothing.
    void Contribute(std::int64_t requesterId, std::string_view uuid, std::int64_t contributorId, int amount);
    void RemoveWhere(const std::function<bool(const ItemRequest&)>& match);

    std::shared_ptr<Connection::IConnectionManager> m_connection;
    std::vector<std::shared_ptr<ItemRequest>> m_requests;
    bool m_isLoggedIn = false;
    int m_numRequests = 0;
    int m_numDonations = 0;
    std::chrono::seconds m_endCooldownTs{};
};

} // namespace Orvane::Social
