#include "framework/core/attributes/AttrPatcher.h"
#include "framework/core/attributes/Json.h"

#include <cstdlib>

using namespace Orvane::Attributes;

/// The input is [tree, patch]. Whatever the patch makes of the tree, a diff leads back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Attr input;
    try {
        input = JsonAttrParser().Parse({data, size}).value_or(Attr());
    } catch (const SerializationException&) {
        return 0;
    }
    const AttrList original{input[0]};
    const AttrList changed = original.Clone();
    try {
        AttrPatcher::Patch(input[1].AsList(), changed[0]);
    } catch (const Support::FormatException&) {
        // A step into a list was no number.
    } catch (const Support::ArgumentOutOfRangeException&) {
        // Or it lay outside the list.
    }
    if (!AttrPatcher::Patch(AttrPatcher::Diff(changed, original), changed) || changed != original) {
        std::abort();
    }
    return 0;
}
