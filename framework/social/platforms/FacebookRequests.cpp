#include "framework/core/attributes/Json.h"
#include "framework/core/attributes/UrlQuery.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/social/platforms/IFacebook.h"
#include "support/Text.h"

#include <fmt/format.h>

namespace Orvane::Social {
namespace {

using Attributes::Attr;
using Attributes::AttrDic;

const char* Flag(bool value) {
    return value ? "True" : "False";
}

std::string Text(const std::optional<std::string>& text) {
    return text.value_or("");
}

std::string Joined(const std::optional<std::vector<std::string>>& list) {
    return list ? Support::Join(*list, ",") : "";
}

} // namespace

std::string FacebookUser::ToString() const {
    return fmt::format("[FacebookUser: UserId={}, Name={}, UsesApp={}]", UserId, Name, Flag(UsesApp));
}

std::string FacebookRequest::AdditionalDataJson() const {
    return Attributes::JsonAttrSerializer().SerializeString(AdditionalData);
}

Support::OrderedMap<std::string, std::string> FacebookGraphQuery::FlatParams() const {
    return Utils::StringUtils::QueryToDictionary(Attributes::UrlQueryAttrSerializer().SerializeString(Params));
}

std::string FacebookGraphQuery::ToString() const {
    constexpr std::array names{"GET", "POST", "DELETE"};
    return fmt::format("[FacebookGraphQuery: Path={}, Method={}, Response={},Params={}]", Path,
                       names[static_cast<std::size_t>(Method)], Response.ToString(), Params.ToString());
}

std::optional<std::vector<std::string>> FacebookAppRequest::ArrayTo() const {
    return To.empty() ? std::nullopt : std::optional(To);
}

std::optional<std::vector<std::string>> FacebookAppRequest::ArrayExcludeIds() const {
    return ExcludeIds && !ExcludeIds->empty() ? ExcludeIds : std::nullopt;
}

std::optional<std::string> FacebookAppRequest::StringTo() const {
    return To.empty() ? std::nullopt : std::optional(Support::Join(To, ","));
}

void FacebookAppRequest::SetStringTo(const std::optional<std::string>& ids) {
    To.clear();
    if (ids && !ids->empty()) {
        To = Support::Split(*ids, ToSeparator);
    }
}

bool FacebookAppRequest::AddTo(std::string_view ids) {
    bool added = false;
    for (std::string& id : Support::Split(ids, ToSeparator)) {
        if (!id.empty() && std::ranges::find(To, id) == To.end()) {
            To.push_back(std::move(id));
            added = true;
        }
    }
    return added;
}

void FacebookAppRequest::SetSendObject(std::string objectId) {
    ActionType = std::string(ActionTypeSend);
    ObjectId = std::move(objectId);
}

void FacebookAppRequest::SetAskForObject(std::string objectId) {
    ActionType = std::string(ActionTypeAskFor);
    ObjectId = std::move(objectId);
}

void FacebookAppRequest::SetResultData(std::span<const std::uint8_t> bytes) {
    SetResultUrl({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

void FacebookAppRequest::SetResultUrl(std::string_view text) {
    std::optional<Attr> parsed;
    try {
        parsed = Attributes::JsonAttrParser().ParseString(text);
    } catch (const std::exception&) {
        // What is no JSON dictionary counts as an empty result.
    }
    SetResult(parsed && parsed->IsDic() ? parsed->AsDic() : AttrDic());
}

void FacebookAppRequest::SetResult(const AttrDic& result) {
    RequestCancelled = false;
    ResultParams = result;
    RequestId = result[RequestIdResultParam].ToString();
    RequestCancelled =
        result[RequestCancelledParam].ToBool() || result[RequestErrorMesageParam].ToLong() == DialogButtonCancelled;
    if (const auto to = result.TryGet(RequestToParam)) {
        if (to->IsList()) {
            for (const Attr& id : to->AsList()) {
                AddTo(id.ToString());
            }
        } else if (to->IsValue()) {
            AddTo(to->ToString());
        }
    }
    for (const auto& [key, value] : result) {
        if (key.starts_with(RequestToParamPrefix)) {
            AddTo(value.ToString());
        }
    }
}

std::string FacebookAppRequest::ToString() const {
    constexpr std::array filters{"Everybody", "AppUsers", "AppNonUsers"};
    return fmt::format("[FacebookAppRequest: RequestId={}, Cancelled={}, To={} ({}), Message={}, Title={}, "
                       "ResultParams={}, FrictionLess={}, ActionType={}, ObjectId={}, ExcludeIds={}, Filter={}]",
                       Text(RequestId), Flag(RequestCancelled), Text(StringTo()), To.size(), Text(Message), Text(Title),
                       ResultParams ? ResultParams->ToString() : "", Flag(FrictionLess), Text(ActionType),
                       Text(ObjectId), Joined(ExcludeIds), filters[static_cast<std::size_t>(Filter)]);
}

std::string FacebookWallPost::GetActionsJson() const {
    if (Actions.empty()) {
        return {};
    }
    Attributes::AttrList list;
    for (const auto& action : Actions) {
        list.Add(AttrDic{{"name", action.Name}, {"link", action.Link}});
    }
    return Attributes::JsonAttrSerializer().SerializeString(list);
}

std::string FacebookWallPost::ToString() const {
    std::vector<std::string> actions;
    for (const auto& action : Actions) {
        actions.push_back(fmt::format("[FacebookWallPostAction: Name={}, Link={}]", action.Name, action.Link));
    }
    return fmt::format("[FacebookWallPost: To={}, Picture={}, Link={}, Name={}, Caption={}, Message={}, "
                       "Description={}, PostId={}, Actions={}]",
                       Text(To), Text(Picture), Text(Link), Text(Name), Text(Caption), Text(Message), Text(Description),
                       Text(PostId), Support::Join(actions, ", "));
}

std::string IFacebook::GetFriendsIds(const FacebookFriendFilterDelegate& includeFriend) const {
    std::vector<std::string> ids;
    for (const FacebookUser& person : Friends()) {
        if (!includeFriend || includeFriend(person)) {
            ids.push_back(person.UserId);
        }
    }
    return Support::Join(ids, ",");
}

void IFacebook::PostOnWall(FacebookWallPost post, FacebookWallPostDelegate callback) {
    FacebookGraphQuery query(post.To.value_or("") + "/feed", FacebookGraphQuery::MethodType::POST);
    query.AddParam("picture", post.Picture.value_or(""));
    query.AddParam("link", post.Link.value_or(""));
    query.AddParam("name", post.Name.value_or(""));
    query.AddParam("caption", post.Caption.value_or(""));
    query.AddParam("message", post.Message.value_or(""));
    query.AddParam("description", post.Description.value_or(""));
    query.AddParam("actions", post.GetActionsJson());
    QueryGraph(std::move(query),
               [post = std::move(post), callback](const FacebookGraphQuery& reply, const Base::Error& error) mutable {
                   post.PostId = reply.Response["post_id"].ToString();
                   if (callback) {
                       callback(post, error);
                   }
               });
}

void EmptyFacebook::SendAppRequest(FacebookAppRequest request, FacebookAppRequestDelegate callback) {
    if (callback) {
        callback(request, {});
    }
}

void EmptyFacebook::PostOnWallWithDialog(FacebookWallPost post, FacebookWallPostDelegate callback) {
    if (callback) {
        callback(post, {});
    }
}

void EmptyFacebook::QueryGraph(FacebookGraphQuery query, FacebookGraphQueryDelegate callback) {
    if (callback) {
        callback(query, {});
    }
}

void EmptyFacebook::Login(Base::ErrorDelegate callback, bool) {
    m_isConnected = true;
    if (callback) {
        callback({});
    }
    RaiseStateChange();
}

void EmptyFacebook::Logout(Base::ErrorDelegate callback) {
    m_isConnected = false;
    if (callback) {
        callback({});
    }
    RaiseStateChange();
}

void EmptyFacebook::LoadPhoto(const std::string&, FacebookPhotoDelegate callback) {
    if (callback) {
        callback(nullptr, {});
    }
}

void EmptyFacebook::AskForPermissions(const std::vector<std::string>&, FacebookPermissionsDelegate callback) {
    if (callback) {
        callback({}, {});
    }
}

void EmptyFacebook::RefreshFriends(Base::ErrorDelegate callback) {
    if (callback) {
        callback({});
    }
}

} // namespace Orvane::Social
