/*
 * Drives friends, donations, mailbox, players, alliances and chat with random calls over one fake
 * connection, and checks that each callback runs exactly once. Counter gives each operation a slot
 * in completions and a callback that may start further operations, and Operate picks the call. The
 * test mixes calls, answers and acknowledgements, cuts the connection after each round, and counts
 * the completions only after a last reset.
 */
#include "tests/fixtures/framework_core/Json.h"
#include "tests/fixtures/framework_social/SocialWorld.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

#include <random>

namespace Orvane::Social {
namespace {

using Attributes::AttrDic;
using Testing::Json;

/// Every feature on one connection that is cut, refuses and fails at random, while callbacks start further calls.
class CutConnectionTest : public Testing::HostTest, protected Testing::SocialWorld {
protected:
    // Seeded from GoogleTest's random seed flag, so a failing run can be repeated by passing the
    // same seed.
    std::mt19937 random{GTEST_FLAG_GET(random_seed) + 11u};
    /// How many times each operation's callback ran.
    std::vector<int> completions;
    int depth = 0;

    bool Chance(int percent) { return std::uniform_int_distribution(0, 99)(random) < percent; }

    /// A callback that counts, and that now and then starts another operation from inside.
    auto Counter() {
        // The callback keeps an index and not a reference, because operations started later append
        // to the vector and may move its elements.
        const auto index = completions.size();
        completions.push_back(0);
        return [this, index](auto&&...) {
            ASSERT_EQ(++completions[index], 1) << "operation " << index << " completed twice";
            // A refused call may complete while Operate is still running, so callbacks can nest.
            // The limit of three levels keeps such a chain from growing without end.
            if (depth < 3 && Chance(30)) {
                ++depth;
                Operate();
                --depth;
            }
        };
    }

    void Operate() {
        AllianceBasicData open;
        open.Id = "al";
        Alliance alliance;
        alliance.Name = "Owls";
        const auto held = mailbox->GetMessages();
        const auto message = held.empty() ? std::make_shared<Message>("m", 0, nullptr, nullptr) : held.front();
        // The range has to match the cases: 0 to 18 are named, and 19 falls to the default. That
        // one takes no callback, so its outcome is checked at the end through IsSending.
        switch (std::uniform_int_distribution(0, 19)(random)) {
        case 0: friends->Login(Counter()); break;
        case 1: friends->InvitePlayer("3", Counter()); break;
        case 2: friends->AcceptInvitation("3", Counter()); break;
        case 3: friends->DeleteFriend("2", Counter()); break;
        case 4: friends->UpdateFriendsInfo(Counter()); break;
        case 5: donations->Login(Counter()); break;
        case 6: donations->RequestItem(1, 2, "card", AttrDic(), Counter()); break;
        case 7: donations->ContributeItem(8, "r1", 1, "card", Counter()); break;
        case 8: donations->CollectItem(9, "r1", "card", Counter()); break;
        case 9: donations->RemoveRequest("r1", "card", Counter()); break;
        case 10: mailbox->DeleteMessage(message, Counter()); break;
        case 11: mailbox->AddMessageProperty("read", message, Counter()); break;
        case 12: players->LoadUserInfo("2", std::nullopt, Counter()); break;
        case 13: players->LoadPlayersRanking(std::nullopt, Counter()); break;
        case 14: alliances->LoadAllianceInfo("al", Counter()); break;
        case 15: alliances->JoinAlliance(open, Counter(), JoinExtraData()); break;
        case 16: alliances->CreateAlliance(alliance, Counter()); break;
        case 17: alliances->LeaveAlliance(Counter(), true); break;
        case 18: alliances->PromoteMember("2", 1, Counter()); break;
        default: room->SendDebugMessage("hi"); break;
        }
    }

    /// Answers a pending call with a success whose result may hold anything, or with an error.
    void AnswerOne() {
        // At least one call must be pending, or the range would run from 0 to -1, which the
        // distribution does not allow. The caller checks this.
        const int pending = std::uniform_int_distribution(0, connection->PendingCount() - 1)(random);
        if (Chance(30)) {
            connection->Complete(pending, Base::Error(1005, "wamp.error.runtime_error"));
        } else {
            // One result has members for several features at once, whichever call it answers, and
            // the other is empty, so a feature must also complete when the data it looks for is
            // absent.
            connection->Complete(pending, std::nullopt,
                                 Chance(50) ? Json("{'friends': {'current': []}, 'donations': {}, 'id': '3', "
                                                   "'alliance_id': 'al', 'ranking': {'a': {'id': '4'}}}")
                                            : Attributes::Attr());
        }
    }
};

TEST_F(CutConnectionTest, EveryCallCompletesExactlyOnceWhateverTheConnectionDoes) {
    for (int cut = 0; cut < 100; ++cut) {
        if (Chance(70)) {
            Join();
        }
        connection->refusal = Chance(20) ? std::optional(Base::Error(1001)) : std::nullopt;
        for (int step = 0; step < 12; ++step) {
            if (Chance(60)) {
                Operate();
            } else if (connection->PendingCount() > 0) {
                AnswerOne();
            }
            if (Chance(10) && connection->UnacknowledgedCount() > 0) {
                connection->Acknowledge(Chance(50) ? std::optional(Base::Error(1006)) : std::nullopt);
            }
        }
        // What the callbacks send during the reset waits for the next join, as it would on the real connection.
        connection->Reset();
        // An ASSERT inside a callback leaves only that callback, so the loop has to look for the
        // failure itself.
        if (HasFatalFailure()) {
            return;
        }
    }
    // Set before the last reset, so that calls started by callbacks during it are refused and
    // complete. Left to wait for a join that never comes, they would stay at 0.
    connection->refusal = Base::Error(1001);
    connection->Reset();
    for (std::size_t index = 0; index < completions.size(); ++index) {
        EXPECT_EQ(completions[index], 1) << "operation " << index << " never completed";
    }
    // Guards against a run that tests next to nothing. The loop makes about 100 * 12 * 0.6 = 720
    // direct calls, so 100 is a low bar.
    EXPECT_GT(completions.size(), 100u);
    EXPECT_EQ(connection->PendingCount(), 0);
    ASSERT_GT(room->Messages().Count(), 0);
    for (const auto& message : room->Messages().GetMessages()) {
        EXPECT_FALSE(message->IsSending) << message->Text;
    }
}

} // namespace
} // namespace Orvane::Social
