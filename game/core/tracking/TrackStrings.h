#pragma once

#include <string>

/// The fixed texts of analytics. The results are also how the game itself tells how a level ended.
namespace M3Core::TrackStrings {

// Resource types
inline constexpr char kCoins[] = "coins";
inline constexpr char kLives[] = "lives";
inline constexpr char kBooster[] = "booster";

// Categories of resource changes
inline constexpr char kAdminPanel[] = "AdminPanel";
inline constexpr char kTime[] = "Time";
inline constexpr char kBuyMoves[] = "BuyMoves";
inline constexpr char kLevelReward[] = "LevelReward";
inline constexpr char kBuyLifes[] = "BuyLives";
inline constexpr char kBuyCoins[] = "BuyCoins";
inline constexpr char kUseBooster[] = "UseBooster";
inline constexpr char kRefundBooster[] = "RefundBooster";
inline constexpr char kBuyBooster[] = "BuyBooster";
inline constexpr char kLoseLevel[] = "LoseLevel";
inline constexpr char kInitialData[] = "InitialData";
inline constexpr char kBuyBundle[] = "BuyBundle";
inline constexpr char kSurveyReward[] = "SurveyReward";

// Subcategories
inline constexpr char kEmpty[] = "";
inline constexpr char kLivesHUD[] = "LivesHUD";
inline constexpr char kShop[] = "Shop";
inline constexpr char kLivesPopup[] = "LivesPopup";
inline constexpr char kBoosterPopup[] = "BoosterPopup";

// Origins of a level start
inline constexpr char kNormal[] = "Normal";
inline constexpr char kRetry[] = "Retry";
inline constexpr char kAutoPlay[] = "AutoPlay";

// Results of a level
inline constexpr char kSuccess[] = "Success";
inline constexpr char kLose[] = "Lose";
inline constexpr char kQuit[] = "Quit";
inline constexpr char kLevelNotStarted[] = "LevelNotStarted";
inline constexpr char kKillApp[] = "KillApp";

} // namespace M3Core::TrackStrings

namespace M3Core {

/// Why an amount of coins, lives or boosters changed.
struct ChangeReason {
    std::string Category, Subcategory, ItemReference;
};

} // namespace M3Core
