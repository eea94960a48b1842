#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"
#include "support/Event.h"
#include "support/Numbers.h"

#include <optional>
#include <string>

namespace Orvane::ServerEvents {

enum class EventTrackerErrorType { OutOfSync, HttpResponse, SessionLost, Exception };

struct FunnelOperation {
    std::string Step, Type;
    bool AutoCompleted = false;
    /// Sent as a system event.
    bool System = false;
    Attributes::AttrDic AdditionalData;
};

struct ResourceOperation {
    std::string ResourceName;
    /// Negative for what is spent.
    int Amount = 0;
    std::string Category, Subcategory, ItemId;
    Attributes::AttrDic AdditionalData;
    /// Without one, the amount itself.
    std::optional<int> PotentialAmount;
    bool IsExcessLost = false;

    [[nodiscard]] int LostAmount() const {
        return IsExcessLost ? Support::WrappingSubtract(PotentialAmount.value_or(Amount), Amount) : 0;
    }
};

/// Sends analytics events. A callback gets the outcome of its event's delivery.
class IEventTracker : public virtual Support::IDisposable {
public:
    /// Listeners add to the data of every event.
    Support::Event<Attributes::AttrDic> DataSetup;
    Support::Event<EventTrackerErrorType, const Base::Error&> GeneralError;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual void Reset() = 0;
    /// False while a send is running; another then follows it.
    virtual bool Send() = 0;

    virtual void TrackSystemEvent(const std::string& name, Attributes::AttrDic data = {},
                                  Base::ErrorDelegate delivered = {}) = 0;
    /// Sent at once, and only once.
    virtual void TrackUrgentSystemEvent(const std::string& name, Attributes::AttrDic data = {},
                                        Base::ErrorDelegate delivered = {}) = 0;
    virtual void TrackEvent(const std::string& name, Attributes::AttrDic data = {},
                            Base::ErrorDelegate delivered = {}) = 0;
    virtual void TrackFunnel(const FunnelOperation& operation) = 0;
    virtual void TrackLevelUp(int level, Attributes::AttrDic data = {}) = 0;
    virtual void TrackResource(const ResourceOperation& operation) = 0;
};

} // namespace Orvane::ServerEvents
