/*
 * Abstracts the Facebook SDK into an interface that a wrapper can call without depending on the
 * SDK's own types. Queries, dialogs and login answer through completions, and failures travel as
 * text in the result. State such as the current token is read back through separate getters.
 */
#pragma once

#include "framework/social/platforms/IFacebook.h"

namespace Orvane::Social {

/// The calls of the Facebook SDK that the wrapper makes.
class IFacebookSdk : public virtual Support::Object {
public:
    struct AccessToken {
        // The token is a credential, so keep it out of logs, as FacebookUser::ToString does.
        std::string Token;
        std::vector<std::string> Permissions;
    };
    /// Texts are empty when there is nothing to say.
    struct GraphResult {
        std::string Error;
        std::string RawResult;
        std::shared_ptr<Host::Texture> Texture;
    };
    struct DialogResult {
        std::string Error;
        std::string RawResult;
        std::string PostId;
    };
    using Form = Support::OrderedMap<std::string, std::string>;

    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // The completion carries no error, so IsInitialized is what tells whether the SDK is ready
    // afterwards.
    virtual void Init(std::function<void()> completion) = 0;
    [[nodiscard]] virtual bool IsLoggedIn() const = 0;
    [[nodiscard]] virtual std::optional<AccessToken> CurrentAccessToken() const = 0;
    // The completion brings only an error text; the token and its permissions have to be read from
    // CurrentAccessToken.
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const std::string& error)> completion) = 0;
    virtual void LogOut() = 0;
    virtual void API(const std::string& query, FacebookGraphQuery::MethodType method,
                     std::function<void(const GraphResult&)> completion, const std::optional<Form>& formData) = 0;
    [[nodiscard]] virtual std::string AppId() const = 0;
    [[nodiscard]] virtual std::string GraphApiVersion() const = 0;
    virtual void SetGraphApiVersion(const std::string& version) = 0;
    // An absent list differs from an empty one here. FacebookAppRequest::ArrayTo already gives
    // none when it has no ids, so its result fits this parameter directly.
    virtual void AppRequest(const std::string& message, const std::optional<std::vector<std::string>>& to,
                            const std::optional<std::vector<FacebookAppRequestFilter>>& filters,
                            const std::optional<std::vector<std::string>>& excludeIds, std::optional<int> maxRecipients,
                            const std::string& data, const std::string& title,
                            std::function<void(const DialogResult&)> completion) = 0;
    virtual void ShareFeed(const std::string& toId, const std::optional<std::string>& link, const std::string& linkName,
                           const std::string& linkCaption, const std::string& linkDescription,
                           const std::optional<std::string>& picture, const std::string& mediaSource,
                           std::function<void(const DialogResult&)> completion) = 0;
};

} // namespace Orvane::Social
