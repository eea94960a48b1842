#include "framework/core/attributes/AttrPatcher.h"

#include "support/Algorithms.h"
#include "support/Numbers.h"
#include "support/Text.h"

#include <algorithm>

namespace Orvane::Attributes::AttrPatcher {
namespace {

constexpr std::string_view kOpKey = "op";
constexpr std::string_view kPathKey = "path";
constexpr std::string_view kValueKey = "value";
constexpr std::string_view kFromKey = "from";

/// Copying a tree into itself doubles it, so a few dozen operations could fill the memory.
constexpr std::size_t kMaxCopiedBytes = 16 << 20;

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> steps(1);
    for (path = Support::TrimStart(path, "/"); !path.empty(); path.remove_prefix(path.starts_with("~0") ? 2 : 1)) {
        if (path.front() == '/') {
            steps.emplace_back();
        } else {
            steps.back() += path.front() == '~' && !path.starts_with("~0") ? '/' : path.front();
        }
    }
    return steps;
}

std::string AddPath(const std::string& path, std::string_view step) {
    return path + '/' + Support::ReplaceAll(Support::ReplaceAll(step, "~", "~0"), "/", "~");
}

int ToIndex(const std::string& step) {
    const auto index = Support::Parse<int>(step);
    if (!index) {
        throw Support::FormatException("A list has no element '" + step + "'.");
    }
    return *index;
}

/// What a path addresses: a key or an index of a parent, which need not be a container.
struct Place {
    Attr parent;
    std::string step;
    int depth = 1;

    [[nodiscard]] std::optional<Attr> Find() const {
        if (!parent.IsList()) {
            return parent.AsDic().TryGet(step);
        }
        const int index = ToIndex(step);
        return index < parent.AsList().Count() ? std::optional(parent[index]) : std::nullopt;
    }

    bool Insert(const Attr& value) const {
        return parent.IsList() ? parent.AsList().Insert(ToIndex(step), value) : Set(value);
    }

    bool Set(const Attr& value) const {
        if (parent.IsList()) {
            // A list without duplicates also refuses the element that is there already.
            return parent.AsList().Set(ToIndex(step), value) || Find() == value;
        }
        parent.AsDic().Set(step, value);
        return parent.IsDic();
    }

    bool Remove() const {
        if (parent.IsList()) {
            parent.AsList().RemoveAt(ToIndex(step));
        } else {
            parent.AsDic().Remove(step);
        }
        return !parent.IsValue();
    }
};

Place Locate(std::string_view path, const Attr& data) {
    const std::vector<std::string> steps = SplitPath(path);
    Place place{data, steps.front()};
    for (const std::string& step : std::span(steps).subspan(1)) {
        place = {place.Find().value_or(Attr()), step, place.depth + 1};
    }
    return place;
}

struct Extent {
    int depth = 0;
    /// A rough measure of the memory.
    std::size_t bytes = 100;
};

Extent Measure(const Attr& attr) {
    Extent extent{.depth = attr.IsValue() ? 0 : 1};
    const auto include = [&](const Attr& child, std::size_t keyBytes) {
        const Extent inner = Measure(child);
        extent = {std::max(extent.depth, inner.depth + 1), extent.bytes + keyBytes + inner.bytes};
    };
    if (attr.IsDic()) {
        for (const auto& [key, child] : attr.AsDic()) {
            include(child, key.size());
        }
    } else if (attr.IsList()) {
        for (const Attr& element : attr.AsList()) {
            include(element, 0);
        }
    } else if (const auto* text = std::get_if<std::string>(&attr.Plain())) {
        extent.bytes += text->size();
    }
    return extent;
}

bool Fits(const Place& place, const Attr& value) {
    return place.depth + Measure(value).depth <= kMaxAttrDepth;
}

bool Apply(const AttrDic& operation, const Attr& data, std::size_t& copiedBytes) {
    if (!operation.ContainsKey(kPathKey)) {
        return false;
    }
    const std::string op = operation[kOpKey].ToString();
    const std::string path = operation[kPathKey].ToString();
    const std::string from = operation[kFromKey].ToString();
    if (op == "add") {
        return Add(path, operation[kValueKey].Clone(), data);
    }
    if (op == "remove") {
        return Remove(path, data);
    }
    if (op == "replace") {
        return Replace(path, operation[kValueKey].Clone(), data);
    }
    if (op == "move") {
        return Move(from, path, data);
    }
    if (op == "copy") {
        copiedBytes += Measure(Get(from, data)).bytes;
        return copiedBytes <= kMaxCopiedBytes && Copy(from, path, data);
    }
    return op == "test" && Test(path, operation[kValueKey], data);
}

AttrDic CreatePatchOperation(std::string_view op, const std::string& path, const std::optional<Attr>& value = {}) {
    AttrDic operation{{kOpKey, op}};
    if (!path.empty()) {
        operation.Set(kPathKey, path);
    }
    if (value) {
        operation.Set(kValueKey, value->Clone());
    }
    return operation;
}

void DiffAt(const std::string& path, const Attr& from, const Attr& to, AttrList& patch);

void DiffLists(const std::string& path, const AttrList& from, const AttrList& to, AttrList& patch) {
    const auto at = [&](int index) { return AddPath(path, std::to_string(index)); };
    for (int i = 0; i < std::min(from.Count(), to.Count()); ++i) {
        DiffAt(at(i), from[i], to[i], patch);
    }
    // From the back, so that each index is still right when its turn comes.
    for (int i = from.Count() - 1; i >= to.Count(); --i) {
        patch.Add(CreatePatchOperation("remove", at(i)));
    }
    for (int i = from.Count(); i < to.Count(); ++i) {
        patch.Add(CreatePatchOperation("add", at(i), to[i]));
    }
}

void DiffDictionaries(const std::string& path, const AttrDic& from, const AttrDic& to, AttrList& patch) {
    for (const auto& [key, child] : from) {
        if (to.ContainsKey(key)) {
            DiffAt(AddPath(path, key), child, to[key], patch);
        } else {
            patch.Add(CreatePatchOperation("remove", AddPath(path, key), Attr()));
        }
    }
    for (const auto& [key, child] : to) {
        if (!from.ContainsKey(key)) {
            patch.Add(CreatePatchOperation("add", AddPath(path, key), child));
        }
    }
}

/// A key that holds "/0" has no path: escaped, it reads as a key with "~".
bool IsAddressable(const AttrDic& dic) {
    return std::none_of(dic.begin(), dic.end(),
                        [](const auto& entry) { return Support::ContainsText(entry.first, "/0"); });
}

void DiffAt(const std::string& path, const Attr& from, const Attr& to, AttrList& patch) {
    // The paths below the root's key "" would read as those of its siblings, so it is replaced whole.
    const bool descends = path != "/";
    if (descends && from.IsList() && to.IsList()) {
        DiffLists(path, from.AsList(), to.AsList(), patch);
    } else if (descends && from.IsDic() && to.IsDic() && IsAddressable(from.AsDic()) && IsAddressable(to.AsDic())) {
        DiffDictionaries(path, from.AsDic(), to.AsDic(), patch);
    } else if (from != to) {
        patch.Add(CreatePatchOperation("replace", path, to));
    }
}

} // namespace

bool Patch(const AttrList& patch, const Attr& data) {
    std::size_t copiedBytes = 0;
    return std::ranges::all_of(patch,
                               [&](const Attr& operation) { return Apply(operation.AsDic(), data, copiedBytes); });
}

AttrList Diff(const Attr& from, const Attr& to) {
    AttrList patch;
    DiffAt({}, from, to, patch);
    return patch;
}

Attr Get(std::string_view path, const Attr& data) {
    return Locate(path, data).Find().value_or(Attr());
}

bool Add(std::string_view path, const Attr& value, const Attr& data) {
    const Place place = Locate(path, data);
    return Fits(place, value) && place.Insert(value);
}

bool Remove(std::string_view path, const Attr& data) {
    return Locate(path, data).Remove();
}

bool Replace(std::string_view path, const Attr& value, const Attr& data) {
    const Place place = Locate(path, data);
    return Fits(place, value) && place.Set(value);
}

bool Move(std::string_view from, std::string_view path, const Attr& data) {
    const Place source = Locate(from, data);
    const auto node = source.Find();
    if (!node) {
        return false;
    }
    source.Remove();
    bool moved = false;
    const Support::ScopeExit putBack([&] {
        if (!moved) {
            source.Insert(*node);
        }
    });
    moved = Add(path, *node, data);
    return moved;
}

bool Copy(std::string_view from, std::string_view path, const Attr& data) {
    const auto node = Locate(from, data).Find();
    return node && Add(path, node->Clone(), data);
}

bool Test(std::string_view path, const Attr& value, const Attr& data) {
    return Get(path, data) == value;
}

} // namespace Orvane::Attributes::AttrPatcher
