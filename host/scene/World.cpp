/*
 * Keeps the loaded scenes in a list, the persistent one first and at least one other after it, and
 * drives their components through each frame. Update starts new components and runs the update and
 * late update passes; EndFrame then resumes the last routines, destroys what is doomed, serves
 * scene requests and lets go of the dead. Starts, destructions and loads asked for during a frame
 * wait in queues, so that they do not upset a pass that is running. EndFrame must follow Update,
 * since the flag that one sets and the other clears decides whether LoadScene loads at once.
 */
#include "host/scene/World.h"

#include "host/Clock.h"
#include "host/Console.h"
#include "host/assets/Resources.h"
#include "host/platform/Platform.h"
#include "host/scene/ObjectBuilder.h"
#include "host/scene/SceneRoutines.h"
#include "support/Algorithms.h"

namespace Host {
namespace {

const std::string kSceneFolder = "Scenes/";
constexpr float kLoadedProgress = 0.9f;
// A load asked for in one frame counts down at that frame's end and happens at the end of the
// next, if no earlier request holds it back.
constexpr int kAsyncLoadFrames = 2;

// Lists parents before their children. An object that is passed over takes its whole subtree with
// it.
void CollectObjects(SceneObject& object, Inactive inactive, std::vector<SceneObject*>& objects) {
    if (object.IsDoomed() || (inactive == Inactive::Skip && !object.ActiveSelf())) {
        return;
    }
    objects.push_back(&object);
    for (const Transform* child : object.GetTransform().Children()) {
        CollectObjects(child->Owner(), inactive, objects);
    }
}

void RaiseLogged(const Support::Event<>& event) {
    LogExceptions("a frame listener", [&] { event.Raise(); });
}

// Checked when the load is asked for, so that the caller gets the error and not a log entry at the
// end of the frame.
void RequireScene(const std::string& name) {
    if (!GetResources().FindFile(kSceneFolder + name + ".json")) {
        throw ContentError("", "the content has no such scene", kSceneFolder + name);
    }
}

} // namespace

Support::WaitUntil WaitFor(std::shared_ptr<const AsyncOperation> operation) {
    // The condition shares ownership, so the operation lives as long as something waits for it.
    return {[operation = std::move(operation)] { return operation->isDone; }};
}

World::World() : m_routines(std::make_unique<SceneRoutines>()) {
    m_scenes.push_back(std::make_unique<Scene>(Scene{"Persistent"}));
    m_activeScene = m_scenes.emplace_back(std::make_unique<Scene>(Scene{"Untitled"})).get();
}

// Defined here because the header only declares SceneRoutines, and a unique_ptr needs the complete
// type to delete it.
World::~World() = default;

void World::Update() {
    m_inFrame = true;
    GetPlatform().mainThread->Drain();
    RaiseLogged(FrameBegan);
    StartNewComponents();
    RunPhase(Component::kUpdate, &Component::Update);
    m_routines->Resume(SceneRoutines::Moment::AfterUpdate);
    RaiseLogged(Updated);
    // Components that were added during the updates start now, so that they can take part in this
    // frame's late update.
    StartNewComponents();
    RunPhase(Component::kLateUpdate, &Component::LateUpdate);
    RaiseLogged(LateUpdated);
}

void World::EndFrame() {
    m_routines->Resume(SceneRoutines::Moment::EndOfFrame);
    DestroyDoomed();
    ServeSceneRequests();
    // Destructors may bury more.
    while (!m_graveyard.empty()) {
        // The list is swapped out before it is cleared, so that a destructor that buries another
        // object adds to a fresh vector and not to the one being emptied.
        std::exchange(m_graveyard, {}).clear();
    }
    m_routines->AskForFrames();
    m_inFrame = false;
}

void World::Broadcast(const std::function<void(Component&)>& call) {
    for (Component* component : FindAll<Component>()) {
        if (component->m_awake && !component->m_dying) {
            LogExceptions(component->TypeName(), [&] { call(*component); });
        }
    }
}

void World::DestroyEverything() {
    m_requests.clear();
    const auto hasObjects = [](const auto& scene) { return !scene->roots.empty(); };
    // Surviving objects go last, since the others may still use their services as they die.
    while (std::ranges::any_of(m_scenes, hasObjects)) {
        DestroyNow(*(*std::ranges::find_if(m_scenes | std::views::reverse, hasObjects))->roots.back());
    }
    m_routines->Clear();
    m_doomed.clear();
    std::exchange(m_graveyard, {}).clear();
}

void World::Enlist(Component& component) {
    if (!component.m_hasStarted) {
        m_starting.emplace_back(component);
    }
    for (int phase = 0; phase < Component::kPhases; ++phase) {
        if (component.m_kind->runsIn[phase]) {
            // The place is remembered so that Delist can find the entry without a search.
            component.m_phaseIndex[phase] = static_cast<int>(m_phases[phase].size());
            m_phases[phase].push_back(&component);
        }
    }
}

void World::Delist(Component& component) {
    for (int phase = 0; phase < Component::kPhases; ++phase) {
        if (const int index = std::exchange(component.m_phaseIndex[phase], -1); index >= 0) {
            // Erasing would shift the later entries under a pass that may be running and make
            // their stored indices wrong. The index is now -1, so a second call does nothing.
            m_phases[phase][index] = nullptr;
        }
    }
}

void World::StartNewComponents() {
    // Start may enlist more components, so the size is read again each time and entries are
    // reached by index. Those late arrivals start in this same call.
    for (std::size_t i = 0; i < m_starting.size(); ++i) {
        Component* component = m_starting[i].Get();
        // One that is not live is dropped with its flag still unset, so the next Enlist queues it
        // again. Setting the flag before the call keeps a component that is queued twice from
        // starting twice.
        if (component != nullptr && component->m_live && !std::exchange(component->m_hasStarted, true)) {
            SceneObject::Call(*component, &Component::Start);
        }
    }
    m_starting.clear();
}

void World::RunPhase(Component::Phase phase, void (Component::*callback)()) {
    std::vector<Component*>& components = m_phases[phase];
    // Gaps are closed only here, before the pass. With A, null, B the list becomes A, B, and the
    // stored index of B goes from 2 to 1.
    if (std::erase(components, nullptr) > 0) {
        for (int index = 0; Component * component : components) {
            component->m_phaseIndex[phase] = index++;
        }
    }
    // The count is taken once, so components enlisted during the pass wait for the next one.
    // Access is by index because such an addition may move the vector's storage.
    for (std::size_t i = 0, count = components.size(); i < count; ++i) {
        if (components[i] != nullptr && components[i]->m_hasStarted) {
            SceneObject::Call(*components[i], callback);
        }
    }
}

void World::Doom(SceneObject& object, float delay) {
    if (!object.m_dying && object.IsTemplate()) {
        throw Support::InvalidOperationException("The template \"" + object.Name() + "\" cannot be destroyed.");
    }
    // Only a delay that has run out marks the object at once. A later call with a longer delay
    // does not lift the mark.
    object.m_doomed |= delay <= 0;
    m_doomed.push_back({object, {}, delay});
}

void World::Doom(Component& component, float delay) {
    component.m_doomed |= delay <= 0;
    m_doomed.push_back({{}, component, delay});
}

void World::DestroyDoomed() {
    for (std::size_t i = 0; i < m_doomed.size(); ++i) {
        // The frame of the call counts too: at 0.02 s a frame, a delay of 0.05 leaves 0.03, then
        // 0.01, and runs out at the end of the third.
        m_doomed[i].delay -= GetClock().DeltaTime();
        // A copy, since destroying may doom more and move the vector's storage. What is added
        // meanwhile is reached by this same loop.
        const Doomed doomed = m_doomed[i];
        if (doomed.delay <= 0) {
            DestroyImmediate(doomed.object.Get());
            LogExceptions("destroying a component", [&] { DestroyImmediate(doomed.component.Get()); });
        }
    }
    std::erase_if(m_doomed, [](const Doomed& doomed) { return doomed.delay <= 0; });
}

void World::DestroyNow(SceneObject& object) {
    if (object.m_dying) {
        return;
    }
    // Throws for a template before anything has been changed.
    Doom(object, 0);
    // Shared ownership is taken before the object is unlinked, so it outlives this call and
    // pointers to it hold until the graveyard is emptied.
    m_graveyard.push_back(Support::Shared(&object));
    object.MarkDying();
    object.UpdateActive();
    object.DestroyComponents();

    SceneObject* parent = object.Parent();
    object.Unlink();
    object.Release();
    if (parent != nullptr) {
        parent->NotifyChildrenChanged();
    }
}

void World::DestroyNow(Component& component) {
    if (component.m_dying) {
        return;
    }
    if (&component == &component.GetTransform()) {
        throw Support::InvalidOperationException("A transform is only destroyed with its object.");
    }
    SceneObject::Finish(component);
    if (component.m_owner != nullptr) {
        component.m_owner->Detach(component);
    }
}

void World::MakePersistent(SceneObject& object) {
    if (!object.m_dying && object.m_scene != nullptr && object.m_scene != m_scenes.front().get()) {
        // With a null parent, a child leaves its parent and becomes a root of the persistent
        // scene.
        object.Link(nullptr, m_scenes.front().get(), object.Unlink());
    }
}

void World::LoadScene(const std::string& name, LoadSceneMode mode) {
    RequireScene(name);
    if (m_inFrame) {
        Request(name, mode, 0);
        return;
    }
    // A load that the new scene asks for as it awakes waits for the end of the next frame.
    m_inFrame = true;
    // Runs when LoadNow throws as well; otherwise later loads outside a frame would be queued as
    // if inside one.
    const Support::ScopeExit done([this] { m_inFrame = false; });
    LoadNow(name, mode);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    RequireScene(name);
    return Request(name, mode, kAsyncLoadFrames);
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const std::string& name) {
    // The name is not checked, and the operation completes even if no such scene is loaded.
    return Request(name, std::nullopt, 0);
}

std::vector<std::string> World::SceneNames() const {
    std::vector<std::string> names = GetResources().List(kSceneFolder);
    for (std::string& name : names) {
        name.erase(0, kSceneFolder.size());
    }
    return names;
}

Scene* World::FindScene(std::string_view name) const {
    // The search skips the persistent scene, so it cannot be unloaded by name. Of several scenes
    // with one name, the earliest in the list is found.
    const auto scene = std::ranges::find(m_scenes.begin() + 1, m_scenes.end(), name, &Scene::name);
    return scene != m_scenes.end() ? scene->get() : nullptr;
}

std::shared_ptr<AsyncOperation> World::Request(const std::string& name, std::optional<LoadSceneMode> mode, int frames) {
    m_requests.push_back({name, mode, std::make_shared<AsyncOperation>(), frames});
    return m_requests.back().operation;
}

// Requests are served in order, so one that is held back holds back those behind it.
void World::ServeSceneRequests() {
    // Only as many as were waiting at the start, so a request made by an awaking scene or a
    // Completed listener is left for a later frame.
    for (std::size_t due = m_requests.size(); due > 0; --due) {
        SceneRequest& first = m_requests.front();
        first.framesLeft = std::max(first.framesLeft - 1, 0);
        // With one frame left this gives 0.45, with none 0.9. Only the front request counts down,
        // so of two asynchronous loads queued together the second finishes a frame after the
        // first.
        first.operation->progress = kLoadedProgress / static_cast<float>(first.framesLeft + 1);
        if (first.framesLeft > 0 || !first.operation->allowSceneActivation) {
            return;
        }
        // Taken out of the queue before it is served, because a load may add requests and leave
        // the reference dangling.
        const SceneRequest request = std::move(first);
        m_requests.erase(m_requests.begin());
        LogExceptions("the scene " + request.name, [&] {
            if (request.mode) {
                LoadNow(request.name, *request.mode);
            } else if (Scene* scene = FindScene(request.name)) {
                UnloadNow(*scene);
            }
        });
        request.operation->progress = 1;
        // Also reached when the load failed and was logged, so nobody waits forever. Both fields
        // are set before the listeners hear of it.
        request.operation->isDone = true;
        RaiseLogged(request.operation->Completed);
    }
}

void World::LoadNow(const std::string& name, LoadSceneMode mode) {
    // Built first, so that a mistake in it leaves the old scenes as they are.
    const Resources::Document document = GetResources().ReadDocument(kSceneFolder + name).value();
    ObjectBuilder builder(document.origin);
    const std::shared_ptr<SceneObject> content = builder.BuildTemplate("", name, document.json);
    builder.ReadFields();

    // Added before the old scenes go, so that UnloadNow finds a scene besides the persistent one
    // and does not create an empty one.
    Scene& scene = *m_scenes.emplace_back(std::make_unique<Scene>(Scene{name}));
    if (mode == LoadSceneMode::Single) {
        while (m_scenes.size() > 2) {
            // Always the scene just before the new one: of Persistent, A, B and New, B goes first
            // and then A.
            UnloadNow(*m_scenes[m_scenes.size() - 2]);
        }
        m_activeScene = &scene;
    }
    ObjectBuilder::PlaceChildren(*content, scene);
    SceneLoaded.Raise(scene, mode);
}

void World::UnloadNow(Scene& scene) {
    while (!scene.roots.empty()) {
        DestroyNow(*scene.roots.back());
    }
    const auto place = std::ranges::find(m_scenes, &scene, &std::unique_ptr<Scene>::get);
    // Keeps the scene alive after it leaves the list, since the code below and the listeners still
    // use it.
    const std::unique_ptr<Scene> unloaded = std::move(*place);
    m_scenes.erase(place);
    // Only the persistent scene is left, so an empty one is added to keep a place for new root
    // objects that loads can replace.
    if (m_scenes.size() == 1) {
        m_scenes.push_back(std::make_unique<Scene>(Scene{"Untitled"}));
    }
    if (m_activeScene == &scene) {
        m_activeScene = m_scenes.back().get();
    }
    LogExceptions("the scene " + scene.name, [&] { SceneUnloaded.Raise(scene); });
}

std::vector<SceneObject*> World::Roots(Inactive inactive) const {
    std::vector<SceneObject*> roots;
    for (const auto& scene : m_scenes) {
        for (const auto& root : scene->roots) {
            if (!root->IsDoomed() && (root->ActiveSelf() || inactive == Inactive::Include)) {
                roots.push_back(root.get());
            }
        }
    }
    return roots;
}

std::vector<SceneObject*> World::AllObjects(Inactive inactive) const {
    std::vector<SceneObject*> objects;
    for (SceneObject* root : Roots(inactive)) {
        CollectObjects(*root, inactive, objects);
    }
    return objects;
}

SceneObject* World::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    for (SceneObject* object : AllObjects()) {
        // Without a slash the whole path is the name. For "Body/Title" each object named "Body" is
        // tried in turn, so one without a "Title" does not end the search.
        if (object->Name() != path.substr(0, slash)) {
            continue;
        }
        const Transform& start = object->GetTransform();
        const Transform* found = slash == std::string_view::npos ? &start : start.Find(path.substr(slash + 1));
        // Checked again because the lookup by path also returns inactive descendants.
        if (found != nullptr && found->Owner().ActiveInHierarchy()) {
            return &found->Owner();
        }
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    const std::vector<SceneObject*> objects = FindAllWithTag(tag);
    return objects.empty() ? nullptr : objects.front();
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> objects = AllObjects();
    std::erase_if(objects, [tag](const SceneObject* object) { return object->Tag() != tag; });
    return objects;
}

} // namespace Host
