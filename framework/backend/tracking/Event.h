#pragma once

#include "framework/core/attributes/Attr.h"
#include "framework/core/base/Error.h"

namespace Orvane::ServerEvents {

/// An analytics event that waits to be posted.
struct Event {
    static constexpr int NoNum = -1;
    static constexpr int UnlimitedRetries = -1;
    static constexpr std::string_view AttrKeyType = "type";
    static constexpr std::string_view AttrKeyTimestamp = "ts";
    static constexpr std::string_view AttrKeyData = "data";
    static constexpr std::string_view AttrKeyNum = "num";

    explicit Event(std::string name, const Attributes::AttrDic& data = {}, Base::ErrorDelegate response = {});

    std::string Name;
    std::int64_t Timestamp;
    Attributes::AttrDic Data;
    /// The running number of an authorized event.
    int Num = NoNum;
    int Retries = UnlimitedRetries;
    Base::ErrorDelegate ResponseDelegate;

    /// Counts an attempt.
    void OnStart();
    [[nodiscard]] bool CanRetry() const { return Retries != 0; }

    [[nodiscard]] Attributes::AttrDic ToAttr() const;
    void FromAttr(const Attributes::Attr& data);
};

} // namespace Orvane::ServerEvents
