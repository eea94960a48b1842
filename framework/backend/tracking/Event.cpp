/*
 * Stamps an event when it is made, counts its attempts, and converts it to attributes and back.
 */
#include "framework/backend/tracking/Event.h"

#include "framework/core/utils/TimeUtils.h"

namespace Orvane::ServerEvents {

using Attributes::AttrDic;

Event::Event(std::string name, const AttrDic& data, Base::ErrorDelegate response)
    : Name(std::move(name)), Timestamp(Utils::TimeUtils::Timestamp()), Data(data),
      ResponseDelegate(std::move(response)) {}

void Event::OnStart() {
    // Unlimited events stay at -1. With Retries at 1, the first attempt leaves 0, and CanRetry
    // then refuses another.
    if (Retries > 0) {
        --Retries;
    }
}

AttrDic Event::ToAttr() const {
    AttrDic data{{AttrKeyType, Name}, {AttrKeyTimestamp, Timestamp}, {AttrKeyData, Data}};
    if (Num != NoNum) {
        data.Set(AttrKeyNum, Num);
    }
    return data;
}

void Event::FromAttr(const Attributes::Attr& data) {
    Name = data[AttrKeyType].ToValue<std::string>();
    Timestamp = data[AttrKeyTimestamp].ToLong();
    Data = data[AttrKeyData].AsDic();
    // ToAttr leaves out the key of an unnumbered event, so a missing one reads back as NoNum.
    // Retries and the delegate are not restored.
    Num = data.AsDic().TryGet(AttrKeyNum).value_or(NoNum).ToInt();
}

} // namespace Orvane::ServerEvents
