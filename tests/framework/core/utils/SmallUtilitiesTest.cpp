/*
 * Exercises several small helpers that share no state with each other: grouped exceptions, mail
 * links, amount formatting, layer masks and the choice of the earliest timestamp. The grouped
 * exceptions take a different path with and without a running game, which is why one of their
 * tests uses the host fixture and the other does not.
 */
#include "framework/core/utils/CompoundException.h"
#include "framework/core/utils/EmailUtils.h"
#include "framework/core/utils/Formatters.h"
#include "framework/core/utils/HostLayer.h"
#include "framework/core/utils/ISimulateable.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Utils {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using SmallUtilitiesTest = Testing::HostTest;

// Gives a plain exception and one that carries a cause, so that callers can check both the
// numbering and the nesting.
std::vector<std::exception_ptr> TwoExceptions() {
    std::vector exceptions{std::make_exception_ptr(Support::IOException("first"))};
    try {
        try {
            throw Support::FormatException("cause");
        } catch (...) {
            // This has to be thrown inside the handler, since it attaches the exception being
            // handled, here the FormatException, as the cause.
            std::throw_with_nested(Support::ArgumentException("second"));
        }
    } catch (...) {
        exceptions.push_back(std::current_exception());
    }
    return exceptions;
}

TEST(CompoundExceptionTest, IsThrownWhenNoGameRuns) {
    // An empty list throws nothing; otherwise this line would end the test.
    CompoundException::Trigger({});
    EXPECT_THAT([] { CompoundException::Trigger(TwoExceptions()); },
                testing::ThrowsMessage<CompoundException>(
                    testing::StrEq("Multiple Exceptions thrown:\n1. IOException: first\n2. ArgumentException: second\n "
                                   "   FormatException: cause\n")));
}

TEST_F(SmallUtilitiesTest, InAGameExceptionsGoToAListenerOrElseToTheConsole) {
    // The first call is made before anyone subscribes, so the exceptions land in the console, one
    // error for each, in list order.
    CompoundException::Trigger(TwoExceptions());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("first"), HasSubstr("second")));

    std::vector<std::string> heard;
    const auto listening = CompoundException::Triggered().Subscribe([&](const auto& e) { heard.push_back(e.what()); });
    CompoundException::Trigger(TwoExceptions());
    // The nested cause is not announced as an entry of its own.
    EXPECT_THAT(heard, ElementsAre("first", "second"));
}

TEST_F(SmallUtilitiesTest, AMailLinkIsEscaped) {
    std::string link;
    const auto listening = Host::GetPlatform().UrlOpened.Subscribe([&](const std::string& url) { link = url; });
    // Without escaping, the ampersand in the body would start a separate cc field, and the plus
    // sign could be read as a space.
    EmailUtils::SendEmail("help@example.com", "1 + 1", "a&cc=b");
    EXPECT_EQ(link, "mailto:help@example.com?subject=1%20%2B%201&body=a%26cc%3Db");
}

TEST(FormattersTest, ShortensLargeAmounts) {
    // Shortening starts above 10000, not at it, and the step to M comes only above 10'000'000,
    // which still reads 10000.00K. Negative amounts stay as they are, whatever their size.
    for (const auto& [amount, text] : {std::pair(-20000, "-20000"),
                                       {10000, "10000"},
                                       {10001, "10.00K"},
                                       {10'000'000, "10000.00K"},
                                       {25'000'000, "25.00M"}}) {
        EXPECT_EQ(Formatters::ResourceAmount(amount), text);
    }
}

TEST(HostLayerTest, IgnoresWhatIsNoUserLayer) {
    HostLayer layer;
    // The valid layer goes first, so that 0 or 32 would show if it replaced it. Layer 5 gives the
    // mask 1 << 5 = 32.
    for (const int index : {5, 0, 32}) {
        layer.Set(index);
    }
    EXPECT_EQ(layer.Mask(), 32U);
}

TEST(SimulateableUtilsTest, FindsTheFirstTimestampThatIsSet) {
    struct Due : ISimulateable {
        explicit Due(std::int64_t at) : at(at) {}
        std::int64_t KeyTimestamp() const override { return at; }
        std::int64_t at;
    } never(0), soon(5), later(9);
    // Zero means that no timestamp is set and is skipped, so the smallest of 9 and 5 wins
    // regardless of position. An empty list gives zero as well.
    EXPECT_EQ(SimulateableUtils::KeyTimestamp(std::vector{&never, &later, &soon, &never}), 5);
    EXPECT_EQ(SimulateableUtils::KeyTimestamp(std::vector<Due*>()), 0);
}

} // namespace
} // namespace Orvane::Utils
