#pragma once

#include "game/core/Forward.h"
#include "game/core/tracking/TrackStrings.h"
#include "host/assets/Stored.h"
#include "support/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace M3Core::GameResources {

struct ResourceModel {
    /// The key of the name that tells it from the list's other resources.
    static constexpr char kNameKey[] = "_name";
    static constexpr char kAmountKey[] = "_amount";

    std::string Name;
    int Amount = 0;

    void Describe(Host::Fields& fields);
    /// Brings the amount into its range (`RangeOfResource`): the game never takes one below 0, and keeps one above what
    /// it usually gives, such as a gift.
    void OnLoaded();
};

/// The document's part that holds the coins and the lives.
struct ResourcesListModel {
    static constexpr char kListKey[] = "_resources";

    std::vector<ResourceModel> Resources;

    void Describe(Host::Fields& fields);
};

/// The only code that changes coins and lives. It reports each change to analytics, then to its listeners.
/// It applies no bounds, and ignores a name that the document has no entry for.
class ResourcesManager {
public:
    static constexpr char kCoinsResource[] = "Coins";
    static constexpr char kLivesResource[] = "Lives";

    ResourcesManager(std::shared_ptr<ResourcesListModel> model, std::shared_ptr<TrackManager> trackManager)
        : m_resourcesModel(std::move(model)), m_trackManager(std::move(trackManager)) {}

    Support::Event<> OnResourceModified;

    [[nodiscard]] int GetResourceAmount(std::string_view name) const;
    void AddResource(const std::string& name, int amount, const ChangeReason& reason);
    void RemoveResource(const std::string& name, int amount, const ChangeReason& reason);

private:
    [[nodiscard]] ResourceModel* Find(std::string_view name) const;

    std::shared_ptr<ResourcesListModel> m_resourcesModel;
    std::shared_ptr<TrackManager> m_trackManager;
};

/// The reason for a change that the current attempt at a level has caused.
[[nodiscard]] ChangeReason LevelReason(std::string category, const Player::PlayerModel& player);

/// A sum that stops at the limits of `int`.
[[nodiscard]] int SaturatingAdd(int amount, int change);

} // namespace M3Core::GameResources
