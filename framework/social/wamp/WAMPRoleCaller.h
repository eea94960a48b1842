#pragma once

#include "framework/social/wamp/WAMPRequests.h"
#include "framework/social/wamp/WAMPRole.h"
#include "support/OrderedMap.h"

#include <memory>

namespace Orvane::WAMP::Caller {

/// Makes remote procedure calls.
class WAMPRoleCaller : public WAMPRole {
public:
    using WAMPRole::WAMPRole;

    /// Null without a session, after the handler was told so. Nothing is sent yet.
    std::shared_ptr<CallRequest> CreateCall(const std::string& procedure, const OptionalList& args,
                                            const OptionalDic& kwargs, HandlerCall handler);
    void SendCall(const std::shared_ptr<CallRequest>& request);

    void OnResult(const Attributes::AttrList& message);
    void OnCallError(std::int64_t requestId, const Base::Error& error, const OptionalList& args,
                     const OptionalDic& kwargs);

    void AddRoleDetails(Attributes::AttrDic& roles) override;
    void ResetToInitialState() override;

private:
    Support::OrderedMap<std::int64_t, std::shared_ptr<CallRequest>> m_calls;
};

} // namespace Orvane::WAMP::Caller
