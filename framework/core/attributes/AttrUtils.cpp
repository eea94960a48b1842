#include "framework/core/attributes/AttrUtils.h"

namespace Orvane::Attributes::AttrUtils {
namespace {

/// False for the ways in which a server says "no error": null, false, 0, "", {} and [].
bool SaysSomething(const Attr& attr) {
    if (!attr.IsValue()) {
        return attr.AsDic().Count() > 0;
    }
    return attr.GetAttrValueType() == AttrValueType::STRING ? !attr.ToString().empty() : attr.ToDouble() != 0;
}

} // namespace

std::optional<Base::Error> GetError(const std::optional<Attr>& reply) {
    const auto found = reply ? reply->AsDic().TryGet(ErrorKey) : std::nullopt;
    if (!found) {
        return std::nullopt;
    }
    const AttrDic fields = found->AsDic();
    Base::Error error(fields[ErrorCodeKey].ToInt(), fields[ErrorMessageKey].ToString());
    error.SetClientMsg(fields[ErrorClientMessageKey].ToString());
    error.SetClientLocalize(fields[ErrorClientLocalizeKey].ToString());

    // An error of an unknown shape is still an error.
    if (!fields.ContainsKey(ErrorCodeKey) && !fields.ContainsKey(ErrorMessageKey) && SaysSomething(*found)) {
        error.SetMsg(found->ToString());
    }
    return error;
}

} // namespace Orvane::Attributes::AttrUtils
