#include "support/Object.h"

#include "support/Exceptions.h"

#include <deque>
#include <mutex>
#include <vector>

namespace Support {
namespace {

/// The generation counters that watches point at. A cell is reused but never freed, so a stale watch can always read
/// it.
struct Cells {
    std::mutex mutex;
    std::deque<std::uint64_t> all;
    std::vector<std::uint64_t*> unused;
};

Cells& TheCells() {
    // Never destroyed: objects with static storage may die after it.
    static auto* cells = new Cells;
    return *cells;
}

} // namespace

Object::~Object() {
    if (m_life.IsAlive()) {
        Expire();
    }
}

// Pins are taken around every handler call and routine step. Locking the own weak pointer in place saves the two
// counter updates of copying it, and only an object that fails once takes the copying path from then on.
std::shared_ptr<const Object> Object::Pin() const {
    if (!m_mayBeUnpinnable) {
        try {
            return shared_from_this();
        } catch (const std::bad_weak_ptr&) {
            m_mayBeUnpinnable = true;
        }
    }
    return weak_from_this().lock();
}

void Object::BeginLife() const {
    Cells& cells = TheCells();
    const std::lock_guard lock(cells.mutex);
    if (cells.unused.empty()) {
        cells.unused.push_back(&cells.all.emplace_back(0));
    }
    m_life.m_cell = cells.unused.back();
    m_life.m_generation = *m_life.m_cell;
    cells.unused.pop_back();
}

void Object::Expire() {
    if (!Watch().IsAlive()) {
        return;
    }
    Cells& cells = TheCells();
    const std::lock_guard lock(cells.mutex);
    ++*m_life.m_cell;
    cells.unused.push_back(m_life.m_cell);
}

void ThrowStaleReference() {
    throw NullReferenceException("The referenced object is missing or has been destroyed.");
}

} // namespace Support
