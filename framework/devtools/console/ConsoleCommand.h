#pragma once

#include "support/Exceptions.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Console {

/// The command line makes no sense.
struct ConsoleException : Support::Exception {
    using Exception::Exception;
};

/// An option with names such as "v|verbose". A number names a position, and "*" all plain arguments together.
class ConsoleCommandOption {
public:
    static constexpr char NameSeparatorChar = '|';
    static constexpr char ValueSeparatorChar = ',';
    static constexpr const char* TwoString = "2";
    static constexpr const char* FalseString = "false";

    explicit ConsoleCommandOption(std::string config) : Config(std::move(config)) {}

    std::string Config, Description;
    std::optional<std::string> DefaultValue;

    ConsoleCommandOption& WithDescription(std::string description);
    ConsoleCommandOption& WithDefaultValue(std::string value);

    [[nodiscard]] std::vector<std::string> Names() const;
    [[nodiscard]] std::string Name() const { return Names().back(); }

    [[nodiscard]] std::optional<std::string> Value() const { return m_value ? m_value : DefaultValue; }
    /// Given again, flags are counted, integers are added up, and other texts are listed with commas.
    void SetValue(const std::string& value);
    /// A text that is no number, such as the empty one of a flag, counts as 1.
    [[nodiscard]] int IntValue() const;
    [[nodiscard]] bool BoolValue() const;
    [[nodiscard]] std::vector<std::string> ListValue() const;

private:
    std::optional<std::string> m_value;
};

/// Something that a command-line tool can do, with its options.
class ConsoleCommand {
public:
    using OptionPtr = std::shared_ptr<ConsoleCommandOption>;

    static constexpr const char* WildcardString = "*";
    static constexpr char OptionStartChar = '-';
    static constexpr std::string_view OptionValueOperator = "=";
    static constexpr std::string_view ArgSeparator = " ";

    virtual ~ConsoleCommand() = default;

    std::function<void(ConsoleCommand&)> Delegate;
    std::string Description;

    ConsoleCommand& WithOption(ConsoleCommandOption option);
    /// These stay shared with whoever else has them.
    ConsoleCommand& WithOptions(std::span<const OptionPtr> options);
    ConsoleCommand& WithDescription(std::string description);
    ConsoleCommand& WithDelegate(std::function<void(ConsoleCommand&)> delegate);

    /// Where a derived command adds its description and options.
    virtual void Define() {}
    virtual void Execute();

    /// Null when no option has that name.
    [[nodiscard]] ConsoleCommandOption* operator[](std::string_view name) const;
    [[nodiscard]] auto begin() const { return m_options.begin(); }
    [[nodiscard]] auto end() const { return m_options.end(); }

    /// Reads "-name", "-name=value", "-vvv" and plain arguments.
    void SetOptionValues(std::span<const std::string> arguments);
    [[nodiscard]] const std::vector<std::string>& Arguments() const { return m_arguments; }

private:
    bool SetOption(const std::string& name, const std::string& value);
    void CountRepeats(std::string_view name);

    std::vector<OptionPtr> m_options;
    std::vector<std::string> m_arguments;
};

} // namespace Orvane::Console
