/*
 * Gives names to the integer codes that arrive with each notification, so that a handler can
 * switch on them, as DonationsManager does. They are constexpr because case labels need constants.
 * The values are shared with the server, so renumbering one here would stop it from matching.
 * IConnectionManager.h defines the same names and values, so a change belongs in both.
 */
#pragma once

namespace Orvane::Connection {

/// The type codes of the notifications that the social server pushes. Each feature acts on its own.
namespace NotificationType {

inline constexpr int NotificationAllianceMemberAccept = 1;
inline constexpr int NotificationAllianceMemberKickoff = 2;
inline constexpr int NotificationAllianceMemberPromote = 3;
inline constexpr int NotificationAllianceJoinRequest = 4;
inline constexpr int ChatWarning = 99;
inline constexpr int TextMessage = 100;
inline constexpr int BroadcastAllianceMemberAccept = 101;
inline constexpr int BroadcastAllianceJoin = 102;
inline constexpr int BroadcastAllianceMemberKickoff = 103;
inline constexpr int BroadcastAllianceMemberLeave = 104;
inline constexpr int BroadcastAllianceEdit = 105;
inline constexpr int BroadcastAllianceMemberPromote = 106;
// The numbering has gaps, here from 106 to 109, so a handler must let codes it does not know pass.
inline constexpr int NotificationAlliancePlayerAutoPromote = 109;
inline constexpr int NotificationAlliancePlayerAutoDemote = 110;
inline constexpr int BroadcastAllianceMemberRankChange = 111;
inline constexpr int NotificationFriendsInviteReceived = 120;
inline constexpr int NotificationFriendsInviteAccepted = 121;
inline constexpr int NotificationFriendsInviteDeclined = 122;
inline constexpr int NotificationFriendsInviteCancelled = 123;
inline constexpr int NotificationFriendsRemoved = 124;
inline constexpr int NotificationUserConnected = 160;
inline constexpr int NotificationUserDisconnected = 161;
inline constexpr int NotificationUserChatBan = 307;
inline constexpr int BroadcastAllianceOnlineMember = 308;
inline constexpr int MatchmakingSuccessNotification = 502;
inline constexpr int MatchmakingTimeoutNotification = 503;
inline constexpr int MatchmakingWaitingTimeNotification = 504;
inline constexpr int MatchmakingCanceled = 505;
inline constexpr int MessagingSystemNewMessage = 600;
// DonationsManager acts on this code and the three after it, and raises its signal for each.
inline constexpr int BroadcastDonationRequest = 700;
inline constexpr int BroadcastDonationContribute = 701;
inline constexpr int BroadcastDonationRemove = 702;
inline constexpr int BroadcastDonationUserRemove = 703;
// A limit for the codes, not a notification of its own.
inline constexpr int MaxValue = 1000;

} // namespace NotificationType

} // namespace Orvane::Connection
