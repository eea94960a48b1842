/*
 * Adapts the Game Center service to the common link interface. The account and friends are read
 * from m_service on demand, and GetLinkData turns the signed-in user and its verification into the
 * strings that are sent for linking. Logins and photos report through the caller's callback.
 */
#include "framework/social/links/GameCenterLink.h"

#include "framework/backend/login/Callbacks.h"
#include "framework/core/utils/Base64.h"
#include "framework/social/platforms/IGameCenter.h"

namespace Orvane::Login {
namespace {

using Social::GameCenterUser;

// These strings go into the link data as "ageGroup"; a value other than the two named ones becomes
// "unknown".
const char* NameOf(GameCenterUser::AgeGroup age) {
    switch (age) {
    case GameCenterUser::AgeGroup::Underage: return "underage";
    case GameCenterUser::AgeGroup::Adult: return "adult";
    default: return "unknown";
    }
}

} // namespace

// The base reads from `service` before the member initializer moves it away.
GameCenterLink::GameCenterLink(std::shared_ptr<Social::IGameCenter> service, LinkMode mode)
    : PlatformLink(LinkName, mode, service->IsConnected(), service->StateChangeEvent()), m_service(std::move(service)) {
}

bool GameCenterLink::IsConnected() const {
    return m_service->IsConnected();
}

bool GameCenterLink::AcceptsStateChange() const {
    return HasListeners() && !m_service->IsConnecting();
}

std::optional<PlatformLink::Account> GameCenterLink::Player() const {
    const GameCenterUser* user = m_service->User();
    return user != nullptr ? std::optional(Account{user->UserId, user->Alias}) : std::nullopt;
}

std::vector<PlatformLink::Account> GameCenterLink::Friends() const {
    return Accounts(m_service->Friends(), &GameCenterUser::Alias);
}

void GameCenterLink::Login(Base::ErrorDelegate callback) {
    m_service->Login(Tolerating(Social::GameCenterErrors::LoginCancelled, std::move(callback)));
}

Attributes::AttrDic GameCenterLink::GetLinkData() {
    const GameCenterUser* user = m_service->User();
    // Without a user id there is nothing to link, so the result has no keys at all.
    if (user == nullptr || user->UserId.empty()) {
        return {};
    }
    const Social::GameCenterUserVerification& proof = user->Verification;
    // The URL decides for the whole proof. Without one the keys are still there, but signature,
    // salt and time are empty strings; a time of 0 would otherwise be sent as "0". With one,
    // signature and salt go out as Base64 text.
    const bool verifiable = !proof.Url.empty();
    return {{"gc_external_id", user->UserId},
            {"alias", user->Alias},
            {"ageGroup", NameOf(user->Age)},
            {"gc_verification_url", proof.Url},
            {"gc_verification_signature", verifiable ? Utils::Base64::Encode(proof.Signature) : ""},
            {"gc_verification_salt", verifiable ? Utils::Base64::Encode(proof.Salt) : ""},
            {"gc_verification_time", verifiable ? std::to_string(proof.Time) : ""}};
}

void GameCenterLink::UpdateUserPhoto(std::shared_ptr<User> user, std::uint32_t photoSize,
                                     Base::ErrorDelegate callback) {
    const std::string id = user->GetExternalId(LinkName);
    // A user with no Game Center id has no photo to load, which completes without an error.
    if (id.empty()) {
        Complete(callback, Base::Error());
        return;
    }
    m_service->LoadPhoto(id, photoSize, [=](const std::string& path, const Base::Error& error) {
        // The service hands over the path of a file, so nothing is saved here. On an error the
        // user keeps the photo path that it had.
        if (!error.HasError()) {
            user->AddPhotoPath(path, std::string(LinkName));
        }
        Complete(callback, error);
    });
}

} // namespace Orvane::Login
