/*
 * Follows a link from sign-in to an account the backend has accepted. A change to `Connected`
 * starts the path, whether or not the sign-in was asked for here: an account the user already has
 * is only refreshed, and a new one is reported. A conflict in the reply becomes a queued question,
 * and the player's decision goes back under that question's token. It can end with the link logged
 * out, kept, or with the device on another player and the login restarted. Requests under way
 * share the list's entries, so an entry may outlive its removal from the list.
 */
#include "framework/backend/login/AccountLinks.h"

#include "framework/backend/login/Callbacks.h"
#include "framework/backend/login/OrvaneLogin.h"
#include "framework/core/attributes/Json.h"

namespace Orvane::Login {
namespace {

using Attributes::Attr;
using Base::Error;
using Base::ErrorDelegate;
using Network::HttpRequest;
using Network::HttpResponse;

constexpr std::string_view kProviderType = "provider_type";
constexpr std::string_view kConfirmToken = "confirm_link_token";

/// By `LinkConfirmType`.
constexpr std::array<int, 4> kConflictStatuses{0, LinkedToLooseError, LinkedToLinkedError, LooseToLinkedError};
/// By `LinkConfirmDecision`.
constexpr std::array kDecisionNames{"cancel", "keep", "change"};

// The index in the table is the enum's value, so the table must keep the enum's order.
// `LinkedToLinkedError` stands at index 2 and gives the type with value 2, while a status that is
// not listed gives 0, which is `None`.
LinkConfirmType ConflictOf(int status) {
    const auto found = std::ranges::find(kConflictStatuses, status);
    return static_cast<LinkConfirmType>(found != kConflictStatuses.end() ? found - kConflictStatuses.begin() : 0);
}

} // namespace

// `Filter::None` matches no link at all. `LoginLink` relies on this to stop after its one link.
bool LinkInfo::MatchesFilter(Filter filter) const {
    return filter == Filter::All || (filter == Filter::Auto && Link->Mode() == LinkMode::Auto) ||
           (filter == Filter::Normal && Link->Mode() == LinkMode::Normal);
}

void AccountLinks::AddLink(std::shared_ptr<ILink> link) {
    const Entry entry = m_links.emplace_back(std::make_shared<LinkInfo>(std::move(link)));
    // The entry owns the link and the link keeps this delegate, so a strong pointer here would
    // form a cycle that is never freed. It also means that state changes are ignored once the
    // entry is gone.
    entry->Link->AddStateChangeDelegate(Support::Weakly(&m_login, [this, weak = std::weak_ptr(entry)](LinkState state) {
        if (const Entry changed = weak.lock()) {
            OnStateChanged(changed, state);
        }
    }));
}

bool AccountLinks::RemoveLink(const ILink& link) {
    // Compares addresses, so only the very object that was added is found, not another link with
    // the same name.
    const auto found = std::ranges::find(m_links, &link, [](const Entry& entry) { return entry->Link.get(); });
    if (found == m_links.end()) {
        return false;
    }
    m_links.erase(found);
    return true;
}

std::vector<std::shared_ptr<ILink>> AccountLinks::All() const {
    std::vector<std::shared_ptr<ILink>> links;
    std::ranges::transform(m_links, std::back_inserter(links), &LinkInfo::Link);
    return links;
}

void AccountLinks::Clear() {
    DropConfirmations();
    // The list is emptied before the loop, which walks its own copy. Whatever a link calls back
    // into meanwhile finds no links left.
    for (const Entry& entry : std::exchange(m_links, {})) {
        entry->Link->ClearStateChangeDelegate();
    }
}

void AccountLinks::LoginLinks(LinkInfo::Filter filter, ErrorDelegate callback) {
    SignIn(Next(nullptr, filter), filter, callback);
}

void AccountLinks::LoginLink(const ILink& link, ErrorDelegate callback) {
    const auto found = std::ranges::find(m_links, &link, [](const Entry& entry) { return entry->Link.get(); });
    SignIn(found != m_links.end() ? Entry(*found) : nullptr, LinkInfo::Filter::None, callback);
}

// A null `previous` starts from the front. With links A (Auto), B (Normal) and C (Auto), the
// filter `Auto` yields A, then C after A, then null. A `previous` no longer in the list also
// yields null, as the search starts at the end.
AccountLinks::Entry AccountLinks::Next(const Entry& previous, LinkInfo::Filter filter) const {
    const auto start =
        previous ? std::ranges::next(std::ranges::find(m_links, previous), 1, m_links.end()) : m_links.begin();
    const auto found =
        std::find_if(start, m_links.end(), [&](const Entry& entry) { return entry->MatchesFilter(filter); });
    return found != m_links.end() ? *found : nullptr;
}

// Works as a loop through callbacks: each finished login calls this again with the next match, and
// a null entry ends the round.
void AccountLinks::SignIn(const Entry& entry, LinkInfo::Filter filter, const ErrorDelegate& callback) {
    if (!entry) {
        FinishSignIn(callback);
        return;
    }
    // The link keeps this callback, which must therefore not keep the link.
    entry->Link->Login(Support::Weakly(
        &m_login, [=, this, weak = std::weak_ptr(entry), provider = entry->Link->Name()](const Error& error) {
            // An error is notified but does not stop the round. The provider's name was copied
            // beforehand because the link may be gone by now.
            if (error.HasError()) {
                m_login.m_errors.NotifyError(ErrorType::LinkLogin, error, {{kProviderType, provider}});
            }
            // If the entry has vanished during its login, its place in the list is lost too. The
            // round then ends early, and the caller still gets its callback.
            const Entry signedIn = weak.lock();
            SignIn(signedIn ? Next(signedIn, filter) : nullptr, filter, callback);
        }));
}

// Unlike a link's failure, an error from loading the photo does reach the callback.
void AccountLinks::FinishSignIn(const ErrorDelegate& callback) {
    if (m_login.AutoUpdateFriends && m_login.AutoUpdateFriendsPhotosSize != 0 && m_login.GetUser()) {
        m_login.Users().GetUsersPhotos({m_login.GetUser()}, m_login.AutoUpdateFriendsPhotosSize,
                                       [callback](const UserList&, const Error& error) { Complete(callback, error); });
    } else {
        Complete(callback, Error());
    }
}

void AccountLinks::OnStateChanged(const Entry& entry, LinkState state) {
    // While impersonating, a link's changes touch neither the friends nor the backend.
    if (m_login.Identity().ImpersonatedUserId != 0) {
        return;
    }
    if (state == LinkState::Disconnected) {
        m_login.Users().DropFormerFriends();
    } else if (state == LinkState::Connected) {
        // An account that the user already holds needs no request, only fresh local data and
        // friends.
        IsLinkedAlready(*entry->Link) ? UpdateLinkData(entry, true) : ReportNewLink(entry);
    }
}

// Lets the link write its account into a copy of the user. If the copy's links still equal the
// user's, the account was there before. Without a user the answer is false, so the link gets
// reported.
bool AccountLinks::IsLinkedAlready(ILink& link) const {
    const auto user = m_login.GetUser();
    LocalUser trial = user ? *user : LocalUser();
    link.UpdateLocalUser(trial);
    return user && trial.Links() == user->Links();
}

// Reads the link's data anew on each call, so a retry sends what the link holds at that moment. A
// link without data is not reported.
void AccountLinks::ReportNewLink(const Entry& entry) {
    entry->LinkData = entry->Link->GetLinkData();
    if (entry->LinkData.Count() == 0) {
        return;
    }
    if (m_login.FakeEnvironment()) {
        UpdateLinkData(entry, true);
        return;
    }
    HttpRequest request = m_login.SessionRequest(OrvaneLogin::LinkUri);
    request.AddParam(OrvaneLogin::HttpParamSecurityToken, m_login.SecurityToken());
    request.AddParam(kProviderType, entry->Link->Name());
    for (const auto& [name, value] : entry->LinkData) {
        request.AddParam(name, value);
    }
    m_login.Send(std::move(request), [=, this](const HttpResponse& response) { OnLinkResponse(entry, response); });
}

// The order matters: a retry comes first, and a conflict is picked out before the error handling,
// so that it becomes a question to the player and not an error.
void AccountLinks::OnLinkResponse(const Entry& entry, const HttpResponse& response) {
    if (m_login.TakeConnectivityRetry(response)) {
        ReportNewLink(entry);
    } else if (const LinkConfirmType type = ConflictOf(response.StatusCode()); type != LinkConfirmType::None) {
        QueueConfirmation(entry, type, response);
    } else if (!m_login.m_errors.HandleLinkErrors(response).HasError()) {
        UpdateLinkData(entry, true);
    }
}

// The event before friends comes first in each case. The one after friends follows at once if no
// friends are wanted, or else when their update ends, even with an error.
void AccountLinks::UpdateLinkData(const Entry& entry, bool withFriends) {
    const auto link = entry->Link;
    if (const auto user = m_login.GetUser()) {
        link->UpdateLocalUser(*user);
    }
    RaiseSafely(m_login.NewLinkBeforeFriendsEvent(), *link);
    if (!withFriends || !m_login.AutoUpdateFriends) {
        RaiseSafely(m_login.NewLinkAfterFriendsEvent(), *link);
        return;
    }
    std::vector<UserMapping> friends;
    link->GetFriendsData(friends);
    m_login.Users().UpdateFriends(std::move(friends), [this, link](const UserList&, const Error&) {
        RaiseSafely(m_login.NewLinkAfterFriendsEvent(), *link);
    });
}

void AccountLinks::QueueConfirmation(const Entry& entry, LinkConfirmType type, const HttpResponse& response) {
    std::optional<Attr> details;
    try {
        details = Attributes::JsonAttrParser().Parse(response.Body());
    } catch (const Support::Exception& failure) {
        m_login.m_errors.NotifyError(ErrorType::LinkParse, Error(failure.what()), entry->LinkData);
    }
    // Covers both a reply that failed to parse, already notified above, and one that parsed to
    // nothing. Neither gives a question to ask.
    if (Attr::IsNullOrEmpty(details)) {
        return;
    }
    entry->Token = (*details)[kConfirmToken].ToString();
    entry->ConfirmType = type;
    m_confirmations.push_back(std::make_shared<Confirmation>(entry, type, entry->Token, *details));
    // A size of 1 means that no other question is on show. Later ones wait until `OnConfirmed`
    // reaches them.
    if (m_confirmations.size() == 1) {
        ShowConfirmation();
    }
}

void AccountLinks::ShowConfirmation() {
    const auto confirmation = m_confirmations.front();
    if (!m_login.ConfirmLinkEvent().HasHandlers()) {
        confirmation->entry->Link->Logout();
        return;
    }
    const ConfirmBackLinkDelegate answer = Support::Weakly(&m_login, [=, this](LinkConfirmDecision decision) {
        // The entry's token is cleared by the reply to a decision and replaced by a newer
        // conflict. An answer to an outdated question no longer matches and is dropped.
        if (confirmation->entry->Token == confirmation->token) {
            ConfirmLink(confirmation->token, decision, [=, this](const Error&) { OnConfirmed(confirmation); });
        }
    });
    RaiseSafely(m_login.ConfirmLinkEvent(), *confirmation->entry->Link, confirmation->type, confirmation->details,
                answer);
}

void AccountLinks::OnConfirmed(const std::shared_ptr<Confirmation>& confirmation) {
    // Nothing is erased if `DropConfirmations` ran while the decision was under way. The queue may
    // then hold newer questions, whose first is already on show and must not be shown twice.
    if (std::erase(m_confirmations, confirmation) > 0 && !m_confirmations.empty()) {
        ShowConfirmation();
    }
}

void AccountLinks::ConfirmLink(const std::string& token, LinkConfirmDecision decision, ErrorDelegate callback) {
    if (m_login.CheckFakeEnvironment(callback)) {
        return;
    }
    // The request goes out even if no link carries the token. The reply then has no entry to
    // update, but can still move the device.
    const auto found = std::ranges::find(m_links, token, &LinkInfo::Token);
    const Entry entry = found != m_links.end() ? *found : nullptr;
    HttpRequest request = m_login.SessionRequest(OrvaneLogin::LinkConfirmUri);
    request.AddParam(OrvaneLogin::HttpParamSecurityToken, m_login.SecurityToken());
    request.AddParam(kConfirmToken, token);
    request.AddParam("decision", kDecisionNames.at(static_cast<std::size_t>(decision)));
    m_login.Send(std::move(request), [=, this](const HttpResponse& response) {
        if (m_login.m_config.EnableOnLinkConfirm && m_login.TakeConnectivityRetry(response)) {
            ConfirmLink(token, decision, callback);
        } else {
            OnConfirmResponse(entry, decision, response, callback);
        }
    });
}

void AccountLinks::OnConfirmResponse(const Entry& entry, LinkConfirmDecision decision, const HttpResponse& response,
                                     const ErrorDelegate& callback) {
    Error error = m_login.m_errors.HandleLinkErrors(response);
    const bool accepted = !error.HasError();
    int conflictCode = 0;
    if (entry) {
        // Must be read before the type is reset below, since `MoveToPlayer` needs it afterwards.
        conflictCode = kConflictStatuses.at(static_cast<std::size_t>(entry->ConfirmType));
        entry->Token.clear();
        entry->ConfirmType = LinkConfirmType::None;
    }
    const bool moved =
        accepted && decision == LinkConfirmDecision::Change && MoveToPlayer(response, conflictCode, error);
    // `accepted` was fixed before `MoveToPlayer` could set an error. An accepted `Change` with an
    // unreadable user id therefore still updates the link, while the callback receives the error.
    // Friends are left out after a move, as the login is about to restart.
    if (accepted && entry) {
        decision == LinkConfirmDecision::Cancel ? entry->Link->Logout() : UpdateLinkData(entry, !moved);
        entry->Pending |= moved;
    }
    // The callback runs before the restart, and so does the next question that `OnConfirmed` may
    // show.
    Complete(callback, error);
    if (moved) {
        m_login.Restart();
    }
}

// True only if the device leaves its current player. For player 7, a reply of 7 changes nothing
// and gives false, 9 moves the device and records the conflict's status, and 0 clears the stored
// user without recording one.
bool AccountLinks::MoveToPlayer(const HttpResponse& response, int conflictCode, Error& error) {
    Attr reply;
    std::string problem = "Confirm response did no contain a valid user id.";
    try {
        reply = Attributes::JsonAttrParser().Parse(response.Body()).value_or(Attr());
    } catch (const Support::Exception& failure) {
        problem = failure.what();
    }
    // A reply that could not be parsed arrives here as an empty value, so both kinds of bad reply
    // share one error, with the parser's text if there is any.
    const std::optional<std::uint64_t> id = ParseUserId(reply);
    if (!id) {
        error = m_login.m_errors.NotifyError(ErrorType::LinkConfirmParse, Error(problem), {{"data", reply}});
        return false;
    }
    if (*id == m_login.UserId()) {
        return false;
    }
    if (*id == 0) {
        m_login.ClearStoredUser();
    } else {
        LinkChangeCode = conflictCode;
        m_login.Identity().MoveToPlayer(*id);
    }
    return true;
}

} // namespace Orvane::Login
