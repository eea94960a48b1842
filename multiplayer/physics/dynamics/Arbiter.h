#pragma once

#include "multiplayer/physics/dynamics/Contact.h"
#include "multiplayer/physics/dynamics/RigidBody.h"
#include "multiplayer/physics/util/ResourcePool.h"
#include "multiplayer/physics/util/UnorderedPair.h"
#include "support/OrderedMap.h"

#include <array>
#include <mutex>
#include <ranges>
#include <span>

namespace Rigid::Dynamics {

/// Gathers up to four contacts between one pair of bodies. The contact test finds one point a step, so a resting face
/// takes a few steps to fill it. During a detection only the thread that tests the pair may touch its contacts.
class Arbiter {
public:
    static constexpr int MaxContacts = 4;

    void Initialize(RigidBody& body1, RigidBody& body2, ResourcePool<Contact>& contactPool);

    [[nodiscard]] RigidBody* Body1() const { return m_body1; }
    [[nodiscard]] RigidBody* Body2() const { return m_body2; }
    [[nodiscard]] std::span<Contact* const> ContactList() const { return std::span(m_contacts).first(m_count); }

    /// The new contact, or null when the point refreshed or replaced an old one.
    Contact* AddContact(const RVector& point1, const RVector& point2, const RVector& normal, float penetration,
                        const ContactSettings& settings);
    /// Moves the contacts with their bodies and drops those that broke.
    void UpdateContacts();
    /// Drops all contacts.
    void Invalidate();

private:
    [[nodiscard]] Contact* FindCached(const RVector& relativePosition, float maxDistance) const;
    [[nodiscard]] Contact* ChooseReplaced(const RVector& relativePosition, float penetration) const;
    void RemoveContact(int index);

    ResourcePool<Contact>* m_contactPool = nullptr;
    RigidBody* m_body1 = nullptr;
    RigidBody* m_body2 = nullptr;
    std::array<Contact*, MaxContacts> m_contacts{};
    int m_count = 0;
};

using ArbiterKey = UnorderedPair<const RigidBody>;

/// The arbiter of each touching pair, in the order in which the pairs met. Whoever uses it during a multithreaded
/// detection holds its lock.
class ArbiterMap {
public:
    /// Recursive, because listeners are called under it and look at the map in turn.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() const { return std::unique_lock(m_mutex); }

    /// Null when the bodies do not touch. Their order does not matter.
    [[nodiscard]] Arbiter* LookUpArbiter(const RigidBody& body1, const RigidBody& body2) const;
    [[nodiscard]] bool ContainsArbiter(const RigidBody& body1, const RigidBody& body2) const {
        return LookUpArbiter(body1, body2) != nullptr;
    }

    void Add(Arbiter& arbiter) { m_arbiters.Add({arbiter.Body1(), arbiter.Body2()}, &arbiter); }
    void Remove(const Arbiter& arbiter) { m_arbiters.Remove({arbiter.Body1(), arbiter.Body2()}); }
    void Clear() { m_arbiters.Clear(); }

    [[nodiscard]] int Count() const { return static_cast<int>(m_arbiters.size()); }
    [[nodiscard]] auto Arbiters() const { return std::views::values(m_arbiters); }

private:
    Support::OrderedMap<ArbiterKey, Arbiter*, ArbiterKey::Hash> m_arbiters;
    mutable std::recursive_mutex m_mutex;
};

} // namespace Rigid::Dynamics
