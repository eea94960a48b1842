// The macros are tested at one level, whatever the build's own is.
#undef VANTOR_LOG_VERBOSE
#undef VANTOR_LOG_DEBUG
#undef VANTOR_LOG_INFO
#undef VANTOR_LOG_WARNING
#define VANTOR_LOG_WARNING

#include "framework/core/base/Log.h"

#include "framework/core/base/DebugUtils.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Base {
namespace {

using testing::ElementsAre;
using LogTest = Testing::HostTest;

// One object serves as both the logger and the breadcrumb sink, so its lines show the order across
// the two. Exceptions and breadcrumbs are stored without a prefix.
struct RecordingLogger : Log::ILogger, Log::IBreadcrumbLogger {
    void Log(std::string_view message) override { Leave("info " + std::string(message)); }
    void LogWarning(std::string_view message) override { Leave("warning " + std::string(message)); }
    void LogError(std::string_view message) override { Leave("error " + std::string(message)); }
    void LogException(const std::exception& exception) override { Leave(exception.what()); }
    void Leave(std::string_view line) override { lines.emplace_back(line); }

    std::vector<std::string> lines;
};

TEST_F(LogTest, OnlyKeptLevelsAreEvaluatedAndReachTheSink) {
    RecordingLogger logger;
    Log::SetLogger(&logger);
    Log::SetBreadcrumbLogger(&logger);
    // Each macro below the warning level is given an argument that would raise this counter. It
    // must end at 0, which shows that the arguments are not even evaluated.
    int evaluated = 0;
    LOG_V(std::to_string(++evaluated));
    LOG_D(std::to_string(++evaluated));
    LOG_I("Net", std::to_string(++evaluated));
    LOG_W("Net", "slow");
    LOG_E("down");
    LOG_X(std::runtime_error("thrown"));
    Log::b("crumb");
    EXPECT_EQ(evaluated, 0);
    EXPECT_THAT(logger.lines, ElementsAre("warning [Net] slow", "error down", "thrown", "crumb"));
}

TEST_F(LogTest, TheConsoleComesBackWhenASinkIsGone) {
    // The temporary unique_ptr destroys the logger at the end of this statement, so the warning
    // that follows must not go through the old pointer but to the console.
    Log::SetLogger(std::make_unique<RecordingLogger>().get());
    LOG_W("slow");
    EXPECT_THAT(TakeWarnings(), ElementsAre("slow"));
}

TEST_F(LogTest, AssertionsSpeakOnlyInADevelopmentBuild) {
    std::vector<std::string> said;
    const auto listening =
        Host::GetConsole().MessageReceived.Subscribe([&](const auto& entry) { said.push_back(entry.text); });
    int checks = 0;
    // In the first round the condition must not be called at all. In the second it raises checks
    // to 1, and as 1 < 0 is false, "broken" is reported once.
    for (const bool debug : {false, true}) {
        Host::GetPlatform().isDebugBuild = debug;
        DebugUtils::Assert([&] { return ++checks < 0; }, "broken");
    }
    EXPECT_EQ(checks, 1);
    EXPECT_THAT(said, ElementsAre("broken"));
    TakeErrors();
    EXPECT_THAT(DebugUtils::StackTrace(said), testing::EndsWith("\nOBJECTS:\nbroken\n"));
}

} // namespace
} // namespace Orvane::Base
