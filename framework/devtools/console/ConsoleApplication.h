#pragma once

#include "framework/devtools/console/ConsoleCommand.h"
#include "support/Event.h"
#include "support/OrderedMap.h"

namespace Orvane::Console {

/// A command-line tool: it runs the command that the leading arguments name.
/// A command's key holds its aliases, such as "user create|adduser".
class ConsoleApplication {
public:
    /// It starts with the help command, and with the name of the running program.
    ConsoleApplication();
    ConsoleApplication(const ConsoleApplication&) = delete;
    ConsoleApplication& operator=(const ConsoleApplication&) = delete;

    std::string Name, Description, HelpText;
    /// Raised when the command's options have their values.
    Support::Event<ConsoleCommand&> BeforeCommandExecute;

    /// Without a command it makes a plain one.
    ConsoleCommand& AddCommand(const std::string& key, std::shared_ptr<ConsoleCommand> command = nullptr);
    /// Every command gets it, also those added later.
    ConsoleCommandOption& AddOption(ConsoleCommandOption option);
    /// Stores it as it is: without the shared options, and without calling `Define`.
    void SetCommand(const std::string& key, std::shared_ptr<ConsoleCommand> command) {
        m_commands.Set(key, std::move(command));
    }

    [[nodiscard]] ConsoleCommand& operator[](const std::string& key) const { return *m_commands.At(key); }
    [[nodiscard]] auto begin() const { return m_commands.begin(); }
    [[nodiscard]] auto end() const { return m_commands.end(); }
    /// The best match for some words, or null.
    [[nodiscard]] ConsoleCommand* FindCommand(std::string_view words) const;
    /// That of the current or the last run.
    [[nodiscard]] ConsoleCommand* CurrentCommand() const { return m_current.get(); }

    /// Without arguments it runs the help. Throws `ConsoleException`.
    void Run(const std::vector<std::string>& arguments);
    void ShowHelp();

private:
    struct Match {
        std::shared_ptr<ConsoleCommand> command;
        std::size_t consumed = 0;
    };

    [[nodiscard]] Match FindMatch(std::span<const std::string> arguments) const;

    Support::OrderedMap<std::string, std::shared_ptr<ConsoleCommand>> m_commands;
    std::vector<ConsoleCommand::OptionPtr> m_options;
    std::shared_ptr<ConsoleCommand> m_help, m_current;
};

/// Lists the commands, or the options of one.
class ConsoleHelpCommand : public ConsoleCommand {
public:
    explicit ConsoleHelpCommand(const ConsoleApplication& app) : m_app(app) {}

    void Define() override;
    void Execute() override;

private:
    void DescribeCommand(const std::string& words) const;

    const ConsoleApplication& m_app;
};

} // namespace Orvane::Console
