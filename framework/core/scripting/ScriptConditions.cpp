#include "framework/core/scripting/ScriptConditions.h"

#include "framework/core/utils/StringUtils.h"

#include <algorithm>

namespace Orvane::ScriptEvents {
namespace {

using Support::Format;
using Utils::StringUtils::Join;

ConditionPtr ParseChild(Attributes::FamilyParser<ConditionPtr>& family, const Attr& data) {
    ConditionPtr child = family.Parse(data);
    if (!child) {
        throw Attributes::SerializationException("A nested condition is empty.");
    }
    return child;
}

std::vector<ConditionPtr> ParseChildren(Attributes::FamilyParser<ConditionPtr>& family, const Attr& data) {
    std::vector<ConditionPtr> children;
    for (const Attr& element : data.AsList()) {
        children.push_back(ParseChild(family, element));
    }
    return children;
}

} // namespace

bool FixedCondition::Matches(std::string_view, const Attr&) const {
    return m_result;
}

std::string FixedCondition::ToString() const {
    return Format("[FixedCondition:{0}]", m_result);
}

bool NameCondition::Matches(std::string_view name, const Attr&) const {
    return !name.empty() && Utils::StringUtils::GlobMatch(m_pattern, name);
}

std::string NameCondition::ToString() const {
    return Format("[NameCondition:{0}]", m_pattern);
}

bool ArgumentsCondition::Matches(std::string_view name, const Attr& arguments) const {
    return !name.empty() && arguments == m_arguments;
}

std::string ArgumentsCondition::ToString() const {
    return Format("[ArgumentsCondition:{0}]", m_arguments.ToString());
}

bool AndCondition::Matches(std::string_view name, const Attr& arguments) const {
    return std::ranges::all_of(m_conditions,
                               [&](const ConditionPtr& child) { return child->Matches(name, arguments); });
}

std::string AndCondition::ToString() const {
    return Format("[AndCondition:{0}]", Join(m_conditions));
}

bool OrCondition::Matches(std::string_view name, const Attr& arguments) const {
    return std::ranges::any_of(m_conditions,
                               [&](const ConditionPtr& child) { return child->Matches(name, arguments); });
}

std::string OrCondition::ToString() const {
    return Format("[OrCondition:{0}]", Join(m_conditions));
}

bool NotCondition::Matches(std::string_view name, const Attr& arguments) const {
    return !m_condition->Matches(name, arguments);
}

std::string NotCondition::ToString() const {
    return Format("[NotCondition:{0}]", m_condition->ToString());
}

ConditionPtr FixedConditionParser::Parse(const Attr& data) {
    return std::make_shared<FixedCondition>(data.ToBool());
}

ConditionPtr AllConditionParser::Parse(const Attr&) {
    return std::make_shared<FixedCondition>(true);
}

ConditionPtr NoneConditionParser::Parse(const Attr&) {
    return std::make_shared<FixedCondition>(false);
}

ConditionPtr NameConditionParser::Parse(const Attr& data) {
    return std::make_shared<NameCondition>(data.ToString());
}

ConditionPtr ArgumentsConditionParser::Parse(const Attr& data) {
    return std::make_shared<ArgumentsCondition>(data);
}

ConditionPtr AndConditionParser::Parse(const Attr& data) {
    return std::make_shared<AndCondition>(ParseChildren(Parent(), data));
}

ConditionPtr OrConditionParser::Parse(const Attr& data) {
    return std::make_shared<OrCondition>(ParseChildren(Parent(), data));
}

ConditionPtr NotConditionParser::Parse(const Attr& data) {
    return std::make_shared<NotCondition>(ParseChild(Parent(), data));
}

std::vector<std::shared_ptr<IConditionParser>> ScriptConditions::BasicParsers() {
    return {std::make_shared<FixedConditionParser>(),     std::make_shared<AllConditionParser>(),
            std::make_shared<NoneConditionParser>(),      std::make_shared<NameConditionParser>(),
            std::make_shared<ArgumentsConditionParser>(), std::make_shared<AndConditionParser>(),
            std::make_shared<OrConditionParser>(),        std::make_shared<NotConditionParser>()};
}

std::shared_ptr<Attributes::FamilyParser<ConditionPtr>> ScriptConditions::BaseParser() {
    return std::make_shared<Attributes::FamilyParser<ConditionPtr>>(BasicParsers());
}

} // namespace Orvane::ScriptEvents
