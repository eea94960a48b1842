#pragma once

#include "game/widgets/Popup.h"
#include "host/ui/Graphic.h"

namespace M3Core {

/// Says that there is no further level yet.
class FinalLevelPopup : public Popup {
public:
    void Init(const std::string& description);

    void OnContinue() { LeaveImmediately(); }
    void OnClose() override { OnContinue(); }

    void Describe(Host::Fields& fields) override;
    void DescribeMessages(Host::Messages& messages) override;

private:
    Host::Ref<Host::Text> m_text;
};

} // namespace M3Core
