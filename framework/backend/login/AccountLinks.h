#pragma once

#include "framework/backend/login/ILogin.h"
#include "framework/http/HttpResponse.h"

#include <deque>

namespace Orvane::Login {

class OrvaneLogin;

/// What the login knows of one link.
struct LinkInfo {
    enum class Filter { Auto, Normal, All, None };

    explicit LinkInfo(std::shared_ptr<ILink> link) : Link(std::move(link)) {}
    /// A copy awaits no confirmation.
    LinkInfo(const LinkInfo& other) : Link(other.Link), Token(other.Token), LinkData(other.LinkData.Clone()) {}

    [[nodiscard]] bool MatchesFilter(Filter filter) const;

    std::shared_ptr<ILink> Link;
    /// Names the conflict that the backend wants decided.
    std::string Token;
    LinkConfirmType ConfirmType = LinkConfirmType::None;
    Attributes::AttrDic LinkData;
    /// Whether its confirmation has moved the device to another player.
    bool Pending = false;
};

/// Signs the links in, reports their accounts to the backend, and puts its conflicts to the player one at a time.
class AccountLinks {
public:
    explicit AccountLinks(OrvaneLogin& login) : m_login(login) {}

    void AddLink(std::shared_ptr<ILink> link);
    bool RemoveLink(const ILink& link);
    /// In the order of adding.
    [[nodiscard]] std::vector<std::shared_ptr<ILink>> All() const;
    void Clear();

    /// One after the other. A failure is notified, and does not reach the callback.
    void LoginLinks(LinkInfo::Filter filter, Base::ErrorDelegate callback);
    void LoginLink(const ILink& link, Base::ErrorDelegate callback);

    /// Sends the player's decision. `Change` may move the device to another player, which restarts the login.
    void ConfirmLink(const std::string& token, LinkConfirmDecision decision, Base::ErrorDelegate callback);
    void DropConfirmations() { m_confirmations.clear(); }

    /// The status of the conflict that moved the device to another player, until a login has reported it.
    std::optional<int> LinkChangeCode;

private:
    using Entry = std::shared_ptr<LinkInfo>;

    struct Confirmation {
        Entry entry;
        LinkConfirmType type;
        std::string token;
        Attributes::Attr details;
    };

    [[nodiscard]] Entry Next(const Entry& previous, LinkInfo::Filter filter) const;
    void SignIn(const Entry& entry, LinkInfo::Filter filter, const Base::ErrorDelegate& callback);
    void FinishSignIn(const Base::ErrorDelegate& callback);

    void OnStateChanged(const Entry& entry, LinkState state);
    [[nodiscard]] bool IsLinkedAlready(ILink& link) const;
    void ReportNewLink(const Entry& entry);
    void OnLinkResponse(const Entry& entry, const Network::HttpResponse& response);
    void UpdateLinkData(const Entry& entry, bool withFriends);

    void QueueConfirmation(const Entry& entry, LinkConfirmType type, const Network::HttpResponse& response);
    void ShowConfirmation();
    void OnConfirmed(const std::shared_ptr<Confirmation>& confirmation);
    void OnConfirmResponse(const Entry& entry, LinkConfirmDecision decision, const Network::HttpResponse& response,
                           const Base::ErrorDelegate& callback);
    bool MoveToPlayer(const Network::HttpResponse& response, int conflictCode, Base::Error& error);

    OrvaneLogin& m_login;
    std::vector<Entry> m_links;
    /// The first is the one on show.
    std::deque<std::shared_ptr<Confirmation>> m_confirmations;
};

} // namespace Orvane::Login
