#pragma once

#include "host/scene/SceneObject.h"
#include "support/Event.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

class SceneRoutines;

/// A set of root objects that is loaded and unloaded together. Its content is "Scenes/<name>".
struct Scene {
    std::string name;
    std::vector<std::shared_ptr<SceneObject>> roots;
};

enum class LoadSceneMode { Single, Additive };

/// Work that takes some frames.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    /// While this is false, a scene load rests at a progress of 0.9.
    bool allowSceneActivation = true;
    Support::Event<> Completed;
};

/// What to yield in order to wait for it.
[[nodiscard]] Support::WaitUntil WaitFor(std::shared_ptr<const AsyncOperation> operation);

/// All loaded scenes, and the order in which their components are called.
class World {
public:
    World();
    ~World();

    /// After the scene's objects have awoken and before they start.
    Support::Event<const Scene&, LoadSceneMode> SceneLoaded;
    Support::Event<const Scene&> SceneUnloaded;
    /// For the host's own systems: before any update, after the routines, and after the late updates.
    Support::Event<> FrameBegan, Updated, LateUpdated;

    /// Inside a frame the load happens at its end, otherwise at once. An unknown name throws `ContentError`.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Happens at the end of the frame. A scene that is not loaded is ignored.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    /// The names of all scenes of the content, in name order. A scene's index is its place here.
    [[nodiscard]] std::vector<std::string> SceneNames() const;

    /// Where new root objects go.
    [[nodiscard]] Scene& ActiveScene() const { return *m_activeScene; }
    void SetActiveScene(Scene& scene) { m_activeScene = &scene; }
    [[nodiscard]] Scene* FindScene(std::string_view name) const;

    /// An active object by name, or by a path that starts with such a name.
    [[nodiscard]] SceneObject* Find(std::string_view path) const;
    [[nodiscard]] SceneObject* FindWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<SceneObject*> AllObjects(Inactive inactive = Inactive::Skip) const;

    template <class T>
    [[nodiscard]] std::vector<T*> FindAll(Inactive inactive = Inactive::Skip) const {
        std::vector<T*> all;
        for (const SceneObject* root : Roots(inactive)) {
            const std::vector<T*> found = root->GetComponentsInChildren<T>(inactive);
            all.insert(all.end(), found.begin(), found.end());
        }
        return all;
    }

    template <class T>
    [[nodiscard]] T* FindFirst(Inactive inactive = Inactive::Skip) const {
        for (const SceneObject* root : Roots(inactive)) {
            if (T* found = root->GetComponentInChildren<T>(inactive)) {
                return found;
            }
        }
        return nullptr;
    }

    // The steps of a frame and of the program's life, for `Runtime`.
    void Update();
    void EndFrame();
    void Broadcast(const std::function<void(Component&)>& call);
    void DestroyEverything();

    // What the free functions of SceneObject.h forward to.
    void Doom(SceneObject& object, float delay);
    void Doom(Component& component, float delay);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void MakePersistent(SceneObject& object);

private:
    friend class Component;
    friend class SceneObject;

    struct Doomed {
        Ref<SceneObject> object;
        Ref<Component> component;
        float delay;
    };

    struct SceneRequest {
        std::string name;
        /// Nothing for an unload.
        std::optional<LoadSceneMode> mode;
        std::shared_ptr<AsyncOperation> operation;
        int framesLeft;
    };

    std::vector<SceneObject*> Roots(Inactive inactive) const;
    void Enlist(Component& component);
    void Delist(Component& component);
    void StartNewComponents();
    void RunPhase(Component::Phase phase, void (Component::*callback)());
    void DestroyDoomed();
    std::shared_ptr<AsyncOperation> Request(const std::string& name, std::optional<LoadSceneMode> mode, int frames);
    void ServeSceneRequests();
    void LoadNow(const std::string& name, LoadSceneMode mode);
    void UnloadNow(Scene& scene);

    /// The first holds the objects that survive loads.
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_activeScene;
    std::vector<SceneRequest> m_requests;
    std::vector<Ref<Component>> m_starting;
    /// A disabled component leaves a null, which the next pass closes up.
    std::array<std::vector<Component*>, Component::kPhases> m_phases;
    std::unique_ptr<SceneRoutines> m_routines;
    std::vector<Doomed> m_doomed;
    std::vector<std::shared_ptr<Support::Object>> m_graveyard;
    bool m_inFrame = false;
};

[[nodiscard]] World& GetWorld();

} // namespace Host
