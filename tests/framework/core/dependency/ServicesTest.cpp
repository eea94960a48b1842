/*
 * Runs the container inside the host, as Services sets it up. Installers come from JSON content,
 * scenes are loaded and frames are run, and the tests check when installers and services get their
 * calls and what survives a scene change, a rebuild or a restart. Installers made from content are
 * out of the test's reach, so they report to a Journal kept per runtime. The last two tests cover
 * the component singletons.
 */
#include "framework/core/dependency/Services.h"

#include "framework/core/dependency/HostComponentBinding.h"
#include "host/assets/Fields.h"
#include "host/assets/TypeRegistry.h"
#include "tests/fixtures/framework_core/FrameworkTest.h"

#include <gmock/gmock.h>

namespace Orvane::Dependency {
namespace Sample {

struct Journal {
    std::vector<std::string> lines;
};

struct NotingInstaller : Installer, IInitializable {
    void InstallBindings(IBindingContainer& container) override {
        Host::PerRuntime<Journal>().lines.push_back("install " + label);
        // Binds the installer itself, so one object logs both its installation and its later
        // initialization.
        container.Bind<IInitializable>().ToInstance(this);
    }
    void Initialize(IResolutionContainer&) override { Host::PerRuntime<Journal>().lines.push_back("init " + label); }
    void Describe(Host::Fields& fields) override {
        // The base class describes its own fields first; without this call, isGlobal in the
        // content below wouldn't be read.
        Installer::Describe(fields);
        fields("label", label);
    }

    std::string label;
};

struct Ticker : Utils::IUpdateable, Support::IDisposable {
    void Update() override { ++updates; }
    void Dispose() override { disposed = true; }

    int updates = 0;
    bool disposed = false;
};

struct Gadget : Host::Component {
    int setUps = 0;
};

struct Lonely : Utils::SceneBehaviourSingleton<Lonely> {};

} // namespace Sample

namespace {

using namespace Sample;
using testing::ElementsAre;

class ServicesTest : public Testing::FrameworkTest {
protected:
    ServicesTest() {
        // Content names its classes in "$type", so they must be registered before anything is
        // loaded.
        Host::GetTypes().Add<NotingInstaller, Lonely>();
        WriteContent("Scenes/Empty", R"({"$type": "Scene"})");
    }

    // Empties the journal as it reads it, so each check sees what came since the last.
    static std::vector<std::string> TakeJournal() { return std::exchange(Host::PerRuntime<Journal>().lines, {}); }
};

TEST_F(ServicesTest, GlobalInstallersRunFirstAndEachInstanceIsInitializedOnce) {
    // The null entry is skipped, and so is "unmarked", which lacks isGlobal: neither leaves a
    // trace in the journal.
    WriteContent("Installers/GlobalDependencyConfigurer", R"({"$type": "GlobalDependencyConfigurer", "installers": [
        {"$type": "NotingInstaller", "label": "global", "isGlobal": true},
        null,
        {"$type": "NotingInstaller", "label": "unmarked"}]})");
    WriteContent("Scenes/First", R"({"$type": "Scene", "children": {"Root": {"components": {
        "DependencyConfigurer": {"installers": [{"$type": "NotingInstaller", "label": "scene"}]}}}}})");

    Host::GetWorld().LoadScene("First");
    RunFrames(2);
    // Both installers finish before the first initialization, so each can use what the other has
    // bound. The second frame repeats nothing.
    EXPECT_THAT(TakeJournal(), ElementsAre("install global", "install scene", "init global", "init scene"));

    Host::GetWorld().LoadScene("Empty");
    RunFrames(2);
    // Global installers belong to the runtime, not the scene, and don't run again with the next
    // one.
    EXPECT_THAT(TakeJournal(), ElementsAre());
    EXPECT_EQ(Services::Resolve<Host::Transform>()->Name(), "__Services (Singleton)");
}

TEST_F(ServicesTest, ARebuildDropsWhatServicesMadeAndStillHearsSceneLoads) {
    Container().BindHostComponent<Gadget>().WithSetup([](IResolutionContainer&, Gadget& gadget) { ++gadget.setUps; });
    const Host::Ref<Gadget> gadget = Resolve<Gadget>().get();
    // Hangs below the object that Services made, and is inactive: the rebuild has to find it even
    // so.
    const Host::Ref<Host::SceneObject> child = Host::SceneObject::Create("Child", Resolve<Host::Transform>().get());
    child->SetActive(false);
    RunFrames();
    EXPECT_EQ(gadget->setUps, 1);

    Services::Instance()->Clear();
    const auto late = std::make_shared<NotingInstaller>();
    late->label = "late";
    Services::Instance()->Install(late);
    RunFrames();
    // A Host::Ref turns false once its object is destroyed, which makes it fit for checking the
    // clean-up.
    EXPECT_FALSE(gadget);
    EXPECT_FALSE(child);
    // The binding went with the old container, so nothing creates a new Gadget.
    EXPECT_EQ(Services::Resolve<Gadget>(), nullptr);

    Host::GetWorld().LoadScene("Empty");
    EXPECT_THAT(TakeJournal(), ElementsAre("install late", "init late"));
}

TEST_F(ServicesTest, AServiceBoundAsUpdateableRunsOnceAFrameAndIsDisposedAtTheEnd) {
    Container().Bind<Ticker>().ToSingle().As<Utils::IUpdateable, Support::IDisposable>();
    const auto ticker = Resolve<Ticker>();
    // Reaches the same instance by its other key. It must not be registered twice: three frames
    // give three updates, not six.
    Resolve<Utils::IUpdateable>();
    RunFrames(3);
    EXPECT_EQ(ticker->updates, 3);

    Restart();
    // The test's own pointer keeps the ticker alive past the restart, so its flag can still be
    // read.
    EXPECT_TRUE(ticker->disposed);
}

TEST_F(ServicesTest, ASingletonRemovesDuplicatesAndDoesNotComeBack) {
    Lonely* first = Lonely::Instance();
    // Adding a second one is allowed at first; it is gone after the next frame, and the first
    // remains the instance.
    const Host::Ref<Lonely> second = Host::SceneObject::Create().AddComponent<Lonely>();
    RunFrames();
    EXPECT_FALSE(second);
    EXPECT_EQ(Lonely::Instance(), first);
    EXPECT_TRUE(Lonely::IsStarted());

    Host::DestroyImmediate(first);
    // Once destroyed, the singleton isn't created anew on request as it was at the top of this
    // test, so callers must expect null.
    EXPECT_EQ(Lonely::Instance(), nullptr);
}

TEST_F(ServicesTest, ASingletonFoundBeforeItAwakesSurvivesSceneLoads) {
    // The callback runs before the component awakes. Instance() must already find it there, or it
    // would create a rival.
    Host::SceneObject::Create("Placed").AddComponent<Lonely>([](Lonely& sleeping) {
        EXPECT_EQ(Lonely::Instance(), &sleeping);
        EXPECT_FALSE(Lonely::IsAwakened());
    });
    Host::GetWorld().LoadScene("Empty");
    RunFrames();

    ASSERT_NE(Lonely::Instance(), nullptr);
    // The name proves that it is the placed object, not a replacement created after the load.
    EXPECT_EQ(Lonely::Instance()->Name(), "Placed");
}

} // namespace
} // namespace Orvane::Dependency
