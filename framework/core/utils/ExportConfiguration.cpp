/*
 * Stores export tags on scene objects and finds objects by them. The field traits let Describe
 * save a TagSet as a plain list, and FindObjects filters the world's objects through
 * GetExportTags.
 */
#include "framework/core/utils/ExportConfiguration.h"

#include "host/assets/Fields.h"

/// Stored as a list of texts.
template <>
struct Host::FieldTraits<Orvane::Utils::TagSet> {
    using TagSet = Orvane::Utils::TagSet;

    static void Read(TagSet& set, const Json& json, FieldReader& reader) {
        TagSet::Tags tags;
        FieldTraits<TagSet::Tags>::Read(tags, json, reader);
        // The list is read into a local first, because the set takes its tags through Set.
        set.Set(tags);
    }
    static Json Write(const TagSet& set) { return FieldTraits<TagSet::Tags>::Write(set.ToArray()); }
};

namespace Orvane::Exporter {

std::vector<Host::SceneObject*> ExportConfiguration::FindObjects(const Utils::TagSet::Tags& tags) {
    std::vector<Host::SceneObject*> objects = Host::GetWorld().AllObjects();
    std::erase_if(objects, [&](const Host::SceneObject* object) {
        const Utils::TagSet* own = GetExportTags(object->GetTransform());
        // An object without a configuration is dropped, whatever tags are asked for.
        return own == nullptr || !own->MatchAny(tags);
    });
    return objects;
}

void ExportConfiguration::Describe(Host::Fields& fields) {
    fields("tags", Tags);
}

const Utils::TagSet* GetExportTags(const Host::Transform& transform) {
    const auto* configuration = transform.Owner().GetComponent<ExportConfiguration>();
    // This points into the component, so it must not be kept beyond the component's life.
    return configuration != nullptr ? &configuration->Tags : nullptr;
}

} // namespace Orvane::Exporter
