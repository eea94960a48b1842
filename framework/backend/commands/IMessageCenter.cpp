/*
 * Converts messages and their origins to and from attribute data. The two directions are not
 * mirror images: the destination is written but not read, and the origin is read in full but
 * written without its type and id.
 */
#include "framework/backend/commands/IMessageCenter.h"

#include "framework/core/utils/RandomUtils.h"

#include <fmt/format.h>

namespace Orvane::ServerMessaging {

using Attributes::Attr;
using Attributes::AttrDic;

Origin Origin::FromAttr(const Attr& data) {
    const auto text = [&](std::string_view key) { return data[key].ToValue<std::string>(); };
    return {text(TypeKey), text(IdKey), text(NameKey), text(IconKey)};
}

Message::Message(std::string type, const AttrDic& params, ServerMessaging::Origin origin, std::string destination)
    : Id(Utils::RandomUtils::GetUuid()), Type(std::move(type)), Origin(std::move(origin)), Params(params),
      Destination(std::move(destination)) {}

// Keeps the id from the data, by which the mailbox recognises duplicates, and leaves Destination
// empty. Origin's type is qualified because the member of that name hides it here.
Message::Message(const Attr& data)
    : Id(data[MessageIdKey].ToValue<std::string>()), Type(data[MessageTypeKey].ToValue<std::string>()),
      Origin(ServerMessaging::Origin::FromAttr(data[MessageOriginKey])), Params(data[MessageParamsKey].AsDic()) {}

AttrDic Message::ToAttr() const {
    return {{MessageIdKey, Id},
            {MessageTypeKey, Type},
            {MessageParamsKey, Params},
            {MessageOriginKey, Origin.ToAttr()},
            {MessageDestinationKey, Destination}};
}

std::string Message::ToString() const {
    return fmt::format("[message: id:{0}, type:{1}, args{2}, origin: {3}]", Id, Type, Params.ToString(),
                       Origin.ToAttr().ToString());
}

} // namespace Orvane::ServerMessaging
