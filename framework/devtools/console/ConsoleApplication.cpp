/*
 * Picks a command by the leading arguments, hands it the remaining ones and executes it. Commands
 * live in an ordered map, and options added to the application are shared by pointer with the
 * commands added through AddCommand. The help command is registered like the others and reads the
 * application back through its reference to list commands or to describe one.
 */
#include "framework/devtools/console/ConsoleApplication.h"

#include "framework/devtools/console/ConsoleUtils.h"
#include "support/Text.h"

#include <cerrno>

namespace Orvane::Console {

using ConsoleUtils::WriteInfoLine;

ConsoleApplication::ConsoleApplication()
    : Name(program_invocation_short_name), m_help(std::make_shared<ConsoleHelpCommand>(*this)) {
    AddCommand("help|--help", m_help);
}

ConsoleCommand& ConsoleApplication::AddCommand(const std::string& key, std::shared_ptr<ConsoleCommand> command) {
    if (!command) {
        command = std::make_shared<ConsoleCommand>();
    }
    // Shared options go in before Define adds the command's own. Lookup by name takes the first
    // hit, so a shared option wins over one of the same name from Define.
    command->WithOptions(m_options).Define();
    return *m_commands.Set(key, std::move(command));
}

ConsoleCommandOption& ConsoleApplication::AddOption(ConsoleCommandOption option) {
    m_options.push_back(std::make_shared<ConsoleCommandOption>(std::move(option)));
    for (const auto& [key, command] : m_commands) {
        // Commands already hold the earlier shared options, so only the newest is passed on.
        command->WithOptions(std::span(m_options).last(1));
    }
    return *m_options.back();
}

ConsoleCommand* ConsoleApplication::FindCommand(std::string_view words) const {
    return FindMatch(Support::Split(words, ' ')).command.get();
}

// The arguments must not be empty, since the first is read for each alias of several words.
ConsoleApplication::Match ConsoleApplication::FindMatch(std::span<const std::string> arguments) const {
    Match best;
    for (const auto& [key, command] : m_commands) {
        for (const std::string& alias : Support::Split(key, '|')) {
            const std::vector<std::string> words = Support::Split(alias, ' ');
            // The words joined by dashes beat any other match.
            if (words.size() > 1 && arguments.front() == Support::Join(words, "-")) {
                return {command, 1};
            }
            // Counts the leading words that agree. For "user create|adduser", the arguments "user
            // create bob" match 2 words and leave "bob", while "user-create bob" returns above
            // with 1 consumed.
            const auto matching = static_cast<std::size_t>(std::ranges::mismatch(words, arguments).in1 - words.begin());
            // Strictly greater, so the earlier command wins a tie, and no agreeing word at all
            // leaves the command null.
            if (matching > best.consumed) {
                best = {command, matching};
            }
        }
    }
    return best;
}

void ConsoleApplication::Run(const std::vector<std::string>& arguments) {
    const auto [command, consumed] = arguments.empty() ? Match{m_help} : FindMatch(arguments);
    // Set before the check and before execution, so CurrentCommand is null after a failed match,
    // and ShowHelp can tell from it what is running.
    m_current = command;
    if (!command) {
        throw ConsoleException("Could not find any valid command");
    }
    command->SetOptionValues(std::span(arguments).subspan(consumed));
    BeforeCommandExecute.Raise(*command);
    command->Execute();
}

void ConsoleApplication::ShowHelp() {
    // Help that is already the current command is not run again.
    if (std::exchange(m_current, m_help) != m_help) {
        m_help->Execute();
    }
}

void ConsoleHelpCommand::Define() {
    Description = "show help about the console application";
    WithOption(ConsoleCommandOption("*|command").WithDescription("the command to show help for"));
}

void ConsoleHelpCommand::Execute() {
    WriteInfoLine("{0}\n----", m_app.Name);
    for (const std::string& paragraph : {m_app.Description, m_app.HelpText}) {
        if (!paragraph.empty()) {
            WriteInfoLine("{0}\n", paragraph);
        }
    }
    // The option is also named "*", so it receives all plain arguments joined by spaces. It is
    // empty when there were none, and unset when ShowHelp runs without parsing; both lead to the
    // full list.
    if (const std::string words = (*this)["command"]->Value().value_or(""); !words.empty()) {
        DescribeCommand(words);
        return;
    }
    for (const auto& [key, command] : m_app) {
        WriteInfoLine("{0}: {1}", key, command->Description);
    }
}

void ConsoleHelpCommand::DescribeCommand(const std::string& words) const {
    const ConsoleCommand* command = m_app.FindCommand(words);
    if (command == nullptr) {
        throw ConsoleException("Could not find the command");
    }
    WriteInfoLine("{0}: {1}\n----", words, command->Description);
    for (const OptionPtr& option : *command) {
        WriteInfoLine("{0}: {1}", option->Config, option->Description);
    }
}

} // namespace Orvane::Console
