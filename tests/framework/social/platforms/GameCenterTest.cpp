/*
 * Checks what the platform installers bind when no SDK is present, and the small rules of the Game
 * Center records. The first half installs all three accounts in one container and resolves them by
 * interface; the second compares plain values and needs no container.
 */
#include "framework/backend/login/ILink.h"
#include "framework/core/dependency/DependencyContainer.h"
#include "framework/social/platforms/HostGoogle.h"
#include "framework/social/platforms/IFacebook.h"
#include "framework/social/platforms/IGameCenter.h"
#include "framework/social/platforms/PlatformInstallers.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"

#include <gtest/gtest.h>

namespace Orvane::Social {
namespace {

class PlatformInstallersTest : public Testing::FrameworkTest {};

TEST_F(PlatformInstallersTest, WithoutTheSdksTheAccountsAreEmptyOnes) {
    // The order of these calls matters: Facebook goes first, so resolving a single ILink below
    // must give "fb".
    Container().Install(std::make_shared<FacebookInstaller>());
    Container().Install(std::make_shared<GoogleInstaller>());
    Container().Install(std::make_shared<GameCenterInstaller>());
    EXPECT_TRUE(std::dynamic_pointer_cast<EmptyFacebook>(Resolve<IFacebook>()));
    EXPECT_TRUE(std::dynamic_pointer_cast<EmptyGoogle>(Resolve<IGoogle>()));
    EXPECT_EQ(Resolve<Login::ILink>()->Name(), "fb") << "the first link bound";

    const auto gameCenter = Resolve<IGameCenter>();
    EXPECT_EQ(gameCenter->User()->UserId, "test");
    EXPECT_FALSE(gameCenter->IsConnected());
    gameCenter->Login(nullptr);
    EXPECT_TRUE(gameCenter->IsConnected());
}

// Unlocking needs the full 100, so 99.9 is not rounded up. Players are equal when their ids are,
// whatever their names.
TEST(GameCenterRecordsTest, AchievementsUnlockAtAHundredAndPlayersAreTheirIds) {
    EXPECT_FALSE(GameCenterAchievement("a", 99.9f).IsUnlocked());
    EXPECT_TRUE(GameCenterAchievement("a", 100).IsUnlocked());
    EXPECT_EQ((GameCenterUser{"7", "ann"}), (GameCenterUser{"7", "annie"}));
    EXPECT_NE((GameCenterUser{"7", "ann"}), (GameCenterUser{"8", "ann"}));
    EXPECT_EQ((GameCenterScore{"board", 3}).ToString(), "[GameCenterScore: Category=board, Value=3]");
}

} // namespace
} // namespace Orvane::Social
