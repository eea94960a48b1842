/*
 * Finds a view controller for a type by trying several sources in turn, and destroys controllers
 * again. A request with a template name goes straight to that template, while one without a name
 * tries the creators and then the rules that choose a template. Both paths end in CreateEnd, which
 * turns to the parent factory if there is still no controller, throws if there is no parent
 * either, and names the scene object after the template.
 */
#include "framework/ui/controllers/UIViewControllerFactory.h"

#include "framework/core/base/SceneObjectExtension.h"
#include "framework/ui/MissingComponentException.h"
#include "framework/ui/controllers/UIViewController.h"
#include "host/assets/Resources.h"
#include "host/assets/TypeRegistry.h"
#include "support/Format.h"

namespace Orvane::GUIControl {

std::string ControllerType::Name() const {
    return Host::ShortName(m_id);
}

std::string ControllerType::FullName() const {
    return Host::QualifiedName(m_id);
}

void UIViewControllerFactory::Define(const ControllerType& type, Delegate creator) {
    m_creators[type.Id()] = std::move(creator);
}

void UIViewControllerFactory::Define(const ControllerType& type, TemplateDelegate rule) {
    m_templateCreators[type.Id()] = std::move(rule);
}

void UIViewControllerFactory::Define(const ControllerType& type, std::string templateName) {
    // Stored as a creator, so it replaces an earlier one for the type. The nested call has a name
    // and therefore skips the default creator: a missing template leads to the parent or to an
    // exception.
    Define(type, [this, type, templateName] { return &Create(type, templateName); });
}

UIViewController& UIViewControllerFactory::Create(const ControllerType& type, std::string templateName) {
    if (!templateName.empty()) {
        // When a named template yields nothing, this factory's creators and rules are not tried;
        // the parent is next.
        return CreateEnd(CreateFromResource(type, templateName), type, templateName);
    }
    UIViewController* controller = CreateByCreator(type);
    if (controller == nullptr) {
        // Passed by reference: the rule writes the name it chose here, and CreateEnd needs it.
        controller = CreateByRule(type, templateName);
    }
    return CreateEnd(controller, type, templateName);
}

UIViewController* UIViewControllerFactory::CreateByCreator(const ControllerType& type) const {
    // Calling an empty std::function throws, so a type defined with an empty delegate counts as
    // undefined. A creator that returns null also falls through to the default one.
    if (const auto own = m_creators.find(type.Id()); own != m_creators.end() && own->second) {
        if (UIViewController* controller = own->second()) {
            return controller;
        }
    }
    return m_defaultCreator ? m_defaultCreator(type) : nullptr;
}

UIViewController* UIViewControllerFactory::CreateByRule(const ControllerType& type, std::string& templateName) const {
    if (const auto own = m_templateCreators.find(type.Id()); own != m_templateCreators.end() && own->second) {
        templateName = own->second();
        // This overload accepts any UIViewController, so a rule can yield another class than the
        // one asked for. If the template is missing and there is no default rule, the name stays
        // set and the parent is asked for that template.
        if (UIViewController* controller = CreateFromResource(templateName)) {
            return controller;
        }
    }
    if (!m_defaultTemplateCreator) {
        return nullptr;
    }
    templateName = m_defaultTemplateCreator(type);
    return CreateFromResource(templateName);
}

UIViewController& UIViewControllerFactory::CreateEnd(UIViewController* controller, const ControllerType& type,
                                                     const std::string& templateName) const {
    if (controller == nullptr && m_parent != nullptr) {
        // Create returns a reference or throws, so the check below can fail only in a factory
        // without a parent.
        controller = &m_parent->Create(type, templateName);
    }
    if (controller == nullptr) {
        throw MissingComponentException(
            Support::Format("Could not find controller for type {0} and template {1}.", type.FullName(), templateName));
    }
    if (!templateName.empty()) {
        controller->Owner().SetName(templateName);
    }
    return *controller;
}

UIViewController* UIViewControllerFactory::CreateFromResource(const std::string& templateName) {
    return CreateFromResource(ControllerType::Of<UIViewController>(), templateName);
}

UIViewController* UIViewControllerFactory::CreateFromResource(const ControllerType& type,
                                                              const std::string& templateName) {
    Host::Resources& resources = Host::GetResources();
    const Host::SceneObject* original = resources.LoadTemplate(templateName);
    if (original == nullptr) {
        // Tells the two reasons for a null apart: an asset of another kind is an error, a missing
        // one just yields null.
        if (resources.Load<Host::Asset>(templateName)) {
            throw Support::InvalidCastException("\"" + templateName + "\" is no template.");
        }
        return nullptr;
    }
    // The template is searched rather than the clone, so that a useless clone never enters the scene.
    for (const auto& component : original->Components()) {
        if (type.Includes(*component)) {
            return &Host::Instantiate(CastComponent<UIViewController>(*component));
        }
    }
    return nullptr;
}

bool UIViewControllerFactory::Destroy(UIViewController& controller) const {
    if (m_destructor) {
        return m_destructor(controller);
    }
    // A controller that has expired already is left alone and still counts as destroyed.
    if (!controller.IsExpired()) {
        Base::DestroyAnyway(controller.Owner());
    }
    return true;
}

} // namespace Orvane::GUIControl
