#pragma once

#include "host/scene/Component.h"

#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace Orvane::GUIControl {

class UIViewController;

/// A controller's class as a value. Unlike a `std::type_index`, it also recognises derived classes.
class ControllerType {
public:
    template <class T>
    [[nodiscard]] static ControllerType Of() {
        return {typeid(T), [](const Host::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
    }

    [[nodiscard]] std::type_index Id() const { return m_id; }
    /// Without and with its namespaces.
    [[nodiscard]] std::string Name() const;
    [[nodiscard]] std::string FullName() const;

    [[nodiscard]] bool Includes(const Host::Component& component) const { return m_includes(component); }
    [[nodiscard]] bool IsExactly(const Host::Component& component) const { return m_id == typeid(component); }

private:
    using Test = bool (*)(const Host::Component&);

    ControllerType(std::type_index id, Test includes) : m_id(id), m_includes(includes) {}

    std::type_index m_id;
    Test m_includes;
};

/// Throws `InvalidCastException` for a component of another class.
template <class T>
[[nodiscard]] T& CastComponent(std::derived_from<Host::Component> auto& component) {
    T* cast = dynamic_cast<T*>(&component);
    if (cast == nullptr) {
        throw Support::InvalidCastException(component.TypeName() + " is no " + ControllerType::Of<T>().Name() + ".");
    }
    return *cast;
}

/// Makes view controllers by type, from code or from templates, and destroys them.
class UIViewControllerFactory {
public:
    using Delegate = std::function<UIViewController*()>;
    using DefaultDelegate = std::function<UIViewController*(const ControllerType&)>;
    using TemplateDelegate = std::function<std::string()>;
    using DefaultTemplateDelegate = std::function<std::string(const ControllerType&)>;
    /// True when it has destroyed the controller.
    using DestructorDelegate = std::function<bool(UIViewController&)>;

    /// The parent is asked for what this factory cannot make, and must outlive it.
    explicit UIViewControllerFactory(UIViewControllerFactory* parent = nullptr) : m_parent(parent) {}
    UIViewControllerFactory(const UIViewControllerFactory&) = delete;

    /// For any type. An empty delegate clears the earlier one.
    void Define(DefaultDelegate creator) { m_defaultCreator = std::move(creator); }
    void Define(DefaultTemplateDelegate rule) { m_defaultTemplateCreator = std::move(rule); }

    void Define(const ControllerType& type, Delegate creator);
    void Define(const ControllerType& type, TemplateDelegate rule);
    void Define(const ControllerType& type, std::string templateName);
    template <class T>
    void Define(auto source) {
        Define(ControllerType::Of<T>(), std::move(source));
    }

    void DefineDestructor(DestructorDelegate destructor) { m_destructor = std::move(destructor); }

    /// Without a template name, creators come before template rules, and those of the type before those for any type.
    /// Throws when nothing yields a controller.
    UIViewController& Create(const ControllerType& type, std::string templateName = {});
    template <class T>
    T& Create(std::string templateName = {}) {
        return CastComponent<T>(Create(ControllerType::Of<T>(), std::move(templateName)));
    }

    /// Null when there is no such template, or its root lacks the component.
    static UIViewController* CreateFromResource(const std::string& templateName);
    static UIViewController* CreateFromResource(const ControllerType& type, const std::string& templateName);

    bool Destroy(UIViewController& controller) const;

private:
    UIViewController* CreateByCreator(const ControllerType& type) const;
    UIViewController* CreateByRule(const ControllerType& type, std::string& templateName) const;
    UIViewController& CreateEnd(UIViewController* controller, const ControllerType& type,
                                const std::string& templateName) const;

    std::unordered_map<std::type_index, Delegate> m_creators;
    std::unordered_map<std::type_index, TemplateDelegate> m_templateCreators;
    DefaultDelegate m_defaultCreator;
    DefaultTemplateDelegate m_defaultTemplateCreator;
    UIViewControllerFactory* m_parent;
    DestructorDelegate m_destructor;
};

} // namespace Orvane::GUIControl
