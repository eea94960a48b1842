/*
 * Keeps a local list of item requests in step with the social server from three sources: a
 * services dictionary, which rebuilds the whole list, the replies to the player's own calls, and
 * pushed notifications. The player's own calls change the list only after the server has accepted
 * them, so a failed call leaves nothing to undo. Setup has to come first. Until services with a
 * donations entry have arrived, the calls that act on requests are refused and notifications are
 * dropped. Each ItemRequest keeps what was received and collected per contributor, with running
 * totals.
 */
#include "framework/social/donations/DonationsManager.h"

#include "framework/backend/login/ILoginData.h"
#include "framework/core/utils/RandomUtils.h"
#include "framework/core/utils/TimeUtils.h"
#include "framework/social/players/SocialCalls.h"
#include "support/Format.h"

#include <algorithm>

namespace Orvane::Social {

using Attributes::Attr;
using Attributes::AttrDic;
using Attributes::AttrLong;
namespace Types = Connection::NotificationType;

namespace {

// Zero for an id without an entry. Looking it up with Find, not with the index operator used by
// the writers, leaves the map as it is.
int AmountOf(const ItemRequest::Amounts& amounts, std::int64_t id) {
    const int* amount = amounts.Find(id);
    return amount != nullptr ? *amount : 0;
}

} // namespace

// Adds to what the contributor gave before: 3 and then 2 give 5, both for the contributor and in
// the total. The additions saturate because the amounts come from the server and a plain int
// overflow would be undefined.
void ItemRequest::AddContribution(std::int64_t contributorId, int amount) {
    int& received = m_received[contributorId];
    received = AddSaturated(received, amount);
    m_totalReceived = AddSaturated(m_totalReceived, amount);
}

// Replaces the contributor's figure, whereas CollectContribution adds to it. The total grows by
// the amount in both, so this is for a contributor with nothing collected so far, as when a
// request is filled from the services.
void ItemRequest::SetCollected(std::int64_t contributorId, int amount) {
    m_collected.Set(contributorId, amount);
    m_totalCollected = AddSaturated(m_totalCollected, amount);
}

// Takes no more than is left at this moment, which may be less than when the call was sent. With 5
// received and 2 collected, two collect calls sent together both ask for 3; the first reply takes
// 3, and the second takes min(0, 3) = 0.
void ItemRequest::CollectContribution(std::int64_t contributorId, int amount) {
    const int take = std::min(GetUncollected(contributorId), amount);
    int& collected = m_collected[contributorId];
    collected = AddSaturated(collected, take);
    m_totalCollected = AddSaturated(m_totalCollected, take);
}

// Subtracts in 64 bits because the difference of two ints may not fit in an int: 2147483647 - (-1)
// is 2147483648, which the clamp brings back to 2147483647. The result is negative when more was
// collected than received.
int ItemRequest::GetUncollected(std::int64_t contributorId) const {
    const std::int64_t left = std::int64_t{GetContributedBy(contributorId)} - GetCollectedBy(contributorId);
    return static_cast<int>(
        std::clamp<std::int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int ItemRequest::GetContributedBy(std::int64_t contributorId) const {
    return AmountOf(m_received, contributorId);
}

int ItemRequest::GetCollectedBy(std::int64_t collectorId) const {
    return AmountOf(m_collected, collectorId);
}

std::string ItemRequest::ToString() const {
    return Support::Format("RequesterId:{0}\nRequestUuid:{1}\nItemId:{2}\nAmount:{3} - Received:{4} - Collected:{5}",
                           RequesterId, RequestUuid, ItemId, Amount, m_totalReceived, m_totalCollected);
}

// Adds the type, the timestamp as a plain count of seconds, and the metadata to what ToString
// gives.
std::string ItemRequest::ToStringExtended() const {
    return Support::Format(
        "RequesterId:{0}\nRequestUuid:{1}\nItemId:{2}\nAmount:{3} - Received:{4} - Collected:{5}\nType: {6}\n"
        "Timestamp: {7}\nMetadata: {8}",
        RequesterId, RequestUuid, ItemId, Amount, m_totalReceived, m_totalCollected, DonationType, Timestamp.count(),
        Metadata.ToString());
}

// Dispose takes the handlers off the connection's events, which could otherwise call into a
// destroyed manager.
DonationsManager::~DonationsManager() {
    Dispose();
}

// `connection` must not be null, and no connection should be held yet, since the handlers of an
// earlier one are not removed here. It has to run before Login, which uses the connection
// unchecked.
void DonationsManager::Setup(std::shared_ptr<Connection::IConnectionManager> connection) {
    m_connection = std::move(connection);
    m_connection->OnNotificationReceived.Add(this, &DonationsManager::OnNotificationReceived);
    m_connection->OnProcessServices.Add(this, &DonationsManager::OnProcessServices);
}

// Can be called repeatedly: the handlers are removed only while a connection is held. Clear also
// resets the login flag, so later requests are refused before they reach the null connection.
void DonationsManager::Dispose() {
    if (m_connection) {
        m_connection->OnNotificationReceived.Remove(this, &DonationsManager::OnNotificationReceived);
        m_connection->OnProcessServices.Remove(this, &DonationsManager::OnProcessServices);
        m_connection = nullptr;
    }
    Clear();
}

// The counters are reset together with the list, because m_numRequests has to equal its size.
void DonationsManager::Clear() {
    m_isLoggedIn = false;
    m_numRequests = 0;
    m_numDonations = 0;
    m_endCooldownTs = {};
    m_requests.clear();
}

// Needs a connection that already has login data. The id is cast to the signed type that
// ItemRequest uses for requesters and contributors, so the two can be compared directly.
std::int64_t DonationsManager::LocalUserId() const {
    return static_cast<std::int64_t>(m_connection->LoginData()->UserId());
}

// A request is identified by requester and uuid together. Returns the first match in the order of
// arrival, or null. It does not look at the login flag, which is left to the callers.
std::shared_ptr<ItemRequest> DonationsManager::Find(std::int64_t requesterId, std::string_view uuid) const {
    const auto request = std::ranges::find_if(
        m_requests, [&](const auto& held) { return held->RequesterId == requesterId && held->RequestUuid == uuid; });
    return request != m_requests.end() ? *request : nullptr;
}

std::shared_ptr<ItemRequest> DonationsManager::GetItemRequest(std::int64_t requesterId, std::string_view uuid) const {
    return m_isLoggedIn ? Find(requesterId, uuid) : nullptr;
}

// Often there is nothing to send: the welcome's services may already have logged the manager in
// through OnProcessServices, and then the callback gets success at once, before this method
// returns.
void DonationsManager::Login(Callback callback) {
    if (m_isLoggedIn) {
        Notify(callback, Base::Error());
        return;
    }
    m_connection->Call(
        "donation.login", Attributes::AttrList{}, AttrDic{{"user_id", std::to_string(LocalUserId())}},
        Support::Weakly(this, [this, callback = std::move(callback)](const Base::Error& error, const auto&,
                                                                     const WAMP::OptionalDic& reply) {
            if (error.HasError()) {
                Notify(callback, error);
                return;
            }
            // The reply's result goes through the same path as the welcome's services. Without a
            // donations entry the manager stays logged out, which the next statement turns into an
            // error even though the call itself succeeded.
            OnProcessServices(Result(reply));
            Notify(callback, m_isLoggedIn ? Base::Error()
                                          : Base::Error("[DonationsManager] Failed to process services while Login"));
        }));
}

// A null return means that the request was refused and the callback has already been told, either
// here or by the connection.
DonationsManager::Request
DonationsManager::RequestItem(int itemId, int amount, const std::string& type, const AttrDic& metadata,
                              std::function<void(const Base::Error&, std::shared_ptr<ItemRequest>)> callback) {
    if (!m_isLoggedIn) {
        Notify(callback, Base::Error("[DonationsManager] Trying to request an item when not logged in"), nullptr);
        return nullptr;
    }
    // Built before the call so that its uuid can be sent, but kept off the list until the server
    // accepts it. The callback then gets the very object that is listed, so later contributions
    // show up on it.
    const auto request = std::make_shared<ItemRequest>();
    request->RequesterId = LocalUserId();
    request->RequestUuid = Utils::RandomUtils::GetUuid();
    request->ItemId = itemId;
    request->Amount = amount;
    request->DonationType = type;
    request->Metadata = metadata;
    // The user id travels as a number in this call, and as a decimal string in the login and the
    // other donation calls.
    const AttrDic kwargs{{"user_id", AttrLong(request->RequesterId)}, {"item_id", itemId}, {"amount", amount},
                         {"donation_id", request->RequestUuid},       {"type", type},      {"metadata", metadata}};
    return m_connection->Call("donation.request", Attributes::AttrList{}, kwargs,
                              Support::Weakly(this, [this, request, callback = std::move(callback)](
                                                        const Base::Error& error, const auto&, const auto&) {
                                  if (error.HasError()) {
                                      Notify(callback, error, nullptr);
                                      return;
                                  }
                                  // The time of the reply by the local clock. Requests that come
                                  // from the server carry its own timestamp instead.
                                  request->Timestamp = std::chrono::seconds(Utils::TimeUtils::Timestamp());
                                  Append(request);
                                  Notify(callback, Base::Error(), request);
                              }));
}

DonationsManager::Request DonationsManager::ContributeItem(std::int64_t requesterId, const std::string& requestUuid,
                                                           int amount, const std::string& type, Callback callback) {
    if (!m_isLoggedIn) {
        Notify(callback, Base::Error("[DonationsManager] Trying to contribute to an item when not logged in"));
        return nullptr;
    }
    // Read once, so the contribution is credited to the user who sent it even if the login data
    // changes before the reply. The request is looked up again on success, and if it has been
    // removed meanwhile, nothing is counted.
    const std::int64_t local = LocalUserId();
    return Send(
        "donation.contribute",
        AttrDic{{"user_id", std::to_string(local)},
                {"requester_id", AttrLong(requesterId)},
                {"donation_id", requestUuid},
                {"amount", amount},
                {"type", type}},
        [this, requesterId, requestUuid, local, amount] { Contribute(requesterId, requestUuid, local, amount); },
        std::move(callback));
}

DonationsManager::Request DonationsManager::CollectItem(std::int64_t contributorId, const std::string& requestUuid,
                                                        const std::string& type, Callback callback) {
    if (!m_isLoggedIn) {
        Notify(callback, Base::Error("[DonationsManager] Trying to collect an item when not logged in"));
        return nullptr;
    }
    const std::int64_t local = LocalUserId();
    const auto request = Find(local, requestUuid);
    // Only the player's own requests can be collected from; nothing would tell how much to ask for otherwise.
    if (!request) {
        Notify(callback, Base::Error("[DonationsManager] Trying to collect an item of an unknown request"));
        return nullptr;
    }
    // The player does not choose an amount: everything this contributor gave and the player has
    // not collected yet is asked for. With 5 received and 2 collected, that is 3.
    const int amount = request->GetUncollected(contributorId);
    // The closure shares ownership of the request, so the object is still valid on reply even if
    // it has left the list by then.
    return Send(
        "donation.collect",
        AttrDic{{"user_id", std::to_string(local)},
                {"contributor_id", AttrLong(contributorId)},
                {"donation_id", requestUuid},
                {"amount", amount},
                {"type", type}},
        [request, contributorId, amount] { request->CollectContribution(contributorId, amount); }, std::move(callback));
}

DonationsManager::Request DonationsManager::RemoveRequest(const std::string& requestUuid, const std::string& type,
                                                          Callback callback) {
    if (!m_isLoggedIn) {
        Notify(callback, Base::Error("[DonationsManager] Trying to remove an item when not logged in"));
        return nullptr;
    }
    const std::int64_t local = LocalUserId();
    return Send(
        "donation.remove", AttrDic{{"user_id", std::to_string(local)}, {"donation_id", requestUuid}, {"type", type}},
        [this, local, requestUuid] {
            // Both conditions are needed, because a uuid identifies a request only together with
            // its requester.
            RemoveWhere([&](const ItemRequest& request) {
                return request.RequesterId == local && request.RequestUuid == requestUuid;
            });
        },
        std::move(callback));
}

// Shared by contribute, collect and remove. `change` is the local effect of the call and runs only
// on success, and before the callback, so the caller already sees the new state when told. The
// callback is told in both cases.
DonationsManager::Request DonationsManager::Send(const std::string& procedure, const AttrDic& kwargs, Change change,
                                                 Callback callback) {
    return m_connection->Call(procedure, Attributes::AttrList{}, kwargs,
                              Support::Weakly(this, [change = std::move(change), callback = std::move(callback)](
                                                        const Base::Error& error, const auto&, const auto&) {
                                  if (!error.HasError()) {
                                      change();
                                  }
                                  Notify(callback, error);
                              }));
}

// Additions to the list go through here, and removals through RemoveWhere or Clear, which keeps
// m_numRequests equal to the size of the list.
void DonationsManager::Append(std::shared_ptr<ItemRequest> request) {
    m_requests.push_back(std::move(request));
    ++m_numRequests;
}

// A contribution to a request that is not listed is ignored and not counted.
void DonationsManager::Contribute(std::int64_t requesterId, std::string_view uuid, std::int64_t contributorId,
                                  int amount) {
    if (const auto request = Find(requesterId, uuid)) {
        request->AddContribution(contributorId, amount);
        ++m_numDonations;
    }
}

// erase_if returns how many entries it removed, which is what the counter must drop by; no match
// subtracts zero. m_numDonations stays, as it counts the contributions applied since the last
// Clear, including those to requests removed since.
void DonationsManager::RemoveWhere(const std::function<bool(const ItemRequest&)>& match) {
    m_numRequests -= static_cast<int>(std::erase_if(m_requests, [&](const auto& request) { return match(*request); }));
}

// Runs for the welcome's services and for a login reply. It starts from an empty list, so that a
// reconnect does not add the same requests a second time. Services without a donations entry
// therefore leave the manager logged out, with nothing listed.
void DonationsManager::OnProcessServices(const AttrDic& services) {
    Clear();
    if (!services.ContainsKey("donations")) {
        return;
    }
    const Attr donations = services["donations"];
    m_endCooldownTs = std::chrono::seconds(donations["stats"]["end_cooldown_ts"].ToLong());
    for (const Attr& entry : donations["donations"].AsList()) {
        const auto request = std::make_shared<ItemRequest>();
        request->RequesterId = entry["requester_id"].ToLong();
        request->RequestUuid = entry["donation_id"].ToValue<std::string>();
        request->ItemId = entry["item_id"].ToInt();
        request->Amount = entry["amount"].ToInt();
        request->DonationType = entry["type"].ToValue<std::string>();
        request->Timestamp = std::chrono::seconds(entry["created_at"].ToLong());
        request->Metadata = entry["metadata"].AsDic();
        // The list shares this object, so the contributions added below still reach the listed
        // request.
        Append(request);
        for (const Attr& contribution : entry["contributions"].AsList()) {
            const std::int64_t contributor = contribution["contributor_id"].ToLong();
            // Received and collected amounts come as separate figures for each contribution: 5
            // contributed and 2 collected leave 3 for GetUncollected.
            request->AddContribution(contributor, contribution["amount_contributed"].ToInt());
            ++m_numDonations;
            request->SetCollected(contributor, contribution["amount_collected"].ToInt());
        }
    }
    // Set last, once the list is complete.
    m_isLoggedIn = true;
}

// Dropped while logged out, since the services that log the manager in bring the full list anyway.
// In the handled cases the list is changed before the signal is raised, so listeners find the new
// state.
void DonationsManager::OnNotificationReceived(int type, const std::string&, const AttrDic& data) {
    if (!m_isLoggedIn) {
        return;
    }
    // The meaning of this id depends on the type: it is the contributor in a contribution, where
    // the requester has a field of its own, and the requester in the other donation notifications.
    const std::int64_t user = data["user_id"].ToLong();
    const std::string uuid = data["donation_id"].ToValue<std::string>();
    switch (type) {
    case Types::BroadcastDonationRequest: {
        const auto request = std::make_shared<ItemRequest>();
        request->RequesterId = user;
        request->RequestUuid = uuid;
        request->ItemId = data["item_id"].ToInt();
        request->Amount = data["amount"].ToInt();
        request->DonationType = data["donation_type"].ToValue<std::string>();
        request->Timestamp = std::chrono::seconds(data["ts"].ToLong());
        request->Metadata = data["metadata"].AsDic();
        Append(request);
        DonationsSignal.Raise(ActionType::RequestReceived, data);
        break;
    }
    case Types::BroadcastDonationContribute:
        // The signal below is raised even when the request is not listed, so a listener cannot
        // count on finding it.
        Contribute(data["requester_id"].ToLong(), uuid, user, data["amount"].ToInt());
        DonationsSignal.Raise(ActionType::ContributeReceived, data);
        break;
    case Types::BroadcastDonationRemove:
        RemoveWhere(
            [&](const ItemRequest& request) { return request.RequesterId == user && request.RequestUuid == uuid; });
        DonationsSignal.Raise(ActionType::RequestRemoved, data);
        break;
    case Types::BroadcastDonationUserRemove: {
        const std::string donationType = data["donation_type"].ToValue<std::string>();
        // A notification about the local player clears the requests of everyone for that donation
        // type, and one about another player only that player's. If the local id is 7, user 7
        // removes the requests of 7, 8 and 9, while user 8 removes only those of 8. Other donation
        // types stay in both cases.
        const bool everybody = user == LocalUserId();
        RemoveWhere([&](const ItemRequest& request) {
            return request.DonationType == donationType && (everybody || request.RequesterId == user);
        });
        DonationsSignal.Raise(ActionType::RequestUserRemoved, data);
        break;
    }
    // The event carries the notifications of all features, so codes of no concern here are passed
    // over without a signal.
    default: break;
    }
}

} // namespace Orvane::Social
