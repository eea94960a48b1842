#pragma once

#include "framework/core/scripting/IScriptEventProcessor.h"

namespace Orvane::ScriptEvents {

/// An event to raise, and the events upon which the script then goes on or back.
struct ScriptStepModel {
    std::string Name;
    Attr Arguments;
    ConditionPtr Forward;
    ConditionPtr Backward;

    [[nodiscard]] std::string ToString(std::string_view label = "ScriptStepModel") const;
};

struct ScriptModel {
    std::vector<ScriptStepModel> Steps;

    [[nodiscard]] std::string ToString() const;
};

/// Reads {"name", "args", "forward", "backward"}.
class ScriptStepModelParser : public Attributes::IAttrObjParser<ScriptStepModel> {
public:
    /// Without a parser of conditions it knows all the basic kinds.
    explicit ScriptStepModelParser(std::shared_ptr<Attributes::IAttrObjParser<ConditionPtr>> conditionParser = nullptr);

    [[nodiscard]] ScriptStepModel Parse(const Attr& data) override;

private:
    std::shared_ptr<Attributes::IAttrObjParser<ConditionPtr>> m_conditionParser;
};

/// Reads a list of steps.
class ScriptModelParser : public Attributes::IAttrObjParser<ScriptModel> {
public:
    explicit ScriptModelParser(std::shared_ptr<Attributes::IAttrObjParser<ConditionPtr>> conditionParser = nullptr)
        : m_stepParser(std::make_shared<ScriptStepModelParser>(std::move(conditionParser))) {}
    explicit ScriptModelParser(std::shared_ptr<Attributes::IAttrObjParser<ScriptStepModel>> stepParser)
        : m_stepParser(std::move(stepParser)) {}

    [[nodiscard]] ScriptModel Parse(const Attr& data) override;

private:
    std::shared_ptr<Attributes::IAttrObjParser<ScriptStepModel>> m_stepParser;
};

} // namespace Orvane::ScriptEvents
