#pragma once

#include "framework/core/attributes/Attr.h"

/// Applies and computes patches: lists of operations such as {"op": "add", "path": "/a/0", "value": 1}.
///
/// The dialect is not quite that of RFC 6902. In a path "~" stands for "/" and "~0" for "~", leading slashes do not
/// count, and the empty path is the key "" of the root. A step into a list that is no number throws `FormatException`,
/// and removing or replacing outside a list throws `ArgumentOutOfRangeException`.
namespace Orvane::Attributes::AttrPatcher {

/// Changes the data in place. False at the first operation that fails; those before it stay applied.
bool Patch(const AttrList& patch, const Attr& data);

/// The patch that turns one tree into the other. A root cannot be replaced in place: when only that would do, the
/// operation has no path, and `Patch` refuses it.
[[nodiscard]] AttrList Diff(const Attr& from, const Attr& to);

/// The empty value when there is nothing at the path.
[[nodiscard]] Attr Get(std::string_view path, const Attr& data);

bool Add(std::string_view path, const Attr& value, const Attr& data);
bool Remove(std::string_view path, const Attr& data);
bool Replace(std::string_view path, const Attr& value, const Attr& data);
bool Move(std::string_view from, std::string_view path, const Attr& data);
bool Copy(std::string_view from, std::string_view path, const Attr& data);
[[nodiscard]] bool Test(std::string_view path, const Attr& value, const Attr& data);

} // namespace Orvane::Attributes::AttrPatcher
