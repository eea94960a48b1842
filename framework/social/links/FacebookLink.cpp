/*
 * Adapts the Facebook service to the common link interface, for the account, friends, login, link
 * data, app requests and photos. The work is done by m_service, and its results come back through
 * the caller's callback. The external ids that a User holds under LinkName lead to its Facebook
 * account. Having none is not an error: the operation completes with nothing done.
 */
#include "framework/social/links/FacebookLink.h"

#include "framework/backend/login/Callbacks.h"
#include "framework/core/storage/FileUtils.h"
#include "framework/core/storage/ImageUtils.h"
#include "framework/core/storage/PathsManager.h"
#include "framework/social/platforms/IFacebook.h"

#include <fmt/format.h>

namespace Orvane::Login {
namespace {

using Base::Error;

// The user and the size are both in the name, so two sizes do not overwrite each other: user 42 at
// size 128 gives QZLoginFacebook/42_128.png under the temporary data path.
std::string PhotoFile(const User& user, std::uint32_t photoSize) {
    return IO::FileUtils::Combine(IO::PathsManager::TemporaryDataPath(),
                                  fmt::format("QZLoginFacebook/{}_{}.png", user.Id(), photoSize));
}

} // namespace

// The base is built before the members, so `service` is still set when it is asked for its state
// and event, and is moved from only afterwards.
FacebookLink::FacebookLink(std::shared_ptr<Social::IFacebook> service, LinkMode mode, bool loginWithUi)
    : PlatformLink(LinkName, mode, service->IsConnected(), service->StateChangeEvent()), m_service(std::move(service)),
      m_loginWithUi(loginWithUi) {}

bool FacebookLink::IsConnected() const {
    return m_service->IsConnected();
}

bool FacebookLink::AcceptsStateChange() const {
    // Changes that come while the service is still connecting are not accepted.
    return HasListeners() && !m_service->IsConnecting();
}

std::optional<PlatformLink::Account> FacebookLink::Player() const {
    const Social::FacebookUser* user = m_service->User();
    return user != nullptr ? std::optional(Account{user->UserId, user->Name}) : std::nullopt;
}

std::vector<PlatformLink::Account> FacebookLink::Friends() const {
    return Accounts(m_service->Friends(), &Social::FacebookUser::Name);
}

void FacebookLink::Login(Base::ErrorDelegate callback) {
    m_service->Login(Tolerating(Social::FacebookErrors::LoginNeedsUI, std::move(callback)), m_loginWithUi);
}

void FacebookLink::Logout(Base::ErrorDelegate callback) {
    m_service->Logout(std::move(callback));
}

Attributes::AttrDic FacebookLink::GetLinkData() {
    const Social::FacebookUser* user = m_service->User();
    // A user without an id counts as no user, so that a token is not sent without its account.
    if (user == nullptr || user->UserId.empty()) {
        return {};
    }
    return {{"external_id", user->UserId}, {"fb_access_token", user->AccessToken}};
}

void FacebookLink::NotifyAppRequestRecipients(const AppRequest& request, Base::ErrorDelegate callback) {
    Social::FacebookAppRequest dialog;
    dialog.Message = request.Description;
    dialog.Title = request.Title;
    dialog.FrictionLess = true;
    for (const auto& recipient : request.Recipients) {
        // A recipient may have several Facebook ids, and all of them are added. Recipients with
        // the ids a, b and with none give a list of a, b.
        std::ranges::copy(recipient->GetExternalIds(LinkName), std::back_inserter(dialog.To));
    }
    if (dialog.To.empty()) {
        Complete(callback, Error());
        return;
    }
    m_service->SendAppRequest(std::move(dialog), [=](const auto&, const Error& error) { Complete(callback, error); });
}

void FacebookLink::UpdateUserPhoto(std::shared_ptr<User> user, std::uint32_t photoSize, Base::ErrorDelegate callback) {
    const std::string id = user->GetExternalId(LinkName);
    if (id.empty()) {
        Complete(callback, Error());
        return;
    }
    // `photoSize` does not reach the service here; it only goes into the file's name.
    m_service->LoadPhoto(id, [=](const std::shared_ptr<Host::Texture>& photo, Error error) {
        // A missing photo without an error completes without one too, and the user keeps its
        // earlier path.
        if (!photo || error.HasError()) {
            Complete(callback, error);
            return;
        }
        // Written off the frame's thread, while the file's reads find it at once. One that cannot be written is no
        // photo, and gives the user back the one that it had, unless a newer one has taken its place meanwhile.
        const std::string path = PhotoFile(*user, photoSize);
        // Has to be read before the new path is set, or there would be nothing to go back to.
        const std::string earlier = user->GetPhotoPath(LinkName);
        user->AddPhotoPath(path, std::string(LinkName));
        Utils::ImageUtils::SaveTextureToFile(*photo, path, [=](const Error& saved) {
            if (saved.HasError() && user->GetPhotoPath(LinkName) == path) {
                user->AddPhotoPath(earlier, std::string(LinkName));
            }
            Complete(callback, saved);
        });
    });
}

} // namespace Orvane::Login
