/*
 * Keeps returned objects on one stack per key, and beside them a sorted list of the addresses that
 * are waiting. An address is marked by `Push` and unmarked by `Pop`, whatever the key, so an
 * object waiting under an id is refused under its type as well.
 */
#include "framework/core/pooling/ObjectPool.h"

#include <algorithm>
#include <ranges>

namespace Orvane::Pooling {

namespace {

void DisposeTopFirst(const auto& stack) {
    for (const auto& item : std::views::reverse(stack)) {
        if (auto* disposable = dynamic_cast<Support::IDisposable*>(item.root)) {
            disposable->Dispose();
        }
    }
}

} // namespace

void ObjectPool::Clear() {
    // Set before anything is disposed of, so an object returned by a `Dispose` below is refused.
    m_cleared = true;
    m_waiting.clear();
    const auto stacks = std::exchange(m_stacks, {});
    // Stacks kept by type are disposed of first, those kept by id second.
    for (const bool byId : {false, true}) {
        for (const auto& [key, stack] : stacks) {
            if (std::holds_alternative<int>(key) == byId) {
                DisposeTopFirst(stack);
            }
        }
    }
}

std::optional<ObjectPool::Item> ObjectPool::Pop(const Key& key) {
    std::vector<Item>* stack = m_stacks.Find(key);
    if (stack == nullptr || stack->empty()) {
        return std::nullopt;
    }
    Item item = std::move(stack->back());
    stack->pop_back();
    Forget(item.whole.get());
    return item;
}

bool ObjectPool::Push(const Key& key, Item item) {
    const void* whole = item.whole.get();
    const auto place = std::ranges::lower_bound(m_waiting, whole);
    if (m_cleared || (place != m_waiting.end() && *place == whole)) {
        return false;
    }
    // Marked before it is told, because an object may answer by returning itself.
    m_waiting.insert(place, whole);
    try {
        if (auto* recyclable = dynamic_cast<IRecyclable*>(item.root)) {
            recyclable->OnRecycle();
        }
    } catch (...) {
        // Without this an object whose `OnRecycle` threw would count as waiting and could never be
        // returned again.
        Forget(whole);
        throw;
    }
    // `OnRecycle` may itself have cleared the pool, which then must not keep the object.
    if (!m_cleared) {
        m_stacks[key].push_back(std::move(item));
    }
    return true;
}

void ObjectPool::Forget(const void* whole) {
    const auto marks = std::ranges::equal_range(m_waiting, whole);
    m_waiting.erase(marks.begin(), marks.end());
}

} // namespace Orvane::Pooling
