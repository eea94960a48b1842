/*
 * Drives a Facebook account through an asynchronous SDK: login, friend lists, pictures, graph
 * queries and dialogs. A login goes through Login, LoginStep and AfterLogin, then FetchSession
 * reads the user and two friend lists one after the other, and EndLogin clears m_connecting,
 * raises the state change and answers the caller. While m_connecting is set, IsConnected stays
 * false, even if the SDK already reports a login. SDK replies that touch members hold a watch and
 * return without calling back once the object is gone. Construction requires a non-null SDK, while
 * the runner and the downloader may be null.
 */
#include "framework/social/platforms/HostFacebook.h"

#include "framework/core/attributes/Json.h"
#include "framework/core/scheduling/HostCoroutineRunnerExtensions.h"
#include "support/Exceptions.h"

namespace Orvane::Social {
namespace {

using Attributes::Attr;
using Base::Error;

const Error NotLoggedIn("Facebook is not logged in");
const Error UnreadableReply("Could not read the graph reply");

std::optional<Attr> ParseJson(const std::string& text) {
    // A parser exception becomes an empty result, so a malformed reply turns into an ordinary
    // error for the callback instead of unwinding through the SDK's call.
    try {
        return Attributes::JsonAttrParser().ParseString(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Every reply of the graph is an object; anything else came garbled.
std::optional<Attributes::AttrDic> ParseReply(const std::string& text) {
    const std::optional<Attr> parsed = ParseJson(text);
    return parsed && parsed->IsDic() ? std::optional(parsed->AsDic()) : std::nullopt;
}

void Complete(const Base::ErrorDelegate& callback, const Error& error) {
    if (callback) {
        callback(error);
    }
}

} // namespace

std::optional<FacebookUser> ParseFacebookUser(const Attr& data) {
    if (!data.IsDic()) {
        return std::nullopt;
    }
    FacebookUser user;
    user.UserId = data["id"].ToString();
    user.Name = data["name"].ToString();
    user.UsesApp = data["installed"].ToBool();
    const Attr picture = data["picture"]["data"];
    // A silhouette is only the default picture, so its address is not stored; LoadPhoto then finds
    // PhotoUrl empty and asks the graph instead.
    if (!picture["is_silhouette"].ToBool()) {
        user.PhotoUrl = picture["url"].ToString();
    }
    return user;
}

HostFacebook::HostFacebook(std::shared_ptr<IFacebookSdk> sdk, std::shared_ptr<Utils::ICoroutineRunner> runner,
                           std::shared_ptr<Utils::IDownloader> downloader)
    : m_sdk(std::move(sdk)), m_runner(std::move(runner)), m_downloader(std::move(downloader)) {}

// The default size of 100 gives "fields=id,name,installed,picture.width(100).height(100)". The
// user and friends requests share it, so ParseFacebookUser can read both kinds of reply.
std::string HostFacebook::PictureFields() const {
    const std::string size = std::to_string(UserPhotoSize);
    return "fields=id,name,installed,picture.width(" + size + ").height(" + size + ")";
}

void HostFacebook::Login(Base::ErrorDelegate callback, bool withUi) {
    // Kept as one step because it runs either at once or after Init has finished; the object may
    // be destroyed during that wait, hence the watch.
    const auto proceed = [this, life = Watch(), callback, withUi] {
        if (!life.IsAlive()) {
            return;
        }
        // A token the SDK already holds needs no dialog, so the login goes directly to fetching
        // the session, even with withUi false.
        if (m_sdk->CurrentAccessToken()) {
            AfterLogin(callback, Error());
        } else {
            LoginStep(callback, withUi);
        }
    };
    if (!m_sdk->IsInitialized()) {
        m_sdk->Init(proceed);
    } else {
        proceed();
    }
}

void HostFacebook::LoginStep(Base::ErrorDelegate callback, bool withUi) {
    if (IsConnected()) {
        Complete(callback, Error());
        return;
    }
    // The caller gets this error directly and not through AfterLogin, whose retries would open a
    // dialog that was not wanted.
    if (!withUi && !m_sdk->CurrentAccessToken()) {
        Complete(callback, Error(FacebookErrors::LoginNeedsUI, "Login needs ui."));
        return;
    }
    // Set before the dialog opens, so that IsConnected reports false until EndLogin, although the
    // SDK may be logged in earlier.
    m_connecting = true;
    m_sdk->LogInWithReadPermissions(m_loginPermissions, [this, life = Watch(), callback](const std::string& text) {
        if (!life.IsAlive()) {
            return;
        }
        Error error(0, text);
        // No error together with no login is read as the player closing the dialog. It gets its
        // own code because AfterLogin must not retry it.
        if (!error.HasError() && !m_sdk->IsLoggedIn()) {
            error = Error(FacebookErrors::DialogCancelled, "Login cancelled.");
        }
        AfterLogin(callback, error);
    });
}

void HostFacebook::AfterLogin(Base::ErrorDelegate callback, const Error& error) {
    if (!error.HasError()) {
        FetchSession(std::move(callback));
    } else if (error.Code() != FacebookErrors::DialogCancelled && m_loginRetries < kMaxLoginRetries) {
        ++m_loginRetries;
        m_sdk->LogOut();
        LoginStep(std::move(callback), true);
    } else {
        EndLogin(callback, error);
    }
}

void HostFacebook::FetchSession(Base::ErrorDelegate callback) {
    m_sdk->API(
        "me?" + PictureFields(), FacebookGraphQuery::MethodType::GET,
        [this, life = Watch(), callback](const IFacebookSdk::GraphResult& result) {
            if (!life.IsAlive()) {
                return;
            }
            if (!result.Error.empty()) {
                EndLogin(callback, Error(result.Error));
                return;
            }
            const auto parsed = ParseJson(result.RawResult);
            auto user = parsed ? ParseFacebookUser(*parsed) : std::nullopt;
            if (!user) {
                EndLogin(callback, Error("Could not read the user json"));
                return;
            }
            // The token comes from the SDK, not from the reply. Without one, AccessToken is empty
            // and the permission list is present but empty, so HasPermissions refuses any request
            // that names a permission.
            const auto token = m_sdk->CurrentAccessToken();
            user->AccessToken = token ? token->Token : std::string();
            m_user = std::move(user);
            m_userPermissions = token ? token->Permissions : std::vector<std::string>();
            // The lists are fetched in sequence so that EndLogin runs once: after the second, or
            // after the first if that one fails. These steps capture this without a watch because
            // FetchFriends tests its own before calling them.
            FetchFriends("/me/friends", [this, callback](const Error& error) {
                if (error.HasError()) {
                    EndLogin(callback, error);
                    return;
                }
                FetchFriends("/me/invitable_friends",
                             [this, callback](const Error& last) { EndLogin(callback, last); });
            });
        },
        std::nullopt);
}

void HostFacebook::FetchFriends(const std::string& path, Base::ErrorDelegate callback) {
    m_sdk->API(
        path + "?" + PictureFields(), FacebookGraphQuery::MethodType::GET,
        [this, life = Watch(), callback](const IFacebookSdk::GraphResult& result) {
            if (!life.IsAlive()) {
                return;
            }
            if (!result.Error.empty()) {
                Complete(callback, Error(result.Error));
                return;
            }
            const auto reply = ParseReply(result.RawResult);
            if (!reply) {
                Complete(callback, UnreadableReply);
                return;
            }
            // Entries are added to what m_friends already holds, and one equal to a stored person
            // is skipped, so the second list and later refreshes bring no duplicates. A refresh
            // removes nobody; the list is emptied by Logout.
            for (const Attr& entry : (*reply)["data"].AsList()) {
                auto person = ParseFacebookUser(entry);
                if (person && std::ranges::find(m_friends, *person) == m_friends.end()) {
                    m_friends.push_back(std::move(*person));
                }
            }
            SetInitializedFriends(true);
            Complete(callback, Error());
        },
        std::nullopt);
}

void HostFacebook::EndLogin(const Base::ErrorDelegate& callback, const Error& error) {
    // Cleared before the state change is raised, since listeners that ask IsConnected would
    // otherwise still see the login as running.
    m_connecting = false;
    RaiseStateChange();
    Complete(callback, error);
}

void HostFacebook::RefreshFriends(Base::ErrorDelegate callback) {
    FetchFriends("/me/friends", std::move(callback));
}

// Looks for a known picture address in the player, then in the friends, and downloads it. A user
// who is unknown or has an empty PhotoUrl is asked of the graph, whose reply carries the texture
// itself.
void HostFacebook::LoadPhoto(const std::string& userId, FacebookPhotoDelegate callback) {
    if (m_user && m_user->UserId == userId && !m_user->PhotoUrl.empty()) {
        Download(m_user->PhotoUrl, std::move(callback));
        return;
    }
    for (const FacebookUser& person : m_friends) {
        if (person.UserId == userId && !person.PhotoUrl.empty()) {
            Download(person.PhotoUrl, std::move(callback));
            return;
        }
    }
    const std::string size = std::to_string(UserPhotoSize);
    IFacebookSdk::Form form;
    form.Set("redirect", "1");
    form.Set("type", "square");
    form.Set("width", size);
    form.Set("height", size);
    // The reply uses no member, so it needs no watch.
    m_sdk->API(
        userId + "/picture", FacebookGraphQuery::MethodType::GET,
        [callback](const IFacebookSdk::GraphResult& result) {
            if (callback) {
                callback(result.Texture, Error(result.Error));
            }
        },
        form);
}

void HostFacebook::Download(const std::string& url, FacebookPhotoDelegate callback) {
    // The constructor's downloader defaults to null, so this is an ordinary outcome and is
    // reported through the callback.
    if (!m_runner || !m_downloader) {
        if (callback) {
            callback(nullptr, Error("Could not load texture."));
        }
        return;
    }
    m_runner->StartCoroutine(Utils::DownloadTexture(
        *m_runner, m_downloader, url, [callback](std::shared_ptr<Host::Texture> texture, const Error& error) {
            if (callback) {
                callback(std::move(texture), error);
            }
        }));
}

void HostFacebook::Logout(Base::ErrorDelegate callback) {
    if (m_sdk->IsLoggedIn()) {
        m_sdk->LogOut();
    }
    // Replaced by a blank user, not reset, so User() returns a non-null pointer after a logout and
    // cannot be used to tell whether someone is logged in.
    m_user = FacebookUser();
    m_friends.clear();
    if (!IsConnected()) {
        RaiseStateChange();
    }
    Complete(callback, Error());
    SetInitializedFriends(false);
    m_connecting = false;
}

bool HostFacebook::HasPermissions(const std::vector<std::string>& permissions) const {
    // Asking for nothing succeeds even before a login. Otherwise each name has to be among those
    // stored by FetchSession: with email and user_friends held, asking for email passes, while
    // asking for email and user_posts fails.
    if (permissions.empty()) {
        return true;
    }
    if (!m_userPermissions) {
        return false;
    }
    return std::ranges::all_of(permissions, [this](const std::string& permission) {
        return std::ranges::find(*m_userPermissions, permission) != m_userPermissions->end();
    });
}

void HostFacebook::AskForPermissions(const std::vector<std::string>& permissions,
                                     FacebookPermissionsDelegate callback) {
    if (!callback) {
        return;
    }
    if (!IsConnected()) {
        callback({}, NotLoggedIn);
        return;
    }
    // Answers at once from the permissions stored at login and opens no dialog. The held list is
    // passed along with the error too, so the caller can see what is lacking.
    callback(m_userPermissions.value_or(std::vector<std::string>()),
             HasPermissions(permissions) ? Error() : Error("User does not have the requested permissions."));
}

bool HostFacebook::IsConnected() const {
    return m_sdk->IsLoggedIn() && !m_connecting;
}

std::string HostFacebook::AppId() const {
    return m_sdk->AppId();
}

void HostFacebook::SetAppId(const std::string&) {
    throw Support::NotSupportedException(
        "Host Facebook SDK does not have the option to set the app id programatically.");
}

std::string HostFacebook::ApiVersion() const {
    return m_sdk->GraphApiVersion();
}

void HostFacebook::SetApiVersion(const std::string& version) {
    m_sdk->SetGraphApiVersion(version);
}

void HostFacebook::QueryGraph(FacebookGraphQuery query, FacebookGraphQueryDelegate callback) {
    // Copied out first because the closure below moves from query, and C++ does not fix the order
    // in which arguments are evaluated; reading query.Path among them could see a moved-from
    // value.
    const auto method = query.Method;
    const auto path = query.Path;
    const auto form = query.FlatParams();
    m_sdk->API(
        path, method,
        [query = std::move(query), callback](const IFacebookSdk::GraphResult& result) mutable {
            Error error(result.Error);
            if (!error.HasError()) {
                const auto reply = ParseReply(result.RawResult);
                // An unreadable reply stores an empty dictionary along with the error, whereas an
                // error from the SDK leaves Response as it was.
                query.Response = reply.value_or(Attributes::AttrDic());
                if (!reply) {
                    error = UnreadableReply;
                }
            }
            if (callback) {
                callback(query, error);
            }
        },
        form);
}

void HostFacebook::SendAppRequest(FacebookAppRequest request, FacebookAppRequestDelegate callback) {
    if (!IsConnected()) {
        if (callback) {
            callback(request, NotLoggedIn);
        }
        return;
    }
    // Explicit filters come first, then the one for the chosen kind, then one per group: one
    // explicit filter, AppUsers and two groups give four entries.
    std::vector<FacebookAppRequestFilter> filters = request.Filters.value_or(std::vector<FacebookAppRequestFilter>());
    if (request.Filter == FacebookAppRequest::FilterType::AppUsers) {
        filters.emplace_back(std::string(AppUsersValue));
    } else if (request.Filter == FacebookAppRequest::FilterType::AppNonUsers) {
        filters.emplace_back(std::string(AppNonUsersValue));
    }
    if (request.FilterGroups) {
        for (const auto& group : *request.FilterGroups) {
            filters.emplace_back(group);
        }
    }
    // These values are taken before request is moved into the closure of the reply.
    const std::string message = request.Message.value_or("");
    const std::string title = request.Title.value_or("");
    const auto to = request.ArrayTo();
    const auto exclude = request.ArrayExcludeIds();
    const std::string data = request.AdditionalDataJson();
    m_sdk->AppRequest(message, to, filters, exclude, std::nullopt, data, title,
                      [request = std::move(request), callback](const IFacebookSdk::DialogResult& result) mutable {
                          Error error(result.Error);
                          if (!result.RawResult.empty()) {
                              request.SetResultUrl(result.RawResult);
                              // The flag is read after the result has been handed to the request,
                              // and a cancel replaces whatever error came with it.
                              if (request.RequestCancelled) {
                                  error = Error(FacebookErrors::DialogCancelled);
                              }
                          }
                          if (callback) {
                              callback(request, error);
                          }
                      });
}

void HostFacebook::PostOnWallWithDialog(FacebookWallPost post, FacebookWallPostDelegate callback) {
    if (!IsConnected()) {
        if (callback) {
            callback(post, NotLoggedIn);
        }
        return;
    }
    // An absent target and "me" both become an empty string, while another id passes through
    // unchanged.
    const std::string target = !post.To || *post.To == "me" ? std::string() : *post.To;
    const auto link = post.Link;
    const auto picture = post.Picture;
    const std::string name = post.Name.value_or(""), caption = post.Caption.value_or(""),
                      description = post.Description.value_or("");
    m_sdk->ShareFeed(target, link, name, caption, description, picture, "",
                     [post = std::move(post), callback](const IFacebookSdk::DialogResult& result) mutable {
                         // Without an id in the result, the post keeps the value it had.
                         if (!result.PostId.empty()) {
                             post.PostId = result.PostId;
                         }
                         if (callback) {
                             callback(post, Error(result.Error));
                         }
                     });
}

} // namespace Orvane::Social
