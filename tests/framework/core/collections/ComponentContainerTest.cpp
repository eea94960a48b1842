/*
 * Tests a container that queues additions and removals until ApplyChanges, telling a delegate
 * about each change, and a configuration that hands annotated members to observers. The container
 * tests count disposals and compare pointers to follow each component from its creation to its
 * disposal or its return to a pool. The last test uses numbered observers to show which one
 * handled which member, and in what order.
 */
#include "framework/core/collections/ComponentContainer.h"

#include "framework/core/collections/MemberAttributeConfiguration.h"
#include "tests/fixtures/host/HostTest.h"

#include <gmock/gmock.h>

namespace Orvane::Utils {
namespace {

using testing::ElementsAre;

// Counts the calls to Dispose, so a test can tell a component disposed once from one disposed
// twice or not at all.
struct Behaviour : Support::IDisposable {
    void Dispose() override { ++disposals; }
    int disposals = 0;
};
struct Mover : Behaviour {};
struct Runner : Mover {};
struct Painter : Behaviour {};

using Container = ComponentContainer<Behaviour>;

struct Owner : IComponentContainerDelegate<Behaviour> {
    MOCK_METHOD(void, OnAdded, (const Container::Pointer&));
    MOCK_METHOD(void, OnRemoved, (const Container::Pointer&));
};

TEST(ComponentContainerTest, ChangesWaitUntilTheyAreApplied) {
    // A strict mock fails on any call that is not expected, so a notice sent before ApplyChanges,
    // or for the cancelled component, would break the test.
    testing::StrictMock<Owner> owner;
    Container container(&owner);
    const Container::Pointer kept = container.Add<Mover>(), cancelled = container.Add<Mover>();
    // Removing a component that is still waiting to be added cancels it: it is disposed at once
    // and never reported, and a second removal finds nothing.
    EXPECT_TRUE(container.Remove(cancelled.get()));
    EXPECT_FALSE(container.Remove(cancelled.get()));
    EXPECT_EQ(cancelled->disposals, 1);
    EXPECT_EQ(container.Count(), 0);

    EXPECT_CALL(owner, OnAdded(kept));
    container.ApplyChanges();
    EXPECT_EQ(container.ToString(), "[ComponentContainer<Behaviour>:1]");

    // A component already in the container stays there until the changes are applied. Asking twice
    // must still lead to one OnRemoved and one disposal, with the disposal after the notice.
    container.Remove(kept.get());
    container.Remove(kept.get());
    EXPECT_TRUE(container.Contains(kept.get()));
    EXPECT_CALL(owner, OnRemoved(kept)).WillOnce([&] { EXPECT_EQ(kept->disposals, 0); });
    container.ApplyChanges();
    EXPECT_EQ(kept->disposals, 1);
}

TEST(ComponentContainerTest, TheDelegateMayReplaceAComponentAsItArrives) {
    testing::StrictMock<Owner> owner;
    Container container(&owner);
    const Container::Pointer first = container.Add<Mover>();
    Container::Pointer second;
    const testing::InSequence inOrder;
    // The handler changes the container while ApplyChanges is running. That same call must also
    // carry out the new removal and addition, in this order, so the loop inside cannot work from a
    // fixed list of changes.
    EXPECT_CALL(owner, OnAdded(first)).WillOnce([&] {
        container.Remove(first.get());
        second = container.Add<Painter>();
    });
    EXPECT_CALL(owner, OnRemoved(first));
    // The argument is left open because second is still null at this point; it is set only when
    // the first handler runs.
    EXPECT_CALL(owner, OnAdded);
    container.ApplyChanges();
    EXPECT_EQ(first->disposals, 1);
    EXPECT_EQ(std::vector(container.begin(), container.end()), std::vector{second});
}

TEST(ComponentContainerTest, GetGoesByTheTypeAddedUnderAndGetAllByTheRealOne) {
    Container container;
    // The object is really a Runner but is added under Behaviour. Get<Mover> therefore passes over
    // it and finds the later runner, while GetAll looks at the real type and returns both.
    const auto disguised = container.Add<Behaviour>([] { return std::make_shared<Runner>(); });
    const auto runner = container.Add<Runner>();
    EXPECT_EQ(container.Add<Painter>(nullptr), nullptr);
    container.ApplyChanges();
    EXPECT_EQ(container.Get<Mover>(), runner);
    EXPECT_EQ(container.Get<Painter>(), nullptr);

    // The five null entries show that GetAll replaces the contents of the vector instead of
    // appending to them.
    std::vector<std::shared_ptr<Mover>> movers(5);
    container.GetAll(movers);
    EXPECT_THAT(movers, ElementsAre(disguised, runner));

    // This third Mover is still waiting when RemoveAll runs; two are removed and one component is
    // left after the changes are applied.
    container.Add<Mover>();
    EXPECT_EQ(container.RemoveAll<Mover>(), 2);
    container.ApplyChanges();
    EXPECT_EQ(container.Count(), 1);
}

TEST(ComponentContainerTest, EqualityIgnoresTheOrder) {
    const Container::Pointer x = std::make_shared<Mover>(), y = std::make_shared<Mover>();
    Container forwards, backwards;
    for (const auto& [container, component] :
         {std::pair{&forwards, x}, {&forwards, y}, {&backwards, y}, {&backwards, x}}) {
        container->Add<Behaviour>([&] { return component; });
    }
    forwards.ApplyChanges();
    // Waiting components do not take part in the comparison, so the containers differ until both
    // have applied their changes.
    EXPECT_FALSE(forwards == backwards);
    backwards.ApplyChanges();
    EXPECT_TRUE(forwards == backwards);
}

TEST(ComponentContainerTest, HeldAndPendingComponentsGoBackToThePool) {
    Pooling::ObjectPool pool;
    Container container(&pool, nullptr);
    const auto held = container.Add<Mover>();
    container.ApplyChanges();
    // At disposal one component is held with its removal still waiting, and the other has not been
    // added yet. Both must return to the pool undisposed, and the second Dispose must change
    // nothing.
    container.Remove(held.get());
    const auto pending = container.Add<Painter>();
    container.Dispose();
    container.Dispose();

    Container next(&pool, nullptr);
    next.ApplyChanges();
    EXPECT_EQ(next.Count(), 0);
    // The same pointers coming back show that the new container reuses pooled objects instead of
    // creating its own.
    EXPECT_EQ(next.Add<Mover>(), held);
    EXPECT_EQ(next.Add<Painter>(), pending);
    EXPECT_EQ(held->disposals, 0);
}

TEST(ComponentContainerTest, ACommonSlotFollowsTheFirstComponentOfItsType) {
    const Testing::HostSession host;
    // The common type is registered on the class and not on one container, and it is done before
    // the container is created.
    Container::AddCommonType(2, ComponentType::Of<Mover>());
    Container container;
    container.Add<Painter>();
    const auto runner = container.Add<Runner>();
    container.ApplyChanges();
    // The slot registered for Mover is filled by the runner, which derives from it. Clear empties
    // the slot and disposes the component without a call to ApplyChanges.
    EXPECT_EQ(container.Get<Runner>(2), runner);
    EXPECT_EQ(container.Get<Behaviour>(), runner);

    container.Clear();
    EXPECT_EQ(container.Get<Runner>(2), nullptr);
    EXPECT_EQ(runner->disposals, 1);
}

/// Gives each member the next number of its annotation's sequence.
struct Numberer : BaseMemberAttributeObserver<int, char> {
    explicit Numberer(int first) : next(first) {}
    int ApplyType(const int&, const char&) override { return next++; }
    // The copy starts at the current number and then counts on its own, so the observer it was
    // cloned from does not advance.
    std::shared_ptr<IMemberAttributeObserver> Clone() const override { return std::make_shared<Numberer>(next); }

    int next;
};

TEST(MemberAttributeConfigurationTest, EachAnnotationKeepsACloneOfTheFirstObserverThatFits) {
    struct Settings {
        void Annotate(AnnotatedMembers<char>& members) {
            members.Field(field, 'a');
            members.Field(other, 'b');
            members.Property([this] { return property; }, [this](int value) { property = value; }, 'a');
            members.Field(ratio, ratioAnnotation);
        }
        int field = 0, other = 0, property = 0;
        float ratio = 0;
        char ratioAnnotation = 'c';
    } settings;
    MemberAttributeConfiguration<char> configuration({std::make_shared<Numberer>(10)});
    configuration.AddObserver(std::make_shared<Numberer>(50));

    using Refusal = Support::InvalidOperationException;
    EXPECT_THAT([&] { configuration.Apply(settings); },
                testing::ThrowsMessage<Refusal>("Could not find any way to manage object of type 'float'."));
    // Properties are handled before fields, so under 'a' the property gets 10 and the field 11.
    // Annotation 'b' has its own clone and starts at 10 again. The observer starting at 50 is not
    // used because the first one already fits, and the values set before the exception remain.
    EXPECT_THAT((std::array{settings.property, settings.field, settings.other}), ElementsAre(10, 11, 10));

    // Annotation 'a' already has its clone, which is now reused for a float member without a new
    // search, so the refusal comes from the observer itself and the message differs.
    settings.ratioAnnotation = 'a';
    EXPECT_THAT([&] { configuration.Apply(settings); },
                testing::ThrowsMessage<Refusal>("Argument needs to be of type int"));
    configuration.Dispose();
}

} // namespace
} // namespace Orvane::Utils
