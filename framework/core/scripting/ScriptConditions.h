#pragma once

#include "framework/core/attributes/FamilyParser.h"
#include "framework/core/scripting/IScriptEventProcessor.h"

namespace Orvane::ScriptEvents {

/// Matches everything or nothing.
class FixedCondition : public IScriptCondition {
public:
    explicit FixedCondition(bool result) : m_result(result) {}

    [[nodiscard]] bool Matches(std::string_view name, const Attr& arguments) const override;
    [[nodiscard]] std::string ToString() const override;

private:
    bool m_result;
};

/// Matches names by a glob pattern, whatever their case.
class NameCondition : public IScriptCondition {
public:
    explicit NameCondition(std::string pattern) : m_pattern(std::move(pattern)) {}

    [[nodiscard]] bool Matches(std::string_view name, const Attr& arguments) const override;
    [[nodiscard]] std::string ToString() const override;

private:
    std::string m_pattern;
};

/// Matches arguments that are deeply equal to its own.
class ArgumentsCondition : public IScriptCondition {
public:
    explicit ArgumentsCondition(const Attr& arguments) : m_arguments(arguments.Clone()) {}

    [[nodiscard]] bool Matches(std::string_view name, const Attr& arguments) const override;
    [[nodiscard]] std::string ToString() const override;

private:
    Attr m_arguments;
};

/// Without children it matches everything.
class AndCondition : public IScriptCondition {
public:
    explicit AndCondition(std::vector<ConditionPtr> conditions) : m_conditions(std::move(conditions)) {}

    [[nodiscard]] bool Matches(std::string_view name, const Attr& arguments) const override;
    [[nodiscard]] std::string ToString() const override;

private:
    std::vector<ConditionPtr> m_conditions;
};

/// Without children it matches nothing.
class OrCondition : public IScriptCondition {
public:
    explicit OrCondition(std::vector<ConditionPtr> conditions) : m_conditions(std::move(conditions)) {}

    [[nodiscard]] bool Matches(std::string_view name, const Attr& arguments) const override;
    [[nodiscard]] std::string ToString() const override;

private:
    std::vector<ConditionPtr> m_conditions;
};

/// Matches what its child does not.
class NotCondition : public IScriptCondition {
public:
    explicit NotCondition(ConditionPtr condition) : m_condition(std::move(condition)) {}

    [[nodiscard]] bool Matches(std::string_view name, const Attr& arguments) const override;
    [[nodiscard]] std::string ToString() const override;

private:
    ConditionPtr m_condition;
};

using IConditionParser = Attributes::IChildParser<ConditionPtr>;

// A condition is written {"type": name, "value": payload}. A missing child of "and", "or" or "not" throws
// `SerializationException`.

struct FixedConditionParser : IConditionParser {
    [[nodiscard]] std::string Name() const override { return "fixed"; }
    [[nodiscard]] ConditionPtr Parse(const Attr& data) override;
};

struct AllConditionParser : IConditionParser {
    [[nodiscard]] std::string Name() const override { return "all"; }
    [[nodiscard]] ConditionPtr Parse(const Attr& data) override;
};

struct NoneConditionParser : IConditionParser {
    [[nodiscard]] std::string Name() const override { return "none"; }
    [[nodiscard]] ConditionPtr Parse(const Attr& data) override;
};

struct NameConditionParser : IConditionParser {
    [[nodiscard]] std::string Name() const override { return "name"; }
    [[nodiscard]] ConditionPtr Parse(const Attr& data) override;
};

struct ArgumentsConditionParser : IConditionParser {
    [[nodiscard]] std::string Name() const override { return "args"; }
    [[nodiscard]] ConditionPtr Parse(const Attr& data) override;
};

struct AndConditionParser : IConditionParser {
    [[nodiscard]] std::string Name() const override { return "and"; }
    [[nodiscard]] ConditionPtr Parse(const Attr& data) override;
};

struct OrConditionParser : IConditionParser {
    [[nodiscard]] std::string Name() const override { return "or"; }
    [[nodiscard]] ConditionPtr Parse(const Attr& data) override;
};

struct NotConditionParser : IConditionParser {
    [[nodiscard]] std::string Name() const override { return "not"; }
    [[nodiscard]] ConditionPtr Parse(const Attr& data) override;
};

namespace ScriptConditions {

/// New parsers of all eight kinds.
[[nodiscard]] std::vector<std::shared_ptr<IConditionParser>> BasicParsers();
/// A family of those.
[[nodiscard]] std::shared_ptr<Attributes::FamilyParser<ConditionPtr>> BaseParser();

} // namespace ScriptConditions
} // namespace Orvane::ScriptEvents
