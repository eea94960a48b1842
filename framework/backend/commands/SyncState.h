#pragma once

#include "framework/core/base/Error.h"

#include <algorithm>
#include <cstdint>

namespace Orvane::ServerSync {

/// Whether a sender's requests get through, since when, and how long the next one may take. Times are in seconds.
struct SyncState {
    bool Synced = true;
    std::int64_t ChangedAt = 0;
    std::int64_t LastSentAt = 0;
    float Timeout = 0;

    /// True when that has changed the state.
    bool SetSynced(bool synced, std::int64_t now) {
        if (synced == Synced) {
            return false;
        }
        Synced = synced;
        ChangedAt = now;
        return true;
    }

    /// Never for a limit of 0 or less.
    [[nodiscard]] bool IsOutOfSyncLongerThan(int limit, std::int64_t now) const {
        return !Synced && limit > 0 && ChangedAt + limit < now;
    }

    [[nodiscard]] static Base::Error OutOfSyncError() { return Base::Error("Too much time passed without sync."); }

    /// A request that got through leaves the next one as much time as it took itself.
    void AdaptTimeout(bool delivered, std::int64_t now, float least, float backoffMultiplier) {
        Timeout = std::max(least, delivered ? static_cast<float>(now - LastSentAt) : Timeout * backoffMultiplier);
    }
};

} // namespace Orvane::ServerSync
