#pragma once

#include "game/widgets/Popup.h"
#include "host/ui/Graphic.h"

namespace M3Core {

/// Says that there is no further level yet.
class FinalLevelPopup : public Popup {
public:
    static void Open(const std::string& description);

    void Describe(Host::Fields& fields) override;

private:
    Host::Ref<Host::Text> m_text;
};

} // namespace M3Core
