/*
 * Lets a map be read, written and copied as two parallel lists, in which the same index ties a key
 * to its value. The field traits do not touch the map's entries themselves: they go through
 * `Lists`, and both reading and copying end in `Assign`, which checks the lists and fills the map
 * anew.
 */
#pragma once

#include "host/assets/Fields.h"
#include "support/Format.h"
#include "support/OrderedMap.h"

#include <vector>

namespace Vesk::Utils {

/// A map with keys of any stored type, stored as the two lists "keys" and "values".
template <class Key, class Value>
class SerializableDictionary : public Support::OrderedMap<Key, Value> {
public:
    using Support::OrderedMap<Key, Value>::OrderedMap;

    /// The stored form.
    struct Lists {
        std::vector<Key> keys;
        std::vector<Value> values;

        void Describe(Host::Fields& fields) {
            fields("keys", keys);
            fields("values", values);
        }
    };

    [[nodiscard]] Lists ToLists() const {
        Lists lists;
        for (const auto& [key, value] : *this) {
            lists.keys.push_back(key);
            lists.values.push_back(value);
        }
        return lists;
    }

    /// Throws, and is left empty, when the lists differ in length.
    void Assign(Lists lists) {
        this->Clear();
        if (lists.keys.size() != lists.values.size()) {
            throw Host::ContentError({}, Support::Format("there are {0} keys and {1} values after deserialization. "
                                                         "Make sure that both key and value types are serializable.",
                                                         lists.keys.size(), lists.values.size()));
        }
        for (std::size_t i = 0; i < lists.keys.size(); ++i) {
            // A repeated key stops the fill, and the pairs before it stay: the keys a, b, a throw
            // at the third and leave a and b.
            if (!this->TryAdd(std::move(lists.keys[i]), std::move(lists.values[i]))) {
                throw Host::ContentError("keys", "a key appears twice");
            }
        }
    }
};

} // namespace Vesk::Utils

template <class Key, class Value>
struct Host::FieldTraits<Vesk::Utils::SerializableDictionary<Key, Value>> {
    using Dictionary = Vesk::Utils::SerializableDictionary<Key, Value>;
    using Lists = typename Dictionary::Lists;

    static void Read(Dictionary& dictionary, const Json& json, FieldReader& reader) {
        Lists lists;
        FieldTraits<Lists>::Read(lists, json, reader);
        // The lambda holds `lists` by reference, so it has to run before `Read` returns.
        reader.RunHook([&] { dictionary.Assign(std::move(lists)); });
    }
    static Json Write(const Dictionary& dictionary) { return FieldTraits<Lists>::Write(dictionary.ToLists()); }
    static void Copy(Dictionary& to, const Dictionary& from, FieldCopier& copier) {
        Lists lists;
        // `to` is changed only after the copy is complete, so a copy that throws leaves it as it
        // was.
        CopyField(lists, from.ToLists(), copier);
        to.Assign(std::move(lists));
    }
};
