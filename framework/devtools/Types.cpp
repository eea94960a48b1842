/*
 * Adds the types of the automation server and the testing bot to the registry it is given, and
 * keeps no state.
 */
#include "framework/devtools/Types.h"

#include "framework/devtools/automation/AutomationServerInstaller.h"
#include "framework/devtools/bot/BaseTestingBot.h"
#include "host/assets/TypeRegistry.h"

namespace Orvane {

void RegisterDevToolTypes(Host::TypeRegistry& types) {
    types.Add<AutomationServer::AdminPanelInstaller, AutomationServer::AutomationServerInstaller>();
    types.Add<TestingBot::BaseTestingBot, TestingBot::TestableActionStandaloneInputModule>();
}

} // namespace Orvane
