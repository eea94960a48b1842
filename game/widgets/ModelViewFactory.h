#pragma once

#include "host/scene/SceneObject.h"
#include "support/Exceptions.h"
#include "support/TypeName.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace M3Core {

/// Knows how to show models of type M on scene objects, and which template to make one from.
template <class M>
class IModelViewFactory : public virtual Support::Object {
public:
    [[nodiscard]] virtual bool SupportsModel(const M& model) const = 0;
    [[nodiscard]] virtual bool SupportsSceneObject(const Host::SceneObject& object) const = 0;
    virtual void Setup(const M& model, Host::SceneObject& object) = 0;
    /// Null when it has none.
    [[nodiscard]] virtual const Host::SceneObject* GetDefaultTemplate(const M& model) const = 0;
};

/// Accepts the models of type Accepted, and sets them up on a `View` component of the object.
template <class M, class Accepted, class View>
class BaseModelViewFactory : public IModelViewFactory<M> {
public:
    bool SupportsModel(const M& model) const override { return dynamic_cast<const Accepted*>(&model) != nullptr; }
    bool SupportsSceneObject(const Host::SceneObject& object) const override {
        return object.GetComponent<View>() != nullptr;
    }
    void Setup(const M& model, Host::SceneObject& object) override {
        const auto* accepted = dynamic_cast<const Accepted*>(&model);
        if (accepted == nullptr) {
            throw Support::InvalidOperationException("The model must be of class '" +
                                                     Support::TypeName(typeid(Accepted)) + "'.");
        }
        View* view = object.GetComponent<View>();
        if (view == nullptr) {
            throw Support::InvalidOperationException("This template must contain a '" +
                                                     Support::TypeName(typeid(View)) + "' component.");
        }
        Setup(*accepted, *view);
    }
    const Host::SceneObject* GetDefaultTemplate(const M&) const override { return nullptr; }

protected:
    virtual void Setup(const Accepted& model, View& view) = 0;
};

/// Hands each model to the first of its factories that can show it.
template <class M>
class FamilyModelViewFactory : public IModelViewFactory<M> {
public:
    using Member = std::shared_ptr<IModelViewFactory<M>>;

    FamilyModelViewFactory() = default;
    explicit FamilyModelViewFactory(const std::vector<Member>& factories) {
        for (const Member& factory : factories) {
            Add(factory);
        }
    }

    /// A factory that is in already is not added again.
    void Add(const Member& factory) {
        if (!factory) {
            throw Support::ArgumentNullException("factory");
        }
        if (std::find(m_factories.begin(), m_factories.end(), factory) == m_factories.end()) {
            m_factories.push_back(factory);
        }
    }

    bool SupportsModel(const M& model) const override {
        return std::any_of(m_factories.begin(), m_factories.end(),
                           [&](const Member& factory) { return factory->SupportsModel(model); });
    }
    bool SupportsSceneObject(const Host::SceneObject& object) const override {
        return std::any_of(m_factories.begin(), m_factories.end(),
                           [&](const Member& factory) { return factory->SupportsSceneObject(object); });
    }
    void Setup(const M& model, Host::SceneObject& object) override {
        for (const Member& factory : m_factories) {
            if (factory->SupportsModel(model) && factory->SupportsSceneObject(object)) {
                factory->Setup(model, object);
                return;
            }
        }
        throw Support::InvalidOperationException(
            "Could not find any factory that supports this model and SceneObject.");
    }
    const Host::SceneObject* GetDefaultTemplate(const M& model) const override {
        for (const Member& factory : m_factories) {
            if (factory->SupportsModel(model)) {
                return factory->GetDefaultTemplate(model);
            }
        }
        return nullptr;
    }

private:
    std::vector<Member> m_factories;
};

namespace ModelViewFactoryExtensions {

/// A new object from the template, set up from the model. Throws `InvalidOperationException` when the factory cannot
/// show the model or the new object; the object then stays in the scene.
template <class M>
Host::SceneObject& Create(IModelViewFactory<M>& factory, const M& model, const Host::SceneObject* original) {
    if (!factory.SupportsModel(model)) {
        throw Support::InvalidOperationException("Model not supported by factory.");
    }
    const std::string modelType = Support::TypeName(typeid(model));
    if (original == nullptr) {
        throw Support::InvalidOperationException("Cannot create model view " + modelType + " with null template.");
    }
    Host::SceneObject& instance = Host::Instantiate(*original);
    if (!factory.SupportsSceneObject(instance)) {
        throw Support::InvalidOperationException("SceneObject not supported by factory.");
    }
    factory.Setup(model, instance);
    return instance;
}

/// The same with the factory's own template for the model.
template <class M>
Host::SceneObject& Create(IModelViewFactory<M>& factory, const M& model) {
    return Create(factory, model, factory.GetDefaultTemplate(model));
}

} // namespace ModelViewFactoryExtensions
} // namespace M3Core
