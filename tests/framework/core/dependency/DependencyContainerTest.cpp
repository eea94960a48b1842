/*
 * Describes the container's behaviour from binding to disposal. Bindings store recipes, and
 * resolving a key runs them: the factory creates, decorators wrap, then the set-up and the
 * listeners follow once the outermost resolution is ready. Instances are kept and handed out
 * again. Most tests let factories, callbacks and the services themselves write into one log and
 * compare it as a whole, so an additional, missing or misplaced step fails. The last tests watch
 * the same steps through a graph builder and check the graph's own nodes.
 */
#include "framework/core/dependency/DependencyContainer.h"

#include "framework/core/dependency/DependencyGraph.h"
#include "framework/core/dependency/InitializableManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Dependency {
namespace Sample {

using Log = std::vector<std::string>;

// Object is a virtual base so that a class with several interfaces, such as Service, contains it
// once and converts to it without ambiguity.
struct INamed : virtual Support::Object {
    virtual std::string Name() const = 0;
};

struct IOther : virtual Support::Object {};

struct Service : INamed, IInitializable, Support::IDisposable {
    // Without a log the service stays silent, which lets it also be built from no arguments by
    // ToSingle.
    explicit Service(std::string name = "plain", Log* log = nullptr) : name(std::move(name)), log(log) {}
    ~Service() override { Note("destroy"); }

    std::string Name() const override { return name; }
    void Initialize(IResolutionContainer&) override { Note("initialize"); }
    void Dispose() override { Note("dispose"); }
    void Note(const std::string& what) const {
        if (log != nullptr) {
            log->push_back(what + " " + name);
        }
    }

    std::string name;
    Log* log;
};

// Its name spells out the nesting: mark 2 around a, then mark 1 around that, reads "1(2(a))".
struct Wrapper : INamed {
    Wrapper(std::shared_ptr<INamed> inner, int mark) : inner(std::move(inner)), mark(mark) {}
    std::string Name() const override { return std::to_string(mark) + "(" + inner->Name() + ")"; }

    std::shared_ptr<INamed> inner;
    int mark;
};

} // namespace Sample

namespace {

using namespace Sample;
using Support::IDisposable;
using testing::ElementsAre;
using testing::IsEmpty;

class ContainerTest : public testing::Test {
protected:
    // Returns a factory and creates nothing yet; "create" is logged when the container calls it.
    // The name is captured by value because the factory outlives this call.
    auto Make(std::string name) {
        return [this, name] {
            log.push_back("create " + name);
            return std::make_shared<Service>(name, &log);
        };
    }

    auto Note(std::string what) {
        return [this, what](IResolutionContainer&, INamed& named) { log.push_back(what + " " + named.Name()); };
    }

    static auto Wrap(int mark) {
        return [mark](IResolutionContainer&, std::shared_ptr<INamed> inner) {
            return std::make_shared<Wrapper>(inner, mark);
        };
    }

    // Walks the full list, so calling it creates each instance that is still outstanding.
    template <class T = INamed>
    Log Names(BindingTag tag = {}) {
        Log names;
        for (const auto& named : container.ResolveList<T>(tag)) {
            names.push_back(named->Name());
        }
        return names;
    }

    // Services write "destroy" here when the container lets go of them, so the log must be
    // declared before the container.
    Log log;
    DependencyContainer container;
};

TEST_F(ContainerTest, TheBestPriorityWinsAndTheRestIsNeverCreated) {
    container.BindDefault<INamed>().ToMethod(Make("fallback"));
    container.Bind<INamed>().ToMethod(Make("first"));
    // Despite its name, Rebind leaves the earlier binding in place: both appear in the list, the
    // older one first. The default drops out as soon as a better priority exists.
    container.Rebind<INamed>().ToMethod(Make("second"));
    EXPECT_THAT(log, IsEmpty());

    EXPECT_EQ(container.Resolve<INamed>()->Name(), "first");
    EXPECT_EQ(container.Resolve<INamed>(), container.Resolve<INamed>());
    EXPECT_THAT(Names(), ElementsAre("first", "second"));
    // One creation each, although the key was resolved several times.
    EXPECT_THAT(log, ElementsAre("create first", "create second"));
}

TEST_F(ContainerTest, TagsAndFallbacks) {
    container.Bind<int>("").ToInstance(1);
    container.Bind<std::string>("name").ToInstance("text");
    // A lookup whose target has no binding is no error; it resolves to null.
    container.Bind<INamed>().ToLookup<Service>("unbound");

    EXPECT_EQ(container.Resolve<int>(""), 1);
    // There is no int without a tag, so the caller's fallback is returned.
    EXPECT_EQ(container.Resolve<int>({}, 7), 7);
    EXPECT_EQ(container.Resolve<std::string>("name"), "text");
    EXPECT_TRUE(container.HasBinding<int>(""));
    EXPECT_FALSE(container.HasBinding<int>());
    EXPECT_EQ(container.Resolve<INamed>({}, std::make_shared<Service>()), nullptr) << "a bound null beats the fallback";
}

TEST_F(ContainerTest, ConstructorsGetTheirNeedsAndGettersRunOnce) {
    container.Bind<int>().ToInstance(5);
    // The tag belongs to the Service key; As<INamed>() offers the same instance without a tag,
    // which is where Wrapper's constructor finds it.
    container.Bind<Service>("tagged").ToSingle().As<INamed>();
    container.Bind<Wrapper>().ToSingle<Wrapper, INamed, int>();
    container.Bind<std::string>().ToGetter<Service>(&Service::Name, "tagged");

    EXPECT_EQ(container.Resolve<std::string>(), "plain");
    container.Resolve<Service>("tagged")->name = "renamed";
    // The getter's result was stored by the first call, so the new name doesn't reach it. Wrapper
    // holds the service itself and reads the name afresh.
    EXPECT_EQ(container.Resolve<std::string>(), "plain");
    EXPECT_EQ(container.Resolve<Wrapper>()->Name(), "5(renamed)");
}

TEST_F(ContainerTest, MisuseThrows) {
    // Service doesn't implement IOther. Binding accepts that, and the cast fails when the key is
    // resolved.
    container.Bind<Service>().ToSingle().As<IOther>();
    // The lookup finds nothing, and null can't become an int; for a pointer type it would have
    // been a valid result.
    container.Bind<int>().ToLookup<int>("unbound");
    // A binding without a target is reported when it is resolved, not here.
    container.Bind<INamed>();

    EXPECT_THROW(container.Resolve<IOther>(), Support::InvalidCastException);
    EXPECT_THROW(container.Resolve<int>(), Support::InvalidCastException);
    EXPECT_THROW(container.Resolve<INamed>(), Support::InvalidOperationException);
}

TEST_F(ContainerTest, SetUpsWaitForTheOutermostResolutionSoThatCyclesClose) {
    const auto outer = [this](IResolutionContainer& c) {
        c.Resolve<INamed>("inner");
        return Make("outer")();
    };
    const auto inner = [this](IResolutionContainer& c) {
        // The outer instance is still being made, so asking for it gives null instead of recursing
        // without end.
        EXPECT_EQ(c.Resolve<INamed>(), nullptr);
        return Make("inner")();
    };
    container.Bind<INamed>().ToMethod(outer, Note("set up"));
    // If this ran right after the creation, outer would still be null. It waits until the
    // outermost Resolve has its instance, and so closes the cycle.
    container.Bind<INamed>("inner").ToMethod(inner, [this](IResolutionContainer& c, Service&) {
        log.push_back("inner sees " + c.Resolve<INamed>()->Name());
    });
    container.Listen<INamed>().Then(Note("hear"));

    container.Resolve<INamed>();
    // Inner is created first but set up last. The listener is registered without a tag and doesn't
    // hear inner.
    EXPECT_THAT(log, ElementsAre("create inner", "create outer", "set up outer", "hear outer", "inner sees outer"));
}

TEST_F(ContainerTest, DecoratorsWrapByPriorityAndOnlyTheSetUpSeesTheBareInstance) {
    container.Bind<INamed>().ToMethod(Make("a"), Note("set up"));
    container.Bind<INamed>().ToMethod(Make("b"));
    container.Bind<int>().ToInstance(1);
    container.Decorate<INamed>().WithMethod([](IResolutionContainer& c, std::shared_ptr<INamed> inner) {
        // A decorator may resolve while it wraps; the 1 bound above becomes its mark.
        return std::make_shared<Wrapper>(inner, c.Resolve<int>());
    });
    // The higher priority wraps first and ends up inside. The tag names this decorator's own
    // result, so "2(a)" can be fetched without the outer layer.
    container.Decorate<INamed>(2).WithMethod(Wrap(2), "inner");
    container.Listen<INamed>().Then(Note("hear"));

    EXPECT_EQ(container.Resolve<Wrapper>("inner")->Name(), "2(a)");
    // The set-up gets the bare a, while the listener hears the finished chain, even though just
    // the inner layer was asked for.
    EXPECT_THAT(log, ElementsAre("create a", "set up a", "hear 1(2(a))"));
    EXPECT_THAT(Names<Wrapper>(), ElementsAre("1(2(a))", "1(2(b))"));
    EXPECT_EQ(container.Resolve<Wrapper>()->Name(), "1(2(a))");
}

TEST_F(ContainerTest, ADecoratorOfItsOwnTypeDoesNotChaseItself) {
    // The explicit return type matters: it makes the result INamed, the very type being decorated,
    // where a deduced one would be Wrapper.
    container.Decorate<INamed>().WithMethod(
        [](IResolutionContainer& c, std::shared_ptr<INamed> inner) -> std::shared_ptr<INamed> {
            return Wrap(1)(c, inner);
        });
    // Nothing is bound yet, so this must end in null and not go round in circles through the
    // decorator's own result.
    EXPECT_EQ(container.Resolve<INamed>(), nullptr);
    container.Bind<INamed>().ToSingle<Service>();
    EXPECT_THAT(Names(), ElementsAre("1(plain)"));
}

TEST_F(ContainerTest, AThrowingBindingLeavesTheContainerWorking) {
    container.Bind<Service>().ToMethod(Make("needed"), Note("set up"));
    container.Bind<INamed>().ToMethod([](IResolutionContainer& c) -> std::shared_ptr<Service> {
        // Completes before the throw, so its set-up is still owed although the resolution around
        // it fails.
        c.Resolve<Service>();
        throw Support::IOException("broken");
    });
    container.BindDefault<INamed>().ToMethod(Make("fallback"), Note("set up"));

    EXPECT_THROW(container.Resolve<INamed>(), Support::IOException);
    // The binding that threw is out of play, so the default, normally hidden behind it, gets its
    // turn.
    EXPECT_THAT(Names(), ElementsAre("fallback"));
    EXPECT_THAT(log, ElementsAre("create needed", "set up needed", "create fallback", "set up fallback"));
}

TEST_F(ContainerTest, ListenersHearThroughChainsOfLookupsThatFormCycles) {
    // News travels against the lookups: from a to b, from b to c, and from c back to both, besides
    // a to itself. The walk must end although these paths form loops.
    container.Bind<INamed>("a").ToMethod(Make("x"));
    container.Bind<INamed>("b").ToLookup<INamed>("a");
    container.Bind<INamed>("c").ToLookup<INamed>("b");
    container.Bind<INamed>("b").ToLookup<INamed>("c");
    container.Bind<INamed>("a").ToLookup<INamed>("c");
    container.Bind<INamed>("a").ToLookup<INamed>("a");
    for (const char* tag : {"c", "b", "a"}) {
        container.Listen<INamed>(tag).Then(Note(tag));
    }

    container.Resolve<INamed>("a");
    EXPECT_THAT(log, ElementsAre("create x", "a x", "b x", "c x", "b x", "c x")) << "the self-lookup is a second path";
}

TEST_F(ContainerTest, ADoubleListenerHearsEveryPairOnceAndThenResolves) {
    for (const int number : {1, 2}) {
        container.Bind<int>().ToInstance(number);
    }
    for (const char* text : {"a", "b"}) {
        container.Bind<std::string>().ToInstance(text);
    }
    container.Bind<INamed>().ToMethod(Make("follow-up"));
    // Fires for combinations of instances already resolved. After 1 alone there is no pair; a
    // brings 1a, b brings 1b, and resolving 2 later brings 2a and 2b.
    container.Listen<int, std::string>()
        .Then([&](IResolutionContainer&, int n, const std::string& text) { log.push_back(std::to_string(n) + text); })
        .ThenResolve<INamed>();

    container.Resolve<int>();
    EXPECT_THAT(log, IsEmpty());
    container.ResolveList<std::string>();
    container.ResolveList<int>();
    // The follow-up is resolved after the first pair, and later pairs find it already made.
    EXPECT_THAT(log, ElementsAre("1a", "create follow-up", "1b", "2a", "2b"));
}

TEST_F(ContainerTest, AListIsLazyAndRefusesToGoOnOnceItsKeyHasChanged) {
    container.Bind<INamed>().ToMethod(Make("a"));
    container.Bind<INamed>().ToMethod(Make("b"));

    const InstanceSequence sequence = container.ResolveListCoroutine(BindingKey::Create<INamed>());
    // begin() creates the first instance, and further ones come with each step.
    auto walk = sequence.begin();
    EXPECT_THAT(log, ElementsAre("create a"));
    container.Bind<INamed>(2).ToMethod(Make("c"));
    // The new binding changed the list under the iterator, which throws rather than skip or repeat
    // an entry. A fresh walk starts with c because of its priority of 2.
    EXPECT_THROW(++walk, Support::InvalidOperationException);
    EXPECT_EQ((*sequence.begin()).As<INamed>()->Name(), "c");
}

TEST_F(ContainerTest, DisposesWhatItHeardOrStillHoldsAndDestroysTheNewestFirst) {
    // The interface is named twice on purpose: the service must be disposed once all the same.
    container.Bind<Service>("heard").ToMethod(Make("heard")).As<IDisposable, IDisposable>();
    // Implements IDisposable but isn't bound as such, so it is destroyed without a call to
    // Dispose.
    container.Bind<Service>("unheard").ToMethod(Make("unheard"));
    // Never resolved, so it is never created, not even for the sake of disposing it.
    container.Bind<Service>("unused").ToMethod(Make("unused")).As<IDisposable>();
    const auto given = std::make_shared<Service>("given", &log);
    container.Bind<INamed>().ToInstance(given);
    container.Resolve<Service>("heard");
    container.Resolve<Service>("unheard");
    log.clear();

    container.Dispose();
    // The second call must add nothing to the log.
    container.Dispose();
    // The given instance is disposed although nobody resolved it, but not destroyed, since the
    // test still owns it. Of the created ones, unheard is newer and goes first.
    EXPECT_THAT(log, ElementsAre("dispose given", "dispose heard", "destroy unheard", "destroy heard"));
    EXPECT_FALSE(container.HasBinding<INamed>());
}

struct NamedInstaller : IInstaller {
    bool IsGlobal() const override { return true; }
    ModuleType Type() const override { return ModuleType::Game; }

    void InstallBindings(IBindingContainer& container) override {
        // An installer counts as installed after its bindings are made, not while it makes them.
        EXPECT_FALSE(container.HasInstalled<NamedInstaller>());
        // Binds methods of this object that run later, on resolution, so the installer has to live
        // as long as its bindings.
        container.Bind<INamed>().ToMethod(this, &NamedInstaller::Create, &NamedInstaller::Setup);
    }
    std::shared_ptr<Service> Create(IResolutionContainer&) const { return std::make_shared<Service>(name); }
    void Setup(IResolutionContainer&, Service& service) const { service.name += " and set up"; }

    std::string name = "made";
};

TEST_F(ContainerTest, KeepsItsInstallersAndKnowsThemByTheirExactClass) {
    // A null entry in the list is skipped.
    container.Install(std::vector<std::shared_ptr<NamedInstaller>>{nullptr});
    container.Install<NamedInstaller>();

    EXPECT_TRUE(container.HasInstalled<NamedInstaller>());
    EXPECT_FALSE(container.HasInstalled<IInstaller>());
    // The test has no pointer to the installer; this works because the container keeps it.
    EXPECT_EQ(container.Resolve<INamed>()->Name(), "made and set up");
}

TEST_F(ContainerTest, InitializesOncePerBindingAcrossPasses) {
    InitializableManager manager(container);
    container.Bind<Service>().ToMethod(Make("a")).As<IInitializable>();
    // The binding above also serves IInitializable with a better priority, so the default is never
    // created.
    container.BindDefault<IInitializable>().ToMethod(Make("overridden"));
    manager.Initialize();
    // No new bindings, so this pass does nothing.
    manager.Initialize();
    container.Bind<IInitializable>().ToMethod(Make("b"));
    // A second route to a. Initialization counts bindings and not instances, so a is initialized
    // again through this one.
    container.Bind<IInitializable>().ToLookup<Service>();
    manager.Initialize();

    EXPECT_THAT(log, ElementsAre("create a", "initialize a", "create b", "initialize a", "initialize b"));
}

TEST(DependencyGraphTest, TheBuilderHearsEachStepOfABinding) {
    // Takes over the steps of interest and leaves the other callbacks to the empty base class.
    struct Recorder : Graph::DependencyEmptyGraphBuilder {
        void Bind(TypeId type, TypeId, const TagValue&) override { log.push_back("bind " + type.Name()); }
        void StartCreation(TypeId type, const TagValue&) override { log.push_back("start " + type.Name()); }
        void StartSetup(TypeId type, const TagValue&) override { log.push_back("set up " + type.Name()); }
        void Finalize(TypeId type, const Instance&) override { log.push_back("end " + type.Name()); }
        Log log;
    };
    const auto recorder = std::make_shared<Recorder>();
    DependencyContainer container(recorder);
    container.Install<NamedInstaller>();
    container.Resolve<INamed>();

    // The concrete Service is created inside the span of INamed, and its set-up begins after both
    // have ended.
    EXPECT_THAT(recorder->log, ElementsAre("bind INamed", "start INamed", "start Service", "end Service", "end INamed",
                                           "set up Service"));
}

TEST(DependencyGraphTest, FilesNodesByTypeAndTagAndDescribesThem) {
    Graph::DependencyGraph graph;
    Graph::Node& named = graph.GetNode(TypeId::Of<INamed>(), "main");
    Graph::Node& service = graph.GetNode(TypeId::Of<Service>(), {});
    Graph::Node& untagged = graph.GetNode(TypeId::Of<INamed>(), {});
    EXPECT_EQ(&graph.GetNode(TypeId::Of<INamed>(), ""), &untagged);
    EXPECT_EQ(graph.TryGetNode(TypeId::Of<Service>(), "main"), nullptr);
    // Nodes are grouped by type, so the untagged INamed stands before Service although it was
    // requested later. GetNode creates what it doesn't find; TryGetNode just looks, or its miss
    // would add a fourth node here.
    EXPECT_THAT(graph.Nodes(), ElementsAre(&named, &untagged, &service));

    named.CreationStack = "main()";
    named.Definitions = {&service, &untagged};
    named.History.push_back({Graph::Phase::Install, Graph::Action::Bind, "Service"});
    EXPECT_TRUE(named.IsInterface());
    EXPECT_EQ(named.Name(), "· INamed [] <main>");
    // Fixes the whole layout: sections without entries keep their headings, and the history entry
    // reads as action, subject and phase.
    EXPECT_EQ(named.ToString(), "##########\nINamed\nmain\nOrvane.Dependency.Sample\nSingle: False\n\n"
                                "Creation:\nRoot: True\nInstantiated: True\nNull Values: False\nInstigator: <none>\n"
                                "main()\n\nHistory:\nBind Service on Install\n\nDependencies:\n\nNeeded for;\n\n"
                                "Implements:\n\nAliases:\n\nDefines:\nService\nINamed\n##########\n");
}

} // namespace
} // namespace Orvane::Dependency
