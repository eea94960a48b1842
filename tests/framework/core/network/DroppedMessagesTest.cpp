#include "framework/core/network/DroppedMessages.h"

#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Network {
namespace {

class DroppedMessagesTest : public Testing::HostTest {};

// A flood of damage is counted whole but told in one line, and a fault of the program's own is not taken for damage.
TEST_F(DroppedMessagesTest, DamageIsCountedAndToldOnceAWhile) {
    DroppedMessages dropped("Reader");
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(dropped.Read([] { throw Support::EndOfStreamException("cut short"); }));
    }
    EXPECT_TRUE(dropped.Read([] {}));
    EXPECT_EQ(dropped.Count(), 1000u);
    EXPECT_EQ(dropped.LastReason(), "cut short");
    EXPECT_THAT(TakeWarnings(), testing::ElementsAre(testing::HasSubstr("Reader: dropped 1 message")));
    EXPECT_THROW(static_cast<void>(dropped.Read([] { throw std::logic_error("a bug"); })), std::logic_error);
    EXPECT_EQ(dropped.Count(), 1000u);
}

// A reason may quote the peer's bytes, up to a whole message: what is kept and told is short and one line.
TEST_F(DroppedMessagesTest, AReasonThatQuotesThePeerIsCutAndKeptToOneLine) {
    DroppedMessages dropped("Reader");
    const std::string quoted = "bad message: \"a\nWARNING forged line\r\" " + std::string(1 << 20, 'x');
    EXPECT_FALSE(dropped.Read([&] { throw Support::FormatException(quoted); }));
    const std::string& reason = dropped.LastReason();
    EXPECT_LE(reason.size(), DroppedMessages::kReasonLength + 3);
    EXPECT_THAT(reason, testing::StartsWith("bad message: \"a WARNING forged line \" xx"));
    EXPECT_THAT(reason, testing::EndsWith("x..."));
    const auto warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_LT(warnings.front().size(), 2 * DroppedMessages::kReasonLength);
    EXPECT_EQ(warnings.front().find('\n'), std::string::npos);
}

} // namespace
} // namespace Orvane::Network
