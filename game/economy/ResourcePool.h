/*
 * Declares a pool of named amounts with arithmetic between two pools or between a pool and a
 * number. A number is first spread by `Filled` over the names that the pool already has, or handed
 * to the `Choose` that walks the pool's own entries, so it never adds a name. `Assign`, `Min` and
 * `Max` share the two `Choose` loops and differ only in the function they pass. The binary
 * operators work on a copy of the left side through the same methods.
 */
#pragma once

#include "support/Event.h"
#include "support/Exceptions.h"
#include "support/OrderedMap.h"

#include <string>

namespace M3Core {

// Thrown by `Set`; the inherited constructors let it take a message.
struct ResourceException : Support::Exception {
    using Exception::Exception;
};

/// Describes a resource.
struct ResourceType {
    std::string Id, Name, StoreId;
    // Appears in the text of `ToString` as "ShowOnHUD".
    bool DefaultHUD = false;

    [[nodiscard]] std::string ToString() const;
};

/// Amounts by name, such as a reward. Sums and differences stop at 0. A copy starts with the same listeners.
/// An operation with a number applies to every entry that exists.
class ResourcePool {
public:
    static constexpr char kCoinsResource[] = "Coins";
    static constexpr char kLivesResource[] = "Lives";
    // `IsResource` is false for this name and the three below, though a pool takes them like any
    // other.
    static constexpr char kHammerBoosterResource[] = "Hammer";
    static constexpr char kDoubleTargetedResource[] = "DoubleTargeted";
    static constexpr char kSwapMulticolorResource[] = "SwapMulticolor";
    static constexpr char kSwapLinearRadiusResource[] = "SwapLinearRadius";

    using Pair = std::pair<std::string, int>;

    ResourcePool() = default;
    ResourcePool(std::initializer_list<Pair> amounts);

    // Setting the amount already held, adding zeros, and multiplying or dividing by ones do not
    // raise it.
    Support::Event<> Modified;

    [[nodiscard]] static bool IsResource(std::string_view name) {
        return name == kCoinsResource || name == kLivesResource;
    }
    /// What `baseResources` lacks in order to cover `resources`.
    [[nodiscard]] static ResourcePool Missing(const ResourcePool& baseResources, const ResourcePool& resources);

    // Entries of 0 are visited too, and amounts can only be read this way; changes go through the
    // methods.
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }
    // True for an entry of 0 as well, which `Count` leaves out.
    [[nodiscard]] bool ContainsKey(std::string_view name) const { return m_data.Contains(name); }
    /// 0 when absent.
    [[nodiscard]] int operator[](std::string_view name) const;
    /// Throws `ResourceException` for a negative amount.
    void Set(std::string_view name, int amount);
    void Clear();

    // Tells whether there is nothing of value, not whether there are no entries: a pool with 0
    // coins is empty too.
    [[nodiscard]] bool IsEmpty() const { return AllAre(0); }
    // Also true without entries, which makes multiplying or dividing by such a pool do nothing.
    [[nodiscard]] bool IsUnit() const { return AllAre(1); }
    /// Of the entries that are not 0.
    [[nodiscard]] int Count() const;
    [[nodiscard]] Pair MaxPair() const;
    [[nodiscard]] Pair MinPair() const;
    // Each name must be covered by itself: 50 coins cover 30 coins, but not 30 coins and 1 hammer.
    [[nodiscard]] bool CanSubstract(const ResourcePool& other) const { return Missing(*this, other).IsEmpty(); }
    [[nodiscard]] bool CanSubstract(int amount) const;
    [[nodiscard]] std::string ToString() const;

    // These three do not raise `Modified`.
    void Add(std::string_view name, std::int64_t amount);
    // The 64-bit amount lets even the lowest int be negated without overflow.
    void Substract(std::string_view name, std::int64_t amount) { Add(name, -amount); }
    void Multiply(std::string_view name, int factor);

    void Add(const ResourcePool& other);
    void Add(int amount) { Add(Filled(amount)); }
    void Substract(const ResourcePool& other);
    void Substract(int amount) { Substract(Filled(amount)); }
    void Multiply(const ResourcePool& other);
    void Multiply(int factor) { Multiply(Filled(factor)); }
    /// Rounds towards zero. A divisor of 0 throws, with nothing changed.
    void Divide(const ResourcePool& other);
    void Divide(int divisor) { Divide(Filled(divisor)); }
    // Not a replacement of the whole pool: names that `other` lacks keep their amounts.
    void Assign(const ResourcePool& other) { Choose(other, Other); }
    void Assign(int amount) { Choose(amount, Other); }
    void Min(const ResourcePool& other) { Choose(other, Smaller); }
    void Min(int amount) { Choose(amount, Smaller); }
    void Max(const ResourcePool& other) { Choose(other, Larger); }
    void Max(int amount) { Choose(amount, Larger); }

    // `left` is taken by value, so the operand itself keeps its amounts. The methods return
    // nothing, hence the comma: the change runs first, and then `left` is the result.
    friend ResourcePool operator+(ResourcePool left, const auto& right) { return left.Add(right), left; }
    friend ResourcePool operator-(ResourcePool left, const auto& right) { return left.Substract(right), left; }
    friend ResourcePool operator*(ResourcePool left, const auto& right) { return left.Multiply(right), left; }
    friend ResourcePool operator/(ResourcePool left, const auto& right) { return left.Divide(right), left; }
    [[nodiscard]] static ResourcePool Min(ResourcePool left, const auto& right) { return left.Min(right), left; }
    [[nodiscard]] static ResourcePool Max(ResourcePool left, const auto& right) { return left.Max(right), left; }

private:
    using Choice = int (*)(int own, int other);

    // Ignores the pool's own amount, which turns `Choose` into an assignment.
    static int Other(int, int other) { return other; }
    static int Smaller(int own, int other) { return std::min(own, other); }
    static int Larger(int own, int other) { return std::max(own, other); }

    [[nodiscard]] bool AllAre(int amount) const;
    [[nodiscard]] ResourcePool Filled(int amount) const;
    void Choose(const ResourcePool& other, Choice choose);
    void Choose(int other, Choice choose);

    Support::OrderedMap<std::string, int> m_data;
};

} // namespace M3Core
