/*
 * Parses a command's arguments into its options and runs its delegate. SetOptionValues sorts
 * arguments into named options and plain ones, and SetOption finds the option by name or else
 * tries the name as a repeated flag. Values are kept as text, merged by SetValue when given again,
 * and converted only when read. Nothing here clears them, so parsing again adds to what an option
 * already holds.
 */
#include "framework/devtools/console/ConsoleCommand.h"

#include "support/Algorithms.h"
#include "support/Numbers.h"
#include "support/Text.h"

namespace Orvane::Console {
namespace {

/// How often `unit` makes up the whole text; 0 when it does not.
std::size_t Repeats(std::string_view text, std::string_view unit) {
    // "vvv" with unit "v" gives 3, while "vx" leaves "x" over and gives 0. An empty unit is ruled
    // out first, as its size is the divisor.
    return !unit.empty() && Support::ReplaceAll(text, unit, "").empty() ? text.size() / unit.size() : 0;
}

} // namespace

ConsoleCommandOption& ConsoleCommandOption::WithDescription(std::string description) {
    Description = std::move(description);
    return *this;
}

ConsoleCommandOption& ConsoleCommandOption::WithDefaultValue(std::string value) {
    DefaultValue = std::move(value);
    return *this;
}

std::vector<std::string> ConsoleCommandOption::Names() const {
    return Support::Split(Config, NameSeparatorChar);
}

void ConsoleCommandOption::SetValue(const std::string& value) {
    if (!m_value) {
        m_value = value;
        return;
    }
    // Two bare flags become "2" here; a third then takes the path below, where an empty value adds
    // 1 and makes "3".
    if (m_value->empty() && value.empty()) {
        m_value = TwoString;
        return;
    }
    const std::optional<int> held = Support::Parse<int>(*m_value);
    const std::optional<int> added = value.empty() ? 1 : Support::Parse<int>(value);
    // "5" and then "3" gives "8", while "a" and then "b" gives "a,b". The sum wraps on overflow.
    m_value =
        held && added ? std::to_string(Support::WrappingAdd(*held, *added)) : *m_value + ValueSeparatorChar + value;
}

int ConsoleCommandOption::IntValue() const {
    // Zero means that there is neither a value nor a default.
    return Value() ? Support::Parse<int>(*Value()).value_or(1) : 0;
}

bool ConsoleCommandOption::BoolValue() const {
    // Whatever is not "false", in any letter case, counts as true, including the empty text of a
    // bare flag.
    return Value() && !Support::EqualsIgnoreCase(*Value(), FalseString);
}

std::vector<std::string> ConsoleCommandOption::ListValue() const {
    return Value() ? Support::Split(*Value(), ValueSeparatorChar) : std::vector<std::string>();
}

ConsoleCommand& ConsoleCommand::WithOption(ConsoleCommandOption option) {
    m_options.push_back(std::make_shared<ConsoleCommandOption>(std::move(option)));
    return *this;
}

ConsoleCommand& ConsoleCommand::WithOptions(std::span<const OptionPtr> options) {
    m_options.insert(m_options.end(), options.begin(), options.end());
    return *this;
}

ConsoleCommand& ConsoleCommand::WithDescription(std::string description) {
    Description = std::move(description);
    return *this;
}

ConsoleCommand& ConsoleCommand::WithDelegate(std::function<void(ConsoleCommand&)> delegate) {
    Delegate = std::move(delegate);
    return *this;
}

void ConsoleCommand::Execute() {
    if (Delegate) {
        Delegate(*this);
    }
}

ConsoleCommandOption* ConsoleCommand::operator[](std::string_view name) const {
    // The first option with the name wins, so the order in which options were added matters.
    const auto found = std::ranges::find_if(
        m_options, [&](const OptionPtr& option) { return Support::Contains(option->Names(), name); });
    return found != m_options.end() ? found->get() : nullptr;
}

void ConsoleCommand::SetOptionValues(std::span<const std::string> arguments) {
    m_arguments.assign(arguments.begin(), arguments.end());
    std::vector<std::string> plain;
    // An unknown option swallows the plain argument after it.
    bool skipNext = false;
    for (const std::string& argument : m_arguments) {
        if (argument.starts_with(OptionStartChar)) {
            const std::string text(Support::Trim(argument, std::string_view(&OptionStartChar, 1)));
            // Only the first operator splits, so "--a=b=c" gives the name "a" and the value "b=c".
            // A value must be attached this way: in "-v foo" with a known "v", "foo" stays a plain
            // argument.
            const std::size_t equals = text.find(OptionValueOperator);
            const bool isFlag = equals == std::string::npos;
            skipNext =
                !SetOption(text.substr(0, equals), isFlag ? "" : text.substr(equals + OptionValueOperator.size())) &&
                isFlag;
        } else if (!std::exchange(skipNext, false)) {
            // Positions are filled only when there is no wildcard option. With "x y", option "0"
            // gets "x" and option "1" gets "y".
            if ((*this)[WildcardString] == nullptr) {
                SetOption(std::to_string(plain.size()), argument);
            }
            plain.push_back(argument);
        }
    }
    // Done after the loop, when all plain arguments are known. With none, the wildcard still gets
    // an empty text, which hides its default value.
    if (ConsoleCommandOption* wildcard = (*this)[WildcardString]) {
        wildcard->SetValue(Support::Join(plain, ArgSeparator));
    }
}

bool ConsoleCommand::SetOption(const std::string& name, const std::string& value) {
    if (ConsoleCommandOption* option = (*this)[name]) {
        option->SetValue(value);
        return true;
    }
    // Only a name without a value can be a repeated flag such as "-vvv".
    if (value.empty()) {
        CountRepeats(name);
    }
    return false;
}

void ConsoleCommand::CountRepeats(std::string_view name) {
    for (const OptionPtr& option : m_options) {
        for (const std::string& unit : option->Names()) {
            if (const std::size_t count = Repeats(name, unit); count > 0) {
                // The count goes through SetValue, so "-vv -v" adds up to 3.
                option->SetValue(std::to_string(count));
            }
        }
    }
}

} // namespace Orvane::Console
