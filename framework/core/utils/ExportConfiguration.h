#pragma once

#include "framework/core/collections/TagSet.h"
#include "host/scene/World.h"

#include <vector>

namespace Orvane::Exporter {

/// Tags its object for the multiplayer scene exporter.
class ExportConfiguration : public Host::Component {
public:
    Utils::TagSet Tags;

    /// The active objects that have any of the tags.
    [[nodiscard]] static std::vector<Host::SceneObject*> FindObjects(const Utils::TagSet::Tags& tags);

    /// Every `T` on those objects.
    template <class T>
    [[nodiscard]] static std::vector<T*> FindObjectsOfType(const Utils::TagSet::Tags& tags) {
        std::vector<T*> found;
        for (const Host::SceneObject* object : FindObjects(tags)) {
            const std::vector<T*> components = object->GetComponents<T>();
            found.insert(found.end(), components.begin(), components.end());
        }
        return found;
    }

    void Describe(Host::Fields& fields) override;
};

/// Marks a group of objects for the exporter.
class SceneExporterGroup : public Host::Component {};

/// Null for an object without an `ExportConfiguration`.
[[nodiscard]] const Utils::TagSet* GetExportTags(const Host::Transform& transform);

} // namespace Orvane::Exporter
