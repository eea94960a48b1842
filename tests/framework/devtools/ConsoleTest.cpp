/*
 * Checks the command line parser with tables of input lines and expected results. Words split at
 * spaces pick a command or fill an option, and the tests read back which delegate ran, what
 * arguments were left or what value came out. A new application or command is built for each row,
 * since parsed values stay in the object.
 */
#include "framework/devtools/console/ConsoleApplication.h"
#include "support/Text.h"

#include <gtest/gtest.h>

namespace Orvane::Console {
namespace {

TEST(ConsoleTest, TheLeadingArgumentsChooseTheCommand) {
    // Each row holds the line, the command that runs and the arguments left to it. A hyphen can
    // join the words of a name, as in user-delete. "user list" names neither command in full, but
    // its first word fits, so create runs with list as its argument. The alias adduser uses up the
    // whole line and leaves nothing.
    const std::array<std::string, 3> cases[] = {{"user-delete x", "delete", "x"},
                                                {"user delete x", "delete", "x"},
                                                {"user list", "create", "list"},
                                                {"adduser", "create", ""}};
    for (const auto& [line, chosen, left] : cases) {
        ConsoleApplication app;
        std::string ran;
        app.AddCommand("user create|adduser").WithDelegate([&](ConsoleCommand&) { ran = "create"; });
        app.AddCommand("user delete").WithDelegate([&](ConsoleCommand&) { ran = "delete"; });
        app.Run(Support::Split(line, ' '));
        EXPECT_EQ(ran, chosen) << line;
        EXPECT_EQ(Support::Join(app.CurrentCommand()->Arguments(), " "), left) << line;
    }
    // Without a matching command Run throws and does not fall back to the help.
    EXPECT_THROW(ConsoleApplication().Run({"nothing"}), ConsoleException);
}

TEST(ConsoleTest, RepeatedValuesAreCountedAddedOrListed) {
    // Bare repeats are counted, numbers are added (2 and 3 give 5), and one value that is not a
    // number turns the result into a list. An empty value counts as such, so "-v -v=2" gives ",2".
    // A trailing hyphen is dropped from a value.
    const std::pair<std::string, std::string> cases[] = {{"-v", ""},
                                                         {"-v -v", "2"},
                                                         {"-v -v -v", "3"},
                                                         {"-vvv", "3"},
                                                         {"-v=a -v=b", "a,b"},
                                                         {"-v=2 -v=3", "5"},
                                                         {"-v=2 -v=x", "2,x"},
                                                         {"-v -v=2", ",2"},
                                                         {"--verbose=fast-", "fast"},
                                                         {"a b", "b"},
                                                         {"a - skipped b", "b"},
                                                         {"a -unknown=1 b", "b"},
                                                         {"a -unknown b", "default"}};
    for (const auto& [line, value] : cases) {
        ConsoleCommand command;
        // The name 1 also binds the option to the plain argument at index 1, counted from 0, so "a
        // b" gives b. A lone hyphen or an unknown option without = swallows the word after it: "a
        // -unknown b" leaves nothing at index 1, and the default applies.
        command.WithOption(ConsoleCommandOption("1|v|verbose").WithDefaultValue("default"))
            .SetOptionValues(Support::Split(line, ' '));
        EXPECT_EQ(command["v"]->Value(), value) << line;
        // The option is true in each row, even with an empty value or just the default.
        EXPECT_TRUE(command["v"]->BoolValue());
    }
}

TEST(ConsoleTest, TheHelpListsCommandsOrTheOptionsOfOne) {
    const auto help = [](const std::vector<std::string>& arguments) {
        ConsoleApplication app;
        app.Name = "tool";
        app.Description = "Does {things}.";
        app.AddCommand("user create").WithDescription("adds one");
        app.AddOption(ConsoleCommandOption("v|verbose").WithDescription("says more"));
        // Capturing has to start before Run prints and end within the same call, because a second
        // capture cannot begin while one is open.
        testing::internal::CaptureStdout();
        app.Run(arguments);
        return testing::internal::GetCapturedStdout();
    };
    // The braces must be printed as they are, which shows that the description is not treated as a
    // format string.
    const std::string header = "tool\n----\nDoes {things}.\n\n";
    EXPECT_EQ(help({}), header + "help|--help: show help about the console application\nuser create: adds one\n");
    // Help for one command also lists the options that were added to the application as a whole.
    EXPECT_EQ(help({"--help", "user", "create"}), header + "user create: adds one\n----\nv|verbose: says more\n");
}

} // namespace
} // namespace Orvane::Console
