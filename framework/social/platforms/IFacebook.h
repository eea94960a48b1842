#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"
#include "support/Event.h"
#include "support/OrderedMap.h"

#include <optional>
#include <variant>
#include <vector>

namespace Host {
class Texture;
}

namespace Orvane::Social {

struct FacebookUser {
    std::string UserId;
    std::string Name;
    /// Only the user who is logged in has one.
    std::string AccessToken;
    /// Empty when Facebook shows a silhouette.
    std::string PhotoUrl;
    bool UsesApp = false;

    /// The same person, whatever the rest says.
    bool operator==(const FacebookUser& other) const { return UserId == other.UserId; }
    /// Never shows the token.
    [[nodiscard]] std::string ToString() const;
};

namespace FacebookErrors {
inline constexpr int LoginNeedsUI = 100;
inline constexpr int DialogCancelled = 101;
} // namespace FacebookErrors

/// What the three requests share: data of the caller's that travels with them.
class FacebookRequest {
public:
    Attributes::AttrDic AdditionalData;

    /// "{}" when there is none.
    [[nodiscard]] std::string AdditionalDataJson() const;
};

/// A query of the graph API, which comes back with its reply.
class FacebookGraphQuery : public FacebookRequest {
public:
    enum class MethodType { GET, POST, DELETE };

    FacebookGraphQuery() = default;
    FacebookGraphQuery(std::string path, MethodType method) : Path(std::move(path)), Method(method) {}

    std::string Path;
    MethodType Method = MethodType::GET;
    Attributes::AttrDic Response;
    Attributes::AttrDic Params;

    void AddParam(const std::string& key, const std::string& value) { Params.Set(key, value); }
    [[nodiscard]] bool HasResponse() const { return Response.Count() > 0; }
    /// The parameters as form fields: a nested key becomes "outer[inner]".
    [[nodiscard]] Support::OrderedMap<std::string, std::string> FlatParams() const;
    [[nodiscard]] std::string ToString() const;
};

struct FacebookAppRequestFilterGroup {
    std::string Name;
    std::vector<std::string> UserIds;
};

/// One entry of the dialog's filters: a named kind of friends, or a group.
using FacebookAppRequestFilter = std::variant<std::string, FacebookAppRequestFilterGroup>;

/// An invitation or a gift that goes through Facebook's request dialog.
class FacebookAppRequest : public FacebookRequest {
public:
    enum class FilterType { Everybody, AppUsers, AppNonUsers };

    static constexpr std::string_view RequestIdResultParam = "request";
    static constexpr std::string_view RequestCancelledParam = "cancelled";
    static constexpr std::string_view RequestErrorMesageParam = "error_code";
    static constexpr std::string_view RequestToParam = "to";
    static constexpr std::string_view RequestToParamPrefix = "to[";
    static constexpr char ToSeparator = ',';
    static constexpr std::string_view ActionTypeSend = "send";
    static constexpr std::string_view ActionTypeAskFor = "askfor";
    static constexpr std::int64_t DialogButtonCancelled = 4201;

    FacebookAppRequest() = default;
    explicit FacebookAppRequest(std::string message) : Message(std::move(message)) {}

    std::optional<std::string> RequestId;
    bool RequestCancelled = false;
    std::vector<std::string> To;
    std::optional<std::string> Message;
    std::optional<std::string> Title;
    std::optional<Attributes::AttrDic> ResultParams;
    /// Sent without asking the player to confirm.
    bool FrictionLess = false;
    std::optional<std::string> ActionType;
    std::optional<std::string> ObjectId;
    std::optional<std::vector<std::string>> ExcludeIds;
    FilterType Filter = FilterType::Everybody;
    std::optional<std::vector<FacebookAppRequestFilterGroup>> FilterGroups;
    std::optional<std::vector<FacebookAppRequestFilter>> Filters;

    /// None when empty.
    [[nodiscard]] std::optional<std::vector<std::string>> ArrayTo() const;
    [[nodiscard]] std::optional<std::vector<std::string>> ArrayExcludeIds() const;
    [[nodiscard]] std::optional<std::string> StringTo() const;
    /// Splits at every comma, keeping empty parts.
    void SetStringTo(const std::optional<std::string>& ids);
    void SetTo(const std::optional<std::string>& ids) { SetStringTo(ids); }
    [[nodiscard]] std::optional<std::string> GetTo() const { return StringTo(); }
    /// Appends the ids that are neither empty nor there yet; true when one was.
    bool AddTo(std::string_view ids);
    void SetSendObject(std::string objectId);
    void SetAskForObject(std::string objectId);

    void SetResultData(std::span<const std::uint8_t> bytes);
    void SetResultUrl(std::string_view text);
    void SetResult(const Attributes::AttrDic& result);

    [[nodiscard]] std::string ToString() const;
};

struct FacebookWallPostAction {
    std::string Name;
    std::string Link;
};

/// A post on a wall, through the share dialog or straight through the graph.
class FacebookWallPost : public FacebookRequest {
public:
    FacebookWallPost() = default;
    FacebookWallPost(std::string name, std::string message) : Name(std::move(name)), Message(std::move(message)) {}

    /// The player's own wall when none or "me".
    std::optional<std::string> To;
    std::optional<std::string> Picture;
    std::optional<std::string> Link;
    std::optional<std::string> Name;
    std::optional<std::string> Caption;
    std::optional<std::string> Message;
    std::optional<std::string> Description;
    std::optional<std::string> PostId;
    std::vector<FacebookWallPostAction> Actions;

    void AddAction(std::string name, std::string link) { Actions.push_back({std::move(name), std::move(link)}); }
    /// Empty without actions.
    [[nodiscard]] std::string GetActionsJson() const;
    [[nodiscard]] std::string ToString() const;
};

using FacebookStateChangeDelegate = std::function<void()>;
using FacebookPhotoDelegate = std::function<void(std::shared_ptr<Host::Texture>, const Base::Error&)>;
using FacebookPermissionsDelegate = std::function<void(const std::vector<std::string>&, const Base::Error&)>;
using FacebookFriendFilterDelegate = std::function<bool(const FacebookUser&)>;
using FacebookGraphQueryDelegate = std::function<void(const FacebookGraphQuery&, const Base::Error&)>;
using FacebookAppRequestDelegate = std::function<void(const FacebookAppRequest&, const Base::Error&)>;
using FacebookWallPostDelegate = std::function<void(const FacebookWallPost&, const Base::Error&)>;

/// The player's Facebook account. Any callback may be empty.
class IFacebook : public virtual Support::Object {
public:
    [[nodiscard]] virtual bool InitializedFriends() const { return m_initializedFriends; }
    virtual void SetInitializedFriends(bool initialized) { m_initializedFriends = initialized; }
    /// Raised when a login ends, and when a logout leaves the account disconnected.
    [[nodiscard]] Support::Event<>& StateChangeEvent() { return m_stateChange; }
    /// The ids of the friends that pass the filter (all without one), joined with ",".
    [[nodiscard]] std::string GetFriendsIds(const FacebookFriendFilterDelegate& includeFriend) const;
    virtual void SendAppRequest(FacebookAppRequest request, FacebookAppRequestDelegate callback) = 0;
    /// Without a dialog, as a graph query.
    virtual void PostOnWall(FacebookWallPost post, FacebookWallPostDelegate callback);
    virtual void PostOnWallWithDialog(FacebookWallPost post, FacebookWallPostDelegate callback) = 0;
    virtual void QueryGraph(FacebookGraphQuery query, FacebookGraphQueryDelegate callback) = 0;
    /// Without UI, only a stored session is used.
    virtual void Login(Base::ErrorDelegate callback, bool withUi) = 0;
    virtual void Logout(Base::ErrorDelegate callback) = 0;
    virtual void LoadPhoto(const std::string& userId, FacebookPhotoDelegate callback) = 0;
    [[nodiscard]] virtual bool HasPermissions(const std::vector<std::string>& permissions) const = 0;
    void AskForPermission(const std::string& permission, FacebookPermissionsDelegate callback) {
        AskForPermissions({permission}, std::move(callback));
    }
    virtual void AskForPermissions(const std::vector<std::string>& permissions,
                                   FacebookPermissionsDelegate callback) = 0;
    virtual void RefreshFriends(Base::ErrorDelegate callback) = 0;
    [[nodiscard]] virtual bool IsConnected() const = 0;
    [[nodiscard]] virtual bool IsConnecting() const = 0;
    [[nodiscard]] virtual std::string AppId() const = 0;
    virtual void SetAppId(const std::string& id) = 0;
    [[nodiscard]] virtual std::string ApiVersion() const = 0;
    virtual void SetApiVersion(const std::string& version) = 0;
    /// Null while nobody is logged in.
    [[nodiscard]] virtual const FacebookUser* User() const = 0;
    [[nodiscard]] virtual const std::vector<FacebookUser>& Friends() const = 0;
    /// Read permissions asked at login.
    [[nodiscard]] virtual std::vector<std::string>& LoginPermissions() = 0;

protected:
    void RaiseStateChange() { m_stateChange.Raise(); }

private:
    bool m_initializedFriends = false;
    Support::Event<> m_stateChange;
};

/// The account where there is no Facebook: every request succeeds without doing anything.
class EmptyFacebook : public IFacebook {
public:
    void SendAppRequest(FacebookAppRequest request, FacebookAppRequestDelegate callback) override;
    void PostOnWallWithDialog(FacebookWallPost post, FacebookWallPostDelegate callback) override;
    void QueryGraph(FacebookGraphQuery query, FacebookGraphQueryDelegate callback) override;
    void Login(Base::ErrorDelegate callback, bool withUi) override;
    void Logout(Base::ErrorDelegate callback) override;
    void LoadPhoto(const std::string& userId, FacebookPhotoDelegate callback) override;
    bool HasPermissions(const std::vector<std::string>&) const override { return false; }
    void AskForPermissions(const std::vector<std::string>& permissions, FacebookPermissionsDelegate callback) override;
    void RefreshFriends(Base::ErrorDelegate callback) override;
    bool IsConnected() const override { return m_isConnected; }
    bool IsConnecting() const override { return false; }
    std::string AppId() const override { return {}; }
    void SetAppId(const std::string&) override {}
    std::string ApiVersion() const override { return {}; }
    void SetApiVersion(const std::string&) override {}
    const FacebookUser* User() const override { return &m_user; }
    const std::vector<FacebookUser>& Friends() const override { return m_friends; }
    std::vector<std::string>& LoginPermissions() override { return m_loginPermissions; }

private:
    bool m_isConnected = false;
    FacebookUser m_user;
    std::vector<FacebookUser> m_friends;
    std::vector<std::string> m_loginPermissions;
};

} // namespace Orvane::Social
