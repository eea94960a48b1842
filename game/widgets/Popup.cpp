/*
 * Closes popups by way of the stack that holds them, and gives access to the shared popup and
 * screen stacks. `OnClose` plays the click and calls `Leave`, which chooses between popping and
 * plain removal.
 */
#include "game/widgets/Popup.h"

#include "framework/core/dependency/Services.h"
#include "game/widgets/Sounds.h"
#include "host/audio/Audio.h"
#include "host/scene/Messages.h"

namespace M3Core {

using Orvane::Dependency::Services;
using Orvane::GUIControl::UIStackController;

void Popup::OnClose() {
    Host::GetAudio().PlaySound(AudioIds::ButtonMain);
    Leave();
}

void Popup::DescribeMessages(Host::Messages& messages) {
    UIViewController::DescribeMessages(messages);
    messages("OnClose", this, &Popup::OnClose);
}

UIStackController* Popup::OwnStack() const {
    return dynamic_cast<UIStackController*>(ParentController.Get());
}

void Popup::Leave() {
    UIStackController* stack = OwnStack();
    // `Pop` acts on the top of the stack, so it is used only when that is this popup; otherwise
    // another one would close.
    if (stack != nullptr && stack->Top() && stack->Top()->Controller == this) {
        stack->Pop();
    } else {
        LeaveImmediately();
    }
}

void Popup::LeaveImmediately() {
    // A popup in no stack is left as it is.
    if (UIStackController* stack = OwnStack()) {
        stack->RemoveScreen(*this);
    }
}

PopupsController& Popups() {
    return *Host::Ref<PopupsController>(Services::Resolve<PopupsController>().get());
}

ScreensController& Screens() {
    return *Host::Ref<ScreensController>(Services::Resolve<ScreensController>().get());
}

} // namespace M3Core
