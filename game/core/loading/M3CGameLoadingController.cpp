/*
 * Takes the player from the login to the map by a row of loading operations. OnStart registers
 * them: the game model, finished by the login's new-user event; the terms, finished at once or by
 * the accept button; the main scene, finished when its pictures are ready; and a last one that
 * hides the screen. Funnel steps from 00-10000 to 00-10500 mark the way. Apart from that, a small
 * component fits a loading picture's rectangle to its texture.
 */
#include "game/core/loading/M3CGameLoadingController.h"

#include "framework/backend/crash/ICrashReporter.h"
#include "framework/backend/loading/IGameErrorHandler.h"
#include "framework/backend/login/UserAgreementViewController.h"
#include "framework/core/attributes/StreamReader.h"
#include "framework/core/dependency/Services.h"
#include "framework/core/events/IAppEvents.h"
#include "framework/core/scheduling/HostCoroutineRunnerExtensions.h"
#include "framework/core/utils/NativeUtils.h"
#include "framework/device/locale/Localization.h"
#include "framework/services/purchases/IPurchaseStore.h"
#include "framework/social/players/SocialManager.h"
#include "game/core/GameManager.h"
#include "game/core/config/Globals.h"
#include "game/core/data/GameModel.h"
#include "game/core/scenes/ScreenStacks.h"
#include "game/core/tracking/TrackManager.h"
#include "game/meta/inbox/NewsManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/widgets/PopupCreationUtils.h"
#include "host/assets/Fields.h"
#include "host/platform/Platform.h"
#include "host/render/PicturesAhead.h"
#include "host/render/Screen.h"
#include "host/render/Sprite.h"
#include "host/ui/Graphic.h"

namespace M3Core {
namespace {

using Orvane::Dependency::Services;

// The key under which the globals give the current version of the terms, which is compared with
// the version that the player's document holds as accepted.
constexpr char kLegalVersion[] = "LEGAL_VERSION";

} // namespace

void M3CGameLoadingController::Describe(Host::Fields& fields) {
    GameLoadingController::Describe(fields);
    fields("sceneToLoad", m_sceneToLoad);
}

void M3CGameLoadingController::OnLoad() {
    Login = Services::Resolve<Orvane::Login::ILogin>();
    CrashReporter = Services::Resolve<Orvane::Crash::ICrashReporter>();
    Localization = Services::Resolve<Orvane::Locale::Localization>();
    AppEvents = Services::Resolve<Orvane::AppEvents::IAppEvents>();
    NativeUtils = Services::Resolve<Orvane::Utils::INativeUtils>();
    ErrorHandler = Services::Resolve<Orvane::GameLoading::IGameErrorHandler>();
    m_gameManager = Services::Resolve<GameManager>();
    // So that they exist before the game's data arrives.
    Services::Resolve<Orvane::Purchase::IStoreProductSource>();
    Services::Resolve<Orvane::Purchase::IGamePurchaseStore>();
    // This screen loads before a start's first frame, whose work, the login and the player's data, comes before it
    // draws. Asked for now, the largest pictures, those that cover the screen, are made meanwhile, and the screen shows
    // sooner.
    for (const Host::Image* image : Owner().GetComponentsInChildren<Host::Image>()) {
        // Other fits and images without a sprite are passed over; the second test also keeps the
        // dereference below from a null sprite.
        if (image->fit == Host::ImageFit::Cover && image->GetSprite()) {
            m_picturesAhead.push_back(
                Host::GetPicturesAhead().Ask(image->GetSprite(), Host::CoveringTheScreen(*image->GetSprite())));
        }
    }
    GameLoadingController::OnLoad();
}

void M3CGameLoadingController::OnStart() {
    using Self = M3CGameLoadingController;
    TrackFunnel("00-10000");
    GameLoadingController::OnStart();
    // A null start makes this operation a mere wait: it does nothing when started and ends when
    // OnLoginNewUser finishes it.
    m_modelOperation = AddOperation(1, "loading game model...", nullptr);
    m_termsOperation = AddOperation(2, "loading...", &Self::OnAcceptTermsAndConditions);
    m_sceneOperation = AddOperation(2, "loading main scene...", &Self::LoadMainScene);
    // Its handle is dropped, since no method here finishes it; its start, HideScreen, closes the
    // screen instead.
    AddOperation(0, "loading main scene...", &Self::HideScreen);
    // Subscribed after the operations are made, because OnLoginNewUser finishes m_modelOperation
    // and would meet a null pointer otherwise.
    Login->NewUserStreamEvent().Add(this, &Self::OnLoginNewUser);
    Login->ConfirmLinkEvent().Add(this, &Self::OnConfirmLinkEvent);
}

// Link confirmations can come at any time in the game, so that subscription stays.
void M3CGameLoadingController::OnDisappearing() {
    Login->NewUserStreamEvent().Remove(this, &M3CGameLoadingController::OnLoginNewUser);
    GameLoadingController::OnDisappearing();
}

M3CGameLoadingController::Operation M3CGameLoadingController::AddOperation(float seconds, std::string message,
                                                                           void (M3CGameLoadingController::*start)()) {
    const auto operation = std::make_shared<Orvane::GameLoading::LoadingOperation>(seconds, [this, start] {
        if (start != nullptr) {
            (this->*start)();
        }
    });
    operation->SetMessage(std::move(message));
    RegisterOperation(operation);
    return operation;
}

// Server data is optional. With a null reader, or a stream that has no token, `data` is empty and
// LoadGameData still runs, without a server document; the news and the social data are then not
// set here.
void M3CGameLoadingController::OnLoginNewUser(Orvane::Attributes::IStreamReader* reader, bool&) {
    const bool hasData = reader != nullptr && reader->Token() != Orvane::Attributes::StreamToken::None;
    const auto data = hasData ? std::optional(reader->ParseElement()) : std::nullopt;
    m_gameManager->LoadGameData(data);
    if (data) {
        Services::Resolve<NewsManager>()->NewsModel.NewsItems = NewsItemModelParser::ParseList((*data)["messages"]);
        if (const auto social = Services::Resolve<Orvane::Social::SocialManager>()) {
            social->SetLocalPlayerData(data->AsDic(), Services::Resolve<Orvane::Social::IPlayerData>().get());
        }
    }
    m_gameManager->PreloadBundles();
    // Comes last, because a later step reads the player's model: the terms check needs its
    // LegalVersion.
    m_modelOperation->Finish("game model loaded");
}

void M3CGameLoadingController::OnConfirmLinkEvent(Orvane::Login::ILink& link, Orvane::Login::LinkConfirmType type,
                                                  const Orvane::Attributes::Attr& data,
                                                  const Orvane::Login::ConfirmBackLinkDelegate& answer) {
    ErrorHandler->ShowLink(link, type, data, answer);
}

void M3CGameLoadingController::OnAcceptTermsAndConditions() {
    TrackFunnel("00-10100");
    const std::string& accepted = m_gameManager->PlayerModel->LegalVersion;
    // An empty stored version never counts as accepted, even when the globals hold an empty one.
    // With "3" stored and "3" current the popup is skipped; with "2" stored, or no current version
    // at all, it is shown.
    if (!accepted.empty() && accepted == m_gameManager->GlobalsManager->Get(kLegalVersion)) {
        TrackFunnel("00-10200");
        m_termsOperation->Finish();
        return;
    }
    auto& popup = PopupCreationUtils::CreateAgreementPopup();
    // The loading goes on only with an answer, so the question cannot be closed without one.
    popup.SetSkippable(false);
    popup.OnAcceptTerms.Add(this, &M3CGameLoadingController::AcceptButton);
    Services::Resolve<Orvane::GUIControl::UIStackController>()->Push(popup);
}

void M3CGameLoadingController::AcceptButton(int) {
    // Set before Sync, so that the sync finds the answer in the model. If the globals lack a
    // version, an empty text is stored, and the next check asks again.
    m_gameManager->PlayerModel->LegalVersion = m_gameManager->GlobalsManager->Get(kLegalVersion).value_or("");
    TrackFunnel("00-10200");
    m_gameManager->Sync();
    m_termsOperation->Finish();
}

void M3CGameLoadingController::LoadMainScene() {
    TrackFunnel("00-10300");
    Orvane::Utils::LoadSceneAsync(*Services::Resolve<Orvane::Utils::ICoroutineRunner>(), m_sceneToLoad,
                                  Support::Weakly(this, [this](Host::AsyncOperation&) { OnMainSceneLoaded(); }));
}

void M3CGameLoadingController::OnMainSceneLoaded() {
    TrackFunnel("00-10400");
    if (m_gameManager->TutorialManager) {
        m_gameManager->TutorialManager->Start();
    }
    Services::Resolve<Orvane::Utils::ICoroutineRunner>()->StartCoroutine(FinishWhenPicturesShown());
}

Support::Coroutine M3CGameLoadingController::FinishWhenPicturesShown() {
    // The map's large pictures are made while this screen still covers it.
    co_yield Host::WaitForPictures();
    // The operation may end only now: finishing it makes way for HideScreen, and the map would
    // otherwise be uncovered before its pictures are ready.
    m_sceneOperation->Finish("main scene loaded");
}

void M3CGameLoadingController::HideScreen() {
    TrackFunnel("00-10500");
    // The game has started: a mistake in content met from now on is logged, and the game goes on.
    Host::GetPlatform().contentErrorsEnd = false;
    HideImmediate();
}

void M3CGameLoadingController::TrackFunnel(std::string step) const {
    Services::Resolve<TrackManager>()->TrackFunnel(std::move(step), TrackManager::InitialFunnel);
}

void LoadingController::SetupSize(const Host::Texture& texture) {
    // Without a rectangle the size is 0 by 0, which fits within every texture, so the method
    // returns before it uses m_rectTransform.
    const Host::Vector2 own = m_rectTransform ? m_rectTransform->GetRect().Size() : Host::Vector2();
    const Host::Vector2 picture = texture.Size();
    if (own.x <= picture.x && own.y <= picture.y) {
        return;
    }
    const Host::Vector2 excess = glm::abs(glm::trunc(own) - picture);
    // When both sides are larger than the texture, the one with the greater excess decides. For a
    // rectangle of 1200 by 1000 and a texture of 1000 by 700 the excess is 200 by 300, so the
    // height does: 700 / 1000 gives 0.7, and the rectangle appears as 840 by 700. One factor for
    // both axes keeps its proportions.
    const bool byHeight = own.y < picture.y || (own.x >= picture.x && excess.y >= excess.x);
    m_rectTransform->SetLocalScale({Host::Vector2(byHeight ? picture.y / own.y : picture.x / own.x), 1});
}

void LoadingController::Describe(Host::Fields& fields) {
    fields("rectTransform", m_rectTransform);
}

} // namespace M3Core
