#pragma once

#include "engine/board/Forward.h"
#include "engine/view/ITransform.h"
#include "support/Event.h"

namespace Vesk {

/// Sets `view` to null if it is disposed while the token lives. A handle cannot tell that by itself: the pool keeps the
/// object, and may hand it to another owner within the same frame.
[[nodiscard]] inline Support::Subscription ForgetOnDisposal(ViewRef& view) {
    return view ? view->Disposed.Subscribe([&view] { view = nullptr; }) : Support::Subscription();
}

} // namespace Vesk
