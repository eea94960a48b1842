/*
 * Does arithmetic on whole amounts kept by name. Operations on a whole pool go through its entries
 * with the by-name versions or directly on the map, and raise `Modified` themselves, because the
 * by-name ones stay silent. Sums and products are worked out in 64 bits and then cut to the range
 * of an int, so a huge amount stops at the limit and does not wrap around.
 */
#include "game/economy/ResourcePool.h"

#include "support/Format.h"
#include "support/Text.h"

#include <limits>

namespace M3Core {
namespace {

// For example, 1,500,000,000 doubled is 3,000,000,000, which becomes 2,147,483,647.
int Saturated(std::int64_t amount) {
    return static_cast<int>(
        std::clamp<std::int64_t>(amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Lets the range algorithms compare entries by amount and ignore their names.
constexpr auto kAmount = [](const auto& entry) { return entry.second; };

} // namespace

std::string ResourceType::ToString() const {
    return Support::Format("[ResourceType Id={0}, Name={1} StoreId={2} ShowOnHUD={3}]", Id, Name, StoreId, DefaultHUD);
}

ResourcePool::ResourcePool(std::initializer_list<Pair> amounts) {
    for (const auto& [name, amount] : amounts) {
        Set(name, amount);
    }
}

// Only names that fall short get an entry. A base of 30 coins against a need of 100 coins gives
// 70, and a name that the base lacks counts as 0 there.
ResourcePool ResourcePool::Missing(const ResourcePool& baseResources, const ResourcePool& resources) {
    ResourcePool missing;
    for (const auto& [name, amount] : resources) {
        if (amount > baseResources[name]) {
            missing.Add(name, std::int64_t{amount} - baseResources[name]);
        }
    }
    return missing;
}

int ResourcePool::operator[](std::string_view name) const {
    const int* amount = m_data.Find(name);
    return amount != nullptr ? *amount : 0;
}

void ResourcePool::Set(std::string_view name, int amount) {
    if (amount < 0) {
        throw ResourceException("Value can't be negative");
    }
    // An absent name gets its entry even for an amount of 0, but that raises nothing, since its
    // value does not change.
    if (std::exchange(m_data[name], amount) != amount) {
        Modified.Raise();
    }
}

void ResourcePool::Clear() {
    if (!IsEmpty()) {
        m_data.Clear();
        Modified.Raise();
    }
}

int ResourcePool::Count() const {
    return static_cast<int>(m_data.size() - std::ranges::count(m_data, 0, kAmount));
}

// Of equal amounts the first in the map's order wins. A pool without entries gives an empty name
// and 0.
ResourcePool::Pair ResourcePool::MaxPair() const {
    return m_data.empty() ? Pair() : Pair(*std::ranges::max_element(m_data, {}, kAmount));
}

ResourcePool::Pair ResourcePool::MinPair() const {
    return m_data.empty() ? Pair() : Pair(*std::ranges::min_element(m_data, {}, kAmount));
}

// The smallest entry decides: amounts of 5 and 8 can give up 5 each but not 6. Without entries
// there is nothing to fall short, so any amount will do.
bool ResourcePool::CanSubstract(int amount) const {
    return m_data.empty() || MinPair().second >= amount;
}

std::string ResourcePool::ToString() const {
    std::vector<std::string> pairs;
    for (const auto& [name, amount] : m_data) {
        pairs.push_back(Support::Format("{0}={1}", name, amount));
    }
    return "[ResourcePool" + std::string(pairs.empty() ? "" : ": ") + Support::Join(pairs, ", ") + "]";
}

void ResourcePool::Add(std::string_view name, std::int64_t amount) {
    int& own = m_data[name];
    // The floor makes 5 plus -8 end at 0.
    own = std::max(Saturated(own + amount), 0);
}

void ResourcePool::Multiply(std::string_view name, int factor) {
    // An absent name stays absent, as its 0 would remain 0. No floor applies here, because
    // `Substract` needs negative products.
    if (int* own = m_data.Find(name)) {
        *own = Saturated(std::int64_t{*own} * factor);
    }
}

void ResourcePool::Add(const ResourcePool& other) {
    if (!other.IsEmpty()) {
        for (const auto& [name, amount] : other) {
            Add(name, amount);
        }
        Modified.Raise();
    }
}

void ResourcePool::Substract(const ResourcePool& other) {
    ResourcePool negated = other;
    // The copy brought the listeners along; they would otherwise hear of the negation, which is
    // not a change to this pool.
    negated.Modified.Clear();
    negated.Multiply(-1);
    Add(negated);
}

void ResourcePool::Multiply(const ResourcePool& other) {
    if (!other.IsUnit()) {
        for (const auto& [name, factor] : other) {
            Multiply(name, factor);
        }
        Modified.Raise();
    }
}

void ResourcePool::Divide(const ResourcePool& other) {
    // All divisors are checked before the first division, so that a throw leaves the pool whole. A
    // 0 under a name that this pool lacks does no harm, as nothing is divided by it.
    if (std::ranges::any_of(other,
                            [this](const auto& entry) { return entry.second == 0 && ContainsKey(entry.first); })) {
        throw Support::DivideByZeroException("A pool of resources cannot be divided by 0.");
    }
    if (!other.IsUnit()) {
        for (const auto& [name, divisor] : other) {
            if (int* own = m_data.Find(name)) {
                *own = Saturated(std::int64_t{*own} / divisor);
            }
        }
        Modified.Raise();
    }
}

bool ResourcePool::AllAre(int amount) const {
    return std::ranges::all_of(m_data, [amount](const auto& entry) { return entry.second == amount; });
}

ResourcePool ResourcePool::Filled(int amount) const {
    ResourcePool filled;
    for (const auto& [name, own] : m_data) {
        // Writes to the map directly, because `Set` would refuse the negative numbers that
        // `Multiply(-1)` passes.
        filled.m_data.Add(name, amount);
    }
    return filled;
}

void ResourcePool::Choose(const ResourcePool& other, Choice choose) {
    bool changed = false;
    for (const auto& [name, amount] : other) {
        // An absent name counts as 0. `Min` against 5 therefore picks 0 and adds no entry, while
        // `Max` picks 5 and adds one.
        if (const int chosen = choose((*this)[name], amount); chosen != (*this)[name]) {
            Set(name, chosen);
            changed = true;
        }
    }
    if (changed) {
        Modified.Raise();
    }
}

void ResourcePool::Choose(int other, Choice choose) {
    bool changed = false;
    for (auto& [name, amount] : m_data) {
        const int chosen = choose(amount, other);
        // `|=` always evaluates its right side, so the amounts after the first change are still
        // written.
        changed |= std::exchange(amount, chosen) != chosen;
    }
    if (changed) {
        Modified.Raise();
    }
}

} // namespace M3Core
