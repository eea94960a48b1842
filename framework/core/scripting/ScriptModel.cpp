#include "framework/core/scripting/ScriptModel.h"

#include "framework/core/scripting/ScriptConditions.h"
#include "support/Text.h"

#include <fmt/format.h>

namespace Orvane::ScriptEvents {

std::string ScriptStepModel::ToString(std::string_view label) const {
    return fmt::format("[{}: Event={},{} Forward={} Backward={}]", label, Name, Arguments.ToString(),
                       Forward ? Forward->ToString() : "", Backward ? Backward->ToString() : "");
}

std::string ScriptModel::ToString() const {
    std::vector<std::string> steps;
    for (const ScriptStepModel& step : Steps) {
        steps.push_back(step.ToString());
    }
    return "[ScriptModel:" + Support::Join(steps, ", ") + "]";
}

ScriptStepModelParser::ScriptStepModelParser(std::shared_ptr<Attributes::IAttrObjParser<ConditionPtr>> conditionParser)
    : m_conditionParser(conditionParser ? std::move(conditionParser) : ScriptConditions::BaseParser()) {}

ScriptStepModel ScriptStepModelParser::Parse(const Attr& data) {
    return {data["name"].ToString(), data["args"].Clone(), m_conditionParser->Parse(data["forward"]),
            m_conditionParser->Parse(data["backward"])};
}

ScriptModel ScriptModelParser::Parse(const Attr& data) {
    ScriptModel script;
    for (const Attr& step : data.AsList()) {
        script.Steps.push_back(m_stepParser->Parse(step));
    }
    return script;
}

} // namespace Orvane::ScriptEvents
