#pragma once

#include "framework/services/alerts/BaseAlertView.h"
#include "host/platform/Bridge.h"

#include <mutex>

namespace Orvane::Alert {

/// Android's own dialog. It is built on Android's UI thread, and answers on the main one.
class AndroidAlertView : public BaseAlertView {
public:
    void Show(ResultDelegate callback) override;
    std::shared_ptr<IAlertView> Clone() const override;
    void Dispose() override;

private:
    void Build(const AlertData& data, const Answer& answer);

    std::mutex m_mutex;
    Host::BridgeObject m_dialog;
};

/// iOS's own dialog. Only the one that was shown last gets an answer.
class IosAlertView : public BaseAlertView {
public:
    /// Throws on any other platform.
    IosAlertView();

    void Show(ResultDelegate callback) override;
    std::shared_ptr<IAlertView> Clone() const override;
    void Dispose() override;

private:
    bool m_shown = false;
};

} // namespace Orvane::Alert
