#pragma once

#include "framework/social/wamp/WAMPRequests.h"
#include "framework/social/wamp/WAMPRole.h"
#include "support/OrderedMap.h"

#include <memory>

namespace Orvane::WAMP::Publisher {

/// Publishes events to topics.
class WAMPRolePublisher : public WAMPRole {
public:
    using WAMPRole::WAMPRole;

    /// Null without a session, after the handler was told so. Nothing is sent yet.
    std::shared_ptr<PublishRequest> CreatePublish(const std::string& topic, const OptionalList& args,
                                                  const OptionalDic& kwargs, bool acknowledged,
                                                  WAMP::OnPublished handler);
    /// Only a publication that asked for an acknowledgement waits for one.
    void SendPublish(const std::shared_ptr<PublishRequest>& request);

    void OnPublished(const Attributes::AttrList& message);
    void OnPublishError(std::int64_t requestId, const std::string& description);

    void AddRoleDetails(Attributes::AttrDic& roles) override;
    void ResetToInitialState() override;

    /// How many publications wait for their acknowledgement.
    [[nodiscard]] int PendingCount() const { return static_cast<int>(m_publications.size()); }

private:
    Support::OrderedMap<std::int64_t, std::shared_ptr<PublishRequest>> m_publications;
};

} // namespace Orvane::WAMP::Publisher
