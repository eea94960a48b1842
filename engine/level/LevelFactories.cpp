/*
 * Builds the two variants of a level, which differ in their strategies and in the class that
 * handles input. Each factory fills in a BoardStrategies and names its interactions type, and the
 * shared template Assemble adds the input and the settings.
 */
#include "engine/level/LevelFactories.h"

#include "engine/data/SettingsData.h"
#include "engine/level/Level.h"
#include "engine/level/input/BoardInteractions.h"
#include "engine/matching/AvailableMatch3Finder.h"
#include "engine/matching/Match3BoardInitializer.h"
#include "engine/matching/ShapeResolver.h"
#include "engine/matching/tap/AvailableMatch2Finder.h"
#include "engine/matching/tap/ColorValidatorMatch2.h"
#include "engine/matching/tap/GroupMatchResolver.h"
#include "engine/matching/tap/Match2BoardInitializer.h"
#include "host/assets/Resources.h"

namespace Vesk {

namespace {

// Interactions must be constructible from a shared GameInput. Each level gets a new one, so levels
// do not share input state.
template <class Interactions>
std::shared_ptr<Level> Assemble(BoardStrategies strategies) {
    return std::make_shared<Level>(std::move(strategies),
                                   std::make_shared<Interactions>(std::make_shared<Input::GameInput>()),
                                   Host::GetResources().Load<Data::SettingsData>("SettingsData"));
}

} // namespace

std::shared_ptr<Level> Match3Factory::CreateLevel() {
    // One finder fills two roles, finding the available matches and validating colours, so both
    // work on the same object. Match2Factory uses a separate object for each.
    const auto finder = std::make_shared<Matches::AvailableMatch3Finder>();
    return Assemble<Input::BoardInteractionsMatch3>({
        .boardInitializer = std::make_shared<Match3BoardInitializer>(),
        .matchResolver = std::make_shared<Matches::ShapeResolver>(),
        .availableMatchFinder = finder,
        .colorValidator = finder,
    });
}

std::shared_ptr<Level> Match2Factory::CreateLevel() {
    return Assemble<Input::BoardInteractionsMatch2>({
        .boardInitializer = std::make_shared<Match2BoardInitializer>(),
        .matchResolver = std::make_shared<Matches::GroupMatchResolver>(),
        .availableMatchFinder = std::make_shared<Matches::AvailableMatch2Finder>(),
        .colorValidator = std::make_shared<Matches::ColorValidatorMatch2>(),
    });
}

} // namespace Vesk
