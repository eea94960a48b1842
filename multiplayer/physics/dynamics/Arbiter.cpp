/*
 * Keeps a small set of contacts per pair of bodies up to date, taking contacts from a shared pool
 * and giving them back when they are dropped. New points refresh a nearby contact, fill a free
 * slot or, once the set is full, take over an existing one. Initialize has to come first, as the
 * other steps rely on the bodies and the pool it stores.
 */
#include "multiplayer/physics/dynamics/Arbiter.h"

#include <algorithm>

namespace Rigid::Dynamics {

void Arbiter::Initialize(RigidBody& body1, RigidBody& body2, ResourcePool<Contact>& contactPool) {
    m_body1 = &body1;
    m_body2 = &body2;
    m_contactPool = &contactPool;
}

Contact* Arbiter::AddContact(const RVector& point1, const RVector& point2, const RVector& normal, float penetration,
                             const ContactSettings& settings) {
    const RVector relativePosition = point1 - m_body1->Position();
    // A full set never yields null here, so the count cannot grow past the array. Otherwise null
    // means that no contact is near enough and a slot is free.
    Contact* contact = m_count == MaxContacts ? ChooseReplaced(relativePosition, penetration)
                                              : FindCached(relativePosition, settings.BreakThreshold);
    const bool isNew = contact == nullptr;
    if (isNew) {
        contact = m_contacts[m_count++] = &m_contactPool->GetNew();
    }
    contact->Initialize(*m_body1, *m_body2, point1, point2, normal, penetration, isNew, settings);
    return isNew ? contact : nullptr;
}

Contact* Arbiter::FindCached(const RVector& relativePosition, float maxDistance) const {
    Contact* nearest = nullptr;
    // Squared lengths are compared to avoid roots. Starting at the limit means that a contact
    // exactly at that distance does not match.
    float shortest = maxDistance * maxDistance;
    for (Contact* contact : ContactList()) {
        if (const float distance = (contact->RelativePos1() - relativePosition).LengthSquared(); distance < shortest) {
            shortest = distance;
            nearest = contact;
        }
    }
    return nearest;
}

/// Spares the deepest contact, and otherwise gives up the one whose loss leaves the largest area of support.
Contact* Arbiter::ChooseReplaced(const RVector& relativePosition, float penetration) const {
    // The length of the cross product of a quadrilateral's diagonals is twice its area. Leaving it
    // doubled and squared does not change which is largest.
    const auto area = [&](int a, int b, int c) {
        const RVector diagonal1 = relativePosition - m_contacts[a]->RelativePos1();
        const RVector diagonal2 = m_contacts[c]->RelativePos1() - m_contacts[b]->RelativePos1();
        return (diagonal1 % diagonal2).LengthSquared();
    };
    // Entry i is the area without contact i. All four slots must be filled, as each is read.
    std::array areaWithout{area(1, 2, 3), area(0, 2, 3), area(0, 1, 3), area(0, 1, 2)};
    if (const auto deepest = std::ranges::max_element(m_contacts, {}, &Contact::Penetration);
        (*deepest)->Penetration() > penetration) {
        // An area of zero takes the deepest contact out of the running as long as another area is
        // above zero.
        areaWithout[deepest - m_contacts.begin()] = 0;
    }
    return m_contacts[std::ranges::max_element(areaWithout) - areaWithout.begin()];
}

void Arbiter::UpdateContacts() {
    // Runs backwards, because a removal moves the later contacts down by one and those have been
    // visited already.
    for (int index = m_count - 1; index >= 0; --index) {
        m_contacts[index]->UpdatePosition();
        if (m_contacts[index]->IsBroken()) {
            RemoveContact(index);
        }
    }
}

void Arbiter::Invalidate() {
    while (m_count > 0) {
        RemoveContact(m_count - 1);
    }
}

void Arbiter::RemoveContact(int index) {
    // Given back before the shift, which may overwrite this pointer.
    m_contactPool->GiveBack(*m_contacts[index]);
    std::shift_left(m_contacts.begin() + index, m_contacts.begin() + m_count, 1);
    --m_count;
}

Arbiter* ArbiterMap::LookUpArbiter(const RigidBody& body1, const RigidBody& body2) const {
    // The map stores pointers, so the result points to a pointer and is null when the pair has no
    // entry.
    Arbiter* const* found = m_arbiters.Find({&body1, &body2});
    return found != nullptr ? *found : nullptr;
}

} // namespace Rigid::Dynamics
