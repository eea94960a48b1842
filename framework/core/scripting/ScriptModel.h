#pragma once

#include "framework/core/scripting/IScriptEventProcessor.h"

namespace Orvane::ScriptEvents {

/// An event to raise, and the events upon which the script then goes on or back.
struct ScriptStepModel {
    std::string Name;
    Attr Arguments;
    ConditionPtr Forward;
    ConditionPtr Backward;
};

struct ScriptModel {
    std::vector<ScriptStepModel> Steps;
};

} // namespace Orvane::ScriptEvents
