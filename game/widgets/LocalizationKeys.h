/*
 * Gathers text keys as compile-time constants, so that code names a constant and the spelling of a
 * key stands in one place. Being inline, each is a single object shared by the sources that
 * include the header. The strings are lookup keys, not words for the player, and the compiler
 * cannot tell whether a text exists for one.
 */
#pragma once

/// The keys of the texts that code asks for.
namespace M3Core::LocalizationKeys {

inline constexpr char kNextLifeInKey[] = "LID_NEXT_LIFE_IN_PARAM";
// `kAmountCoinsKey` and `kAmountFoodKey` hold this same string, so the three ask for the same
// text; a wording of its own for one of them takes a new key.
inline constexpr char kAmountKey[] = "LID_AMOUNT_KEY";
inline constexpr char kPurchaseSuccessKey[] = "LID_PURCHASE_NOTIFICATION_SUCCESS";
inline constexpr char kPurchaseFailedKey[] = "LID_PURCHASE_NOTIFICATION_FAILED";
inline constexpr char kSuccess[] = "LID_SUCCESS";
inline constexpr char kFailed[] = "LID_FAILED";
inline constexpr char kAmountCoinsKey[] = "LID_AMOUNT_KEY";
inline constexpr char kNoMoves[] = "LID_MATCH3_NO_MOVES";
inline constexpr char kReshuffle[] = "LID_MATCH3_RESHUFFLE";
inline constexpr char kCouldNotReshuffle[] = "LID_MATCH3_NO_RESHUFFLE";
inline constexpr char kLevelX[] = "LID_MATCH3_LEVEL";
inline constexpr char kNoMoreLevelsAvailable[] = "LID_MATCH3_NO_MORE_LEVELS_AVAILABLE";
inline constexpr char kNoMoreCoins[] = "LID_MATCH3_NO_MORE_COINS";
inline constexpr char kRetry[] = "LID_RETRY";
inline constexpr char kPlay[] = "LID_PLAY";
// Ends in an underscore, unlike the other keys here.
inline constexpr char kDifficulty[] = "LID_DIFFICULTY_";
inline constexpr char kAmountFoodKey[] = "LID_AMOUNT_KEY";
inline constexpr char kTitleNotEnoughMovements[] = "LID_NOT_ENOUGH_MOVEMENTS_TITLE";
inline constexpr char kTitleNotEnoughCoins[] = "LID_NOT_ENOUGH_COINS_TITLE";
inline constexpr char kDescriptionNotEnoughMovements[] = "LID_NOT_ENOUGH_MOVEMENTS_DESCRIPTION";
inline constexpr char kDescriptionNotEnoughCoins[] = "LID_NOT_ENOUGH_COINS_DESCRIPTION";
inline constexpr char kHUDFullLivesKey[] = "LID_LIVES_FULL";
inline constexpr char kNewsReward[] = "LID_NEWS_REWARD_AMOUNT";
inline constexpr char kNewsCollect[] = "LID_NEWS_REWARD_BTN";
inline constexpr char kMoreLevelsComingSoon[] = "LID_MORE_LEVELS_COMING_SOON";
inline constexpr char kFinishLevels[] = "LID_FINISH_LEVELS";

} // namespace M3Core::LocalizationKeys
