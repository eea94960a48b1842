#pragma once

#include "framework/services/rating/AppRater.h"

namespace Orvane::Alert {
class IAlertView;
}

namespace Orvane::Utils {
class INativeUtils;
}

namespace Orvane::Rating {

/// Asks with a dialog, or with the platform's own review dialog where the settings want it and it exists.
class DefaultAppRaterGUI : public IAppRaterGUI {
public:
    DefaultAppRaterGUI(std::shared_ptr<Alert::IAlertView> alertView, std::shared_ptr<Utils::INativeUtils> nativeUtils,
                       bool nativeRateDialog);

    bool Show(bool showLaterButton) override;
    /// Throws without native utilities.
    void Rate() override;
    void SetAppRater(AppRater* rater) override { m_appRater = rater; }

private:
    std::shared_ptr<Alert::IAlertView> m_alertView;
    std::shared_ptr<Utils::INativeUtils> m_nativeUtils;
    bool m_nativeRateDialog;
    Support::Ref<AppRater> m_appRater;
};

} // namespace Orvane::Rating
