#include "game/widgets/SaveFailureNotice.h"

#include "framework/ui/controllers/UIViewController.h"
#include "host/assets/Fields.h"
#include "host/platform/SaveOutcomes.h"
#include "host/scene/SceneObject.h"
#include "host/scene/World.h"
#include "host/ui/RectTransform.h"

#include <algorithm>

namespace M3Core {

void SaveFailureNotice::Awake() {
    if (const Host::RectTransform* rect = m_banner ? Host::RectTransform::Of(*m_banner) : nullptr) {
        m_own = {rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition(), rect->SizeDelta()};
    }
    m_changes = Host::GetSaveOutcomes().FailingChanged.Subscribe([this] { Follow(); });
    Follow();
}

void SaveFailureNotice::Follow() {
    if (m_banner) {
        m_banner->SetActive(Host::GetSaveOutcomes().Failing());
        Place();
    }
}

void SaveFailureNotice::LateUpdate() {
    Place();
}

void SaveFailureNotice::Place() {
    if (!m_banner || !m_overPopups || !m_banner->ActiveSelf()) {
        return;
    }
    const bool overAPopup = APopupIsOpen();
    if (overAPopup == m_overAPopup) {
        return;
    }
    m_overAPopup = overAPopup;
    if (!overAPopup) {
        Take(m_own);
    } else if (const Host::RectTransform* rect = Host::RectTransform::Of(*m_overPopups)) {
        Take({rect->AnchorMin(), rect->AnchorMax(), rect->Pivot(), rect->AnchoredPosition(), rect->SizeDelta()});
    }
}

bool SaveFailureNotice::APopupIsOpen() {
    return std::ranges::any_of(
        Host::GetWorld().FindAll<Orvane::GUIControl::UIViewController>(), [](const auto* controller) {
            return !controller->IsFullScreen && controller->IsActiveAndEnabled() &&
                   dynamic_cast<const Orvane::GUIControl::UIParentController*>(controller) == nullptr;
        });
}

void SaveFailureNotice::Take(const Placement& place) {
    if (Host::RectTransform* rect = Host::RectTransform::Of(*m_banner)) {
        rect->SetAnchors(place.anchorMin, place.anchorMax);
        rect->SetPivot(place.pivot);
        rect->SetAnchoredPosition(place.position);
        rect->SetSizeDelta(place.size);
    }
}

void SaveFailureNotice::Describe(Host::Fields& fields) {
    fields("banner", m_banner);
    fields("overPopups", m_overPopups);
}

} // namespace M3Core
