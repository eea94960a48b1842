#pragma once

#include "framework/core/attributes/AttrCodec.h"

#include <algorithm>

namespace Orvane::Attributes {

template <class T>
class FamilyParser;

/// Parses one kind of a family. Nested members of the family go through `Parent`.
template <class T>
class IChildParser : public IAttrObjParser<T> {
public:
    [[nodiscard]] virtual std::string Name() const = 0;

    [[nodiscard]] FamilyParser<T>& Parent() const { return *m_parent; }
    void SetParent(FamilyParser<T>& parent) { m_parent = parent; }

private:
    Support::Ref<FamilyParser<T>> m_parent;
};

/// Parses {"type": name, "value": payload} with the child of that name. `T` is a pointer or an optional: the empty
/// value gives none.
template <class T>
class FamilyParser : public IAttrObjParser<T> {
public:
    static constexpr std::string_view AttrKeyType = "type";
    static constexpr std::string_view AttrKeyValue = "value";

    explicit FamilyParser(std::vector<std::shared_ptr<IChildParser<T>>> children) : m_children(std::move(children)) {
        for (const auto& child : m_children) {
            child->SetParent(*this);
        }
    }
    FamilyParser(const FamilyParser&) = delete;
    FamilyParser& operator=(const FamilyParser&) = delete;

    [[nodiscard]] T Parse(const Attr& data) override {
        if (data.IsEmptyValue()) {
            return {};
        }
        const std::string type = data[AttrKeyType].ToString();
        IChildParser<T>* child = GetChild(type);
        if (child == nullptr) {
            throw Support::InvalidOperationException("No parser for type '" + type + "' found.");
        }
        const NestingGuard nesting(m_depth);
        return child->Parse(data[AttrKeyValue]);
    }

    /// The first child of that name, or null.
    [[nodiscard]] IChildParser<T>* GetChild(std::string_view type) const {
        const auto found = std::ranges::find_if(m_children, [&](const auto& child) { return child->Name() == type; });
        return found != m_children.end() ? found->get() : nullptr;
    }

private:
    std::vector<std::shared_ptr<IChildParser<T>>> m_children;
    int m_depth = 0;
};

} // namespace Orvane::Attributes
