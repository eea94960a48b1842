/*
 * Asks the player to rate the game and passes the answer to the rater. Show either reports an
 * acceptance at once, in native mode, or builds a translated dialog whose pressed button becomes a
 * RateRequestResult. Rate then opens the platform's review dialog or the review page, going by the
 * same flag as Show. SetAppRater has to come before Show for an answer to arrive, because the
 * dialog's callback captures the rater held at that moment.
 */
#include "framework/services/rating/DefaultAppRaterGUI.h"

#include "framework/core/dependency/Services.h"
#include "framework/core/utils/NativeUtils.h"
#include "framework/device/locale/Localization.h"
#include "framework/ui/alerts/IAlertView.h"

namespace Orvane::Rating {
namespace {

/// The dialog's texts by key, with what they say untranslated.
constexpr std::pair<const char*, const char*> kTitle{"LID_RATE_TITLE", "Rate this app"};
constexpr std::pair<const char*, const char*> kMessage{"LID_RATE_MESSAGE", "Help us rating this app"};
constexpr std::pair<const char*, const char*> kOk{"LID_RATE_OK", "Ok"};
constexpr std::pair<const char*, const char*> kCancel{"LID_RATE_CANCEL", "Cancel"};
constexpr std::pair<const char*, const char*> kLater{"LID_RATE_LATER", "Later"};

} // namespace

// The flag is worked out once, from the member m_nativeUtils and not from the parameter, which has
// been moved from by then. This relies on m_nativeUtils being declared before m_nativeRateDialog.
DefaultAppRaterGUI::DefaultAppRaterGUI(std::shared_ptr<Alert::IAlertView> alertView,
                                       std::shared_ptr<Utils::INativeUtils> nativeUtils, bool nativeRateDialog)
    : m_alertView(std::move(alertView)), m_nativeUtils(std::move(nativeUtils)),
      m_nativeRateDialog(nativeRateDialog && (!m_nativeUtils || m_nativeUtils->SupportsReviewDialog())) {}

bool DefaultAppRaterGUI::Show(bool showLaterButton) {
    // No dialog is built in native mode, so showLaterButton has no effect there.
    if (m_nativeRateDialog) {
        if (m_appRater) {
            m_appRater->OnRequestResult(RateRequestResult::Accept);
        }
        return true;
    }
    // Each prompt works on its own clone, so its texts, buttons and callback are not set on the
    // shared alert view.
    const std::shared_ptr<Alert::IAlertView> alert = m_alertView ? m_alertView->Clone() : nullptr;
    if (!alert) {
        return false;
    }
    const auto locale = Dependency::Services::Resolve<Locale::Localization>();
    const auto translate = [&locale](const std::pair<const char*, const char*>& text) {
        return locale ? locale->Get(text.first, text.second) : std::string(text.second);
    };
    alert->SetTitle(translate(kTitle));
    alert->SetMessage(translate(kMessage));
    std::vector<std::string> buttons{translate(kOk), translate(kCancel)};
    if (showLaterButton) {
        buttons.push_back(translate(kLater));
    }
    // The back key answers "Later" where it is offered, and "Cancel" otherwise.
    alert->SetDismissButton(showLaterButton ? 2 : 1);
    alert->SetButtons(std::move(buttons));
    alert->SetInput(false);
    // The dialog holds the clone until it answers; the answer lets go of it.
    alert->Show([rater = m_appRater, weak = std::weak_ptr(alert)](int button) {
        if (const auto shown = weak.lock()) {
            shown->Dispose();
        }
        // The index follows the order in which the buttons were added: 0 is Ok, 1 Cancel, 2 Later.
        // The table is needed because the enum starts with Decline, so a plain cast would turn Ok
        // into a refusal. Other indexes give no answer.
        if (rater && button >= 0 && button <= 2) {
            constexpr RateRequestResult kResults[] = {RateRequestResult::Accept, RateRequestResult::Decline,
                                                      RateRequestResult::Delay};
            rater->OnRequestResult(kResults[button]);
        }
    });
    return true;
}

void DefaultAppRaterGUI::Rate() {
    if (!m_nativeUtils) {
        throw Support::InvalidOperationException("No native utils found.");
    }
    if (m_nativeRateDialog) {
        m_nativeUtils->DisplayReviewDialog();
    } else {
        m_nativeUtils->OpenReview();
    }
}

} // namespace Orvane::Rating
