#pragma once

#include "engine/board/Forward.h"
#include "host/assets/Stored.h"

#include <algorithm>
#include <concepts>
#include <limits>
#include <string_view>
#include <vector>

namespace Host {
class FieldCopier;
class FieldReader;
class SceneObject;
template <class T>
struct FieldTraits;
} // namespace Host

// Data is read-only in play. Its setters serve code that builds content, such as tests: make an asset with
// `std::make_shared`, and hand it to others by plain pointer; they keep it alive.
namespace Vesk::Data {

/// An object template, to be passed to `ITransform::AddChild`.
using TemplateRef = Host::Ref<Host::SceneObject>;

template <class T>
using AssetList = std::vector<Host::AssetPtr<T>>;

/// Shares the ownership of a shared asset, and merely points at any other.
template <class T>
[[nodiscard]] Host::AssetPtr<T> Retain(const T* asset) {
    return asset != nullptr ? Host::AssetPtr<T>(asset->Pin(), asset) : nullptr;
}

template <class T>
[[nodiscard]] bool Holds(const AssetList<T>& list, const T* asset) {
    return std::ranges::any_of(list, [&](const auto& entry) { return entry.get() == asset; });
}

/// Null for an index out of range.
[[nodiscard]] const Host::SceneObject* TemplateAt(const std::vector<TemplateRef>& templates, int index);
/// The first stands in for an index out of range. Null when there are none.
[[nodiscard]] const Host::SceneObject* TemplateAtOrFirst(const std::vector<TemplateRef>& templates, int index);

/// Whatever is drawn by weight.
template <class T>
concept IWeightable = requires(const T& item) {
    { item.Weight() } -> std::same_as<int>;
};

/// A data asset that is made of others of its sort.
template <class Element>
class IComposed {
public:
    [[nodiscard]] virtual const AssetList<Element>& Elements() const = 0;
    virtual void SetElements(AssetList<Element> elements) = 0;
    /// The stored key of the elements.
    [[nodiscard]] virtual std::string_view FieldName() const = 0;

protected:
    ~IComposed() = default;
};

/// A stored list with a name of its own. Content writes it as a plain array.
template <class T>
class ListHolder {
public:
    using HeldList = std::vector<T>;

    ListHolder() = default;
    ListHolder(HeldList list) : m_list(std::move(list)) {}
    ListHolder(std::initializer_list<T> list) : m_list(list) {}

    [[nodiscard]] const HeldList& List() const { return m_list; }
    [[nodiscard]] HeldList& List() { return m_list; }
    void SetList(HeldList list) { m_list = std::move(list); }

    [[nodiscard]] auto begin() const { return m_list.begin(); }
    [[nodiscard]] auto end() const { return m_list.end(); }
    [[nodiscard]] std::size_t size() const { return m_list.size(); }
    [[nodiscard]] bool empty() const { return m_list.empty(); }
    [[nodiscard]] const T& operator[](std::size_t index) const { return m_list[index]; }

private:
    HeldList m_list;
};

/// The base of the kinds of pieces, blockers and modifiers.
class Entity : public Host::Asset {
public:
    /// Orders layers, heaviest on top, and ranks kinds wherever they compete.
    [[nodiscard]] int Weight() const { return m_weight; }
    void SetWeight(int value) { m_weight = value; }

    void Describe(Host::Fields& fields) override;

private:
    int m_weight = std::numeric_limits<int>::min();
};

} // namespace Vesk::Data

template <class Holder>
    requires requires { typename Holder::HeldList; }
struct Host::FieldTraits<Holder> {
    using Inner = FieldTraits<typename Holder::HeldList>;

    static void Read(Holder& holder, const Json& json, FieldReader& reader) {
        Inner::Read(holder.List(), json, reader);
    }
    static auto Write(const Holder& holder) { return Inner::Write(holder.List()); }
    static void Copy(Holder& to, const Holder& from, FieldCopier& copier) {
        Inner::Copy(to.List(), from.List(), copier);
    }
};
