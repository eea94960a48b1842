/*
 * Puts the given description into a popup's label and binds that label and the continue message by
 * name, each after the base class's own bindings.
 */
#include "game/level/popups/FinalLevelPopup.h"

#include "host/assets/Fields.h"
#include "host/scene/Messages.h"

namespace M3Core {

void FinalLevelPopup::Init(const std::string& description) {
    m_text->SetText(description);
}

void FinalLevelPopup::Describe(Host::Fields& fields) {
    Popup::Describe(fields);
    fields("text", m_text);
}

void FinalLevelPopup::DescribeMessages(Host::Messages& messages) {
    Popup::DescribeMessages(messages);
    messages("OnContinue", this, &FinalLevelPopup::OnContinue);
}

} // namespace M3Core
