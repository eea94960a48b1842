#include "game/level/popups/FinalLevelPopup.h"

#include "host/assets/Fields.h"

namespace M3Core {

void FinalLevelPopup::Open(const std::string& description) {
    PushPopup<FinalLevelPopup>("Match3/FinalLevelPopup").m_text->SetText(description);
}

void FinalLevelPopup::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("text", m_text);
}

} // namespace M3Core
