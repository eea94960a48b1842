#pragma once

#include "framework/social/wamp/WAMPRequests.h"

#include <utility>

/// What the social features share in making remote calls and reading their replies.
namespace Orvane::Social {

/// The data of a reply, which stands under "result" in its keyword arguments.
[[nodiscard]] inline Attributes::AttrDic Result(const WAMP::OptionalDic& kwargs) {
    return kwargs ? (*kwargs)["result"].AsDic() : Attributes::AttrDic();
}

/// Calls an optional callback.
template <class Callback, class... Args>
void Notify(const Callback& callback, Args&&... args) {
    if (callback) {
        callback(std::forward<Args>(args)...);
    }
}

} // namespace Orvane::Social
