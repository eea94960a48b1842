#include "framework/core/scripting/ScriptEventsInstaller.h"

#include "framework/core/scheduling/ICoroutineRunner.h"
#include "framework/core/scripting/ScriptBridges.h"
#include "framework/core/scripting/ScriptConditions.h"
#include "framework/core/scripting/ScriptEventProcessor.h"

namespace Orvane::ScriptEvents {

using Attributes::IAttrObjParser;

void ScriptEventsInstaller::InstallBindings(Dependency::IBindingContainer& container) {
    container.Bind<IInitializable>().ToInstance(this);
    container.Bind<IConditionParser>().ToSingle<FixedConditionParser>();
    container.Bind<IConditionParser>().ToSingle<NameConditionParser>();
    container.Bind<IConditionParser>().ToSingle<ArgumentsConditionParser>();
    container.Bind<IConditionParser>().ToSingle<AndConditionParser>();
    container.Bind<IConditionParser>().ToSingle<OrConditionParser>();
    container.Bind<IConditionParser>().ToSingle<NotConditionParser>();

    container.Bind<IScriptEventProcessor>().ToSingle<ScriptEventProcessor>().As<Support::IDisposable>();
    container.Bind<ScriptBridge>()
        .ToSingle<ScriptBridge, IAttrObjParser<ScriptModel>, Utils::ICoroutineRunner>()
        .As<IScriptEventsBridge>();
    container.Bind<IAttrObjParser<ConditionPtr>>().ToMethod([](Dependency::IResolutionContainer& services) {
        return std::make_shared<Attributes::FamilyParser<ConditionPtr>>(services.ResolveList<IConditionParser>());
    });
    container.Bind<IAttrObjParser<ScriptModel>>().ToSingle<ScriptModelParser, IAttrObjParser<ConditionPtr>>();
}

void ScriptEventsInstaller::Initialize(Dependency::IResolutionContainer& container) {
    const auto processor = container.Resolve<IScriptEventProcessor>();
    for (const auto& bridge : container.ResolveList<IScriptEventsBridge>()) {
        processor->RegisterBridge(bridge);
    }
}

} // namespace Orvane::ScriptEvents
