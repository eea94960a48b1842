#pragma once

#include "support/Event.h"

#include <functional>

namespace Orvane::Rating {

enum class RateRequestResult { Decline, Accept, Delay };

using GetUserLevelDelegate = std::function<int()>;

/// Asks the player to rate the game.
class IAppRater : public virtual Support::Object {
public:
    /// Raised when the player has answered.
    Support::Event<> OnRequestResultAction;

    /// Without one, the player's level is no condition.
    virtual void SetGetUserLevel(GetUserLevelDelegate getUserLevel) = 0;
    /// Prompts now, whatever the conditions.
    virtual void ShowRateView() = 0;
    virtual void IncrementUsesCounts(bool canPromptForRating) = 0;
    virtual void IncrementEventCounts(bool canPromptForRating) = 0;
    virtual void ResetStatistics() = 0;
    virtual void OnRequestResult(RateRequestResult result) = 0;
};

} // namespace Orvane::Rating
