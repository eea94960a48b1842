/*
 * Gives the controller events their script names and turns their contents into attributes.
 * Controllers are identified by class name, so two instances of one class look alike to a script.
 */
#include "framework/ui/controllers/ControllerScriptEvents.h"

#include "framework/core/scripting/ScriptEventCodecs.h"
#include "support/TypeName.h"

#include <array>

namespace Orvane::ScriptEvents {
namespace {

using Attributes::AttrDic;

// Indexed by the numeric value of `ViewState`, so the order must follow that enumeration: value 1
// reads "Shown". A value of 7 or more makes `at` throw.
constexpr std::array kStateNames{"Initial", "Shown", "Hidden", "Appearing", "Disappearing", "Destroying", "Destroyed"};

} // namespace

std::string GetScriptEventId(const GUIControl::UIViewController& controller) {
    // For a polymorphic class, `typeid` on a reference yields the dynamic type, so a subclass is
    // reported under its own name.
    return Support::FullTypeName(typeid(controller));
}

void RegisterControllerEventSerializers(IScriptEventProcessor& processor) {
    // This event carries the bare identifier, whereas the two below carry a dictionary.
    NameEvents<UIViewControllerAwakeEvent>(processor, "event.gui.controller_awake",
                                           [](const auto& ev) { return GetScriptEventId(ev.Controller); });
    NameEvents<UIViewControllerStateChangeEvent>(processor, "event.gui.controller_state_change", [](const auto& ev) {
        return AttrDic{{"controller", GetScriptEventId(ev.Controller)},
                       {"state", kStateNames.at(static_cast<std::size_t>(ev.State))}};
    });
    NameEvents<UIViewControllerInstantiateEvent>(processor, "event.gui.controller_instantiate", [](const auto& ev) {
        return AttrDic{{"controller", GetScriptEventId(ev.Controller)}, {"object", ev.Instance.Name()}};
    });
}

} // namespace Orvane::ScriptEvents
