/*
 * Holds the texts of the loading dialogs as constants, each pairing a translation key with an
 * English text. GameErrorHandler and the popup for a refused identity hand both halves to
 * Localization::Get. The constants are inline, so each source file that includes them shares the
 * same objects. Keys are matched as plain strings, so a renamed key must be renamed in the
 * translations too, or the English text is shown.
 */
#pragma once

namespace Orvane::GameLoading {

/// A text of the error dialogs: its translation key, and what is shown without a translation.
struct ErrorText {
    // Both pointers refer to string literals, which live as long as the program, so an ErrorText
    // can be copied freely and owns nothing.
    const char* Key;
    const char* Def;
};

namespace ErrorTexts {

// The first button, index 0, of the connection, login and security token dialogs.
inline constexpr ErrorText RetryButton{"game_errors.retry_button", "Retry"};
// Goes second where it is offered, because the answers compare the button with kSupportButton,
// which is 1.
inline constexpr ErrorText SupportButton{"tid_support", "Support"};
inline constexpr ErrorText UpgradeButton{"game_errors.upgrade_button", "Upgrade"};
inline constexpr ErrorText ForceUpgradeTitle{"game_errors.force_upgrade_title", "Force Upgrade"};
// Stands in only when the server's upgrade data carries no message. The title above has no such
// replacement.
inline constexpr ErrorText ForceUpgradeMessage{
    "game_errors.force_upgrade_message",
    "A new version of the game has been released \nIt is mandatory to upgrade to continue playing"};
inline constexpr ErrorText SuggestedUpgradeTitle{"game_errors.suggested_upgrade_title", "Suggested Upgrade"};
inline constexpr ErrorText SuggestedUpgradeMessage{
    "game_errors.suggested_upgrade_message",
    "A new version of the game has been released \nIt is recomended to upgrade"};
// Added only to a suggested upgrade, as button 1, which is also the dismiss button.
inline constexpr ErrorText UpgradeLaterButton{"game_errors.upgrade_later_button", "Later"};
inline constexpr ErrorText SyncTitle{"game_errors.sync_title", "Syncronization Error"};
// Says that the game restarts because the dialog has a single button and any answer to it
// restarts.
inline constexpr ErrorText SyncMessage{
    "game_errors.sync_message",
    "There was a problem syncronizing the game state with the server. The game will be restarted."};
inline constexpr ErrorText SyncButton{"game_errors.sync_button", "Ok"};
// Title, message and button are replaced one by one: a notice that brings only a message keeps
// this title and the "Ok" below.
inline constexpr ErrorText MaintenanceModeTitle{"game_errors.maintenance_mode_title", "Maintenance Mode"};
inline constexpr ErrorText MaintenanceModeMessage{
    "game_errors.maintenance_mode_message",
    "We are performing scheduled maintenance.\nWe should be back online shortly."};
inline constexpr ErrorText MaintenanceModeButton{"game_errors.maintenance_mode_button", "Ok"};
inline constexpr ErrorText ConnectionErrorTitle{"game_errors.connection_error_title", "Connection Error"};
// Shown only when the error itself yields an empty text; the login message below follows the same
// rule.
inline constexpr ErrorText ConnectionErrorMessage{
    "game_errors.connection_error_message", "Could not reach the server. Please check your connection and try again."};
inline constexpr ErrorText ResponseErrorTitle{"gameloading.response_error_title", "Login Error"};
inline constexpr ErrorText ResponseErrorMessage{"gameloading.response_error_message",
                                                "There was an unknown error logging in. Please try again later."};
inline constexpr ErrorText ConfirmLinkTitle{"game_errors.confirm_link_title", "Confirm Link accounts"};
inline constexpr ErrorText ConfirmLinkMessage{"game_errors.confirm_link_message",
                                              "Choose which account should be linked"};
// The order of these three is not the order on screen. The dialog lists Keep as 0, Change as 1 and
// Cancel as 2, and the answer is decoded by that index.
inline constexpr ErrorText ConfirmLinkButtonCancel{"game_errors.confirm_link_button_cancel", "Cancel"};
inline constexpr ErrorText ConfirmLinkButtonKeep{"game_errors.confirm_link_button_keep", "Keep"};
inline constexpr ErrorText ConfirmLinkButtonChange{"game_errors.confirm_link_button_change", "Change"};
// Shared by the plain dialog and the popup, so a change of wording shows in both.
inline constexpr ErrorText InvalidSecurityTokenTitle{"gameloading.invalid_security_token_title",
                                                     "Invalid Security token"};
inline constexpr ErrorText InvalidSecurityTokenMessage{
    "gameloading.invalid_security_token_message",
    "The game state has been corrupted and cannot recoverered automatically.\nPlease contact our support team or "
    "restart the game."};
inline constexpr ErrorText ContactButton{"gameloading.invalid_security_token_contact_button", "Contact"};
inline constexpr ErrorText RestartButton{"gameloading.invalid_security_token_restart_button", "Restart"};
inline constexpr ErrorText RestartGameTitle{"gameloading.restart_game_title", "Restart Game"};
inline constexpr ErrorText RestartGameMessage{
    "gameloading.restart_game_message",
    "This action will delete all your progress and data, are you sure you want to restart your game?"};
// Must stay the first of the two buttons, since the restart goes ahead only on index 0.
inline constexpr ErrorText RestartGameYesButton{"gameloading.restart_game_yes_button", "Yes"};
inline constexpr ErrorText RestartGameNoButton{"gameloading.restart_game_no_button", "No"};

} // namespace ErrorTexts

} // namespace Orvane::GameLoading
