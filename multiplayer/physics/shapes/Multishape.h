#pragma once

#include "multiplayer/physics/shapes/Shape.h"

#include <memory>
#include <mutex>

namespace Rigid::Collision::Shapes {

/// A shape made of convex pieces, which it presents one at a time. Threads share the shape, so each query selects its
/// pieces on a working clone.
class Multishape : public Shape {
public:
    struct CloneReturner {
        const Multishape* owner;
        void operator()(Multishape* clone) const { owner->ReturnWorkingClone(clone); }
    };
    /// Goes back to its shape when it dies.
    using WorkingClone = std::unique_ptr<Multishape, CloneReturner>;

    [[nodiscard]] WorkingClone RequestWorkingClone() const;
    [[nodiscard]] bool IsClone() const { return m_isClone; }

    /// Selects the pieces near a box in shape space, and tells how many there are.
    virtual int Prepare(const RBBox& box) = 0;
    /// Selects the pieces near the segment from rayOrigin to rayOrigin + rayDelta.
    virtual int Prepare(const RVector& rayOrigin, const RVector& rayDelta) = 0;
    /// Makes the support function answer for one of the selected pieces.
    virtual void SetCurrentShape(int index) = 0;

    [[nodiscard]] const Multishape* AsMultishape() const final { return this; }
    void UpdateShape() override;

protected:
    [[nodiscard]] virtual std::unique_ptr<Multishape> CreateWorkingClone() const = 0;
    /// Brings a clone up to date with the settings that can change without UpdateShape.
    virtual void RefreshWorkingClone(Multishape& clone) const = 0;

private:
    [[nodiscard]] MassProperties CalculateMassInertia() const override { return SolidBox(BoundingBox().Size()); }
    void ReturnWorkingClone(Multishape* clone) const;

    bool m_isClone = false;
    mutable std::mutex m_mutex;
    mutable std::vector<std::unique_ptr<Multishape>> m_workingCloneStack;
};

} // namespace Rigid::Collision::Shapes
