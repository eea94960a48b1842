/*
 * Keeps the amounts of named resources in a list model and makes every change to them through one
 * path. A change looks its entry up by name, stores the saturated sum, reports it to the track
 * manager and then raises an event without arguments, so listeners read the new amount back
 * themselves.
 */
#include "game/economy/ResourcesManager.h"

#include "game/core/data/GameModel.h"
#include "game/core/tracking/TrackManager.h"
#include "game/economy/Counts.h"
#include "host/assets/Fields.h"
#include "support/Numbers.h"

namespace M3Core::GameResources {

void ResourceModel::Describe(Host::Fields& fields) {
    fields(kNameKey, Name);
    fields(kAmountKey, Amount);
}

void ResourceModel::OnLoaded() {
    Amount = RangeOfResource(Name).Clamp(Amount);
}

void ResourcesListModel::Describe(Host::Fields& fields) {
    fields(kListKey, Resources);
}

int ResourcesManager::GetResourceAmount(std::string_view name) const {
    const ResourceModel* resource = Find(name);
    return resource != nullptr ? resource->Amount : 0;
}

void ResourcesManager::AddResource(const std::string& name, int amount, const ChangeReason& reason) {
    if (ResourceModel* resource = Find(name)) {
        resource->Amount = SaturatingAdd(resource->Amount, amount);
        m_trackManager->TrackResource(name, amount, resource->Amount, reason);
        OnResourceModified.Raise();
    }
}

// Removal is an addition of the negated amount, so removing 1 is tracked as -1 and raises the same
// event.
void ResourcesManager::RemoveResource(const std::string& name, int amount, const ChangeReason& reason) {
    AddResource(name, Support::WrappingSubtract(0, amount), reason);
}

// The pointer leads into the vector, so it holds only until entries are added or removed.
ResourceModel* ResourcesManager::Find(std::string_view name) const {
    auto& resources = m_resourcesModel->Resources;
    const auto resource = std::ranges::find(resources, name, &ResourceModel::Name);
    return resource != resources.end() ? &*resource : nullptr;
}

ChangeReason LevelReason(std::string category, const Player::PlayerModel& player) {
    return {std::move(category), std::to_string(player.Level), player.UuidLevelPlayed};
}

int SaturatingAdd(int amount, int change) {
    // A double holds any sum of two ints exactly, so nothing overflows before the cut: 2147483647
    // + 1 gives 2147483647.
    return Support::Truncate(static_cast<double>(amount) + change);
}

} // namespace M3Core::GameResources
