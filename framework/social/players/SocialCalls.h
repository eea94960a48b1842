#pragma once

#include "framework/social/wamp/WAMPRequests.h"

#include <limits>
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

/// Amounts, counts and times come from the server: their sums stop at the limits instead of overflowing.
template <std::integral T>
[[nodiscard]] T AddSaturated(T a, T b) {
    T sum;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
    return sum;
}

} // namespace Orvane::Social
