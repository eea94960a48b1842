#include "framework/services/rating/DefaultAppRaterGUI.h"

#include "framework/core/utils/NativeUtils.h"
#include "framework/ui/alerts/IAlertView.h"

namespace Orvane::Rating {

DefaultAppRaterGUI::DefaultAppRaterGUI(std::shared_ptr<Alert::IAlertView> alertView,
                                       std::shared_ptr<Utils::INativeUtils> nativeUtils, bool nativeRateDialog)
    : m_alertView(std::move(alertView)), m_nativeUtils(std::move(nativeUtils)),
      m_nativeRateDialog(nativeRateDialog && (!m_nativeUtils || m_nativeUtils->SupportsReviewDialog())) {}

bool DefaultAppRaterGUI::Show(bool showLaterButton) {
    if (m_nativeRateDialog) {
        if (m_appRater) {
            m_appRater->OnRequestResult(RateRequestResult::Accept);
        }
        return true;
    }
    const std::shared_ptr<Alert::IAlertView> alert = m_alertView ? m_alertView->Clone() : nullptr;
    if (!alert) {
        return false;
    }
    alert->SetTitle("Rate this app");
    alert->SetMessage("Help us rating this app");
    std::vector<std::string> buttons{"Ok", "Cancel"};
    if (showLaterButton) {
        buttons.emplace_back("Later");
    }
    alert->SetButtons(std::move(buttons));
    alert->SetInput(false);
    // The dialog holds the clone until it answers; the answer lets go of it.
    alert->Show([rater = m_appRater, weak = std::weak_ptr(alert)](int button) {
        if (const auto shown = weak.lock()) {
            shown->Dispose();
        }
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
