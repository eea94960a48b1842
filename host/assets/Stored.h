#pragma once

#include "support/Exceptions.h"
#include "support/Object.h"

#include <memory>
#include <string>

namespace Host {

class Fields;
class Json;
class TypeRegistry;

template <class T>
using Ref = Support::Ref<T>;

/// How one holds a shared, read-only data asset.
template <class T>
using AssetPtr = std::shared_ptr<const T>;

/// A mistake in content or in a document. Thrown from a hook it needs no file: the loader adds where it was reading.
class ContentError : public Support::Exception {
public:
    ContentError(std::string key, std::string problem, std::string file = {});

    [[nodiscard]] const std::string& File() const { return m_file; }
    [[nodiscard]] const std::string& Key() const { return m_key; }
    [[nodiscard]] const std::string& Problem() const { return m_problem; }

private:
    std::string m_file, m_key, m_problem;
};

/// A polymorphic class with stored fields, which content picks by its registered name under "$type".
/// A plain record needs no base: a `Describe` member, and perhaps `OnLoaded`, is enough.
class Stored : public virtual Support::Object {
public:
    /// Lists the stored fields: `Base::Describe(fields); fields("speed", m_speed);`. See Fields.h.
    virtual void Describe(Fields&) {}
    /// May rewrite a shorthand into the stored fields before content is read.
    virtual void ExpandContent(Json&) {}
    /// Runs after the fields were read or copied: the place to check them and to derive values.
    virtual void OnLoaded() {}

    /// The registered name, such as "Vesk.Data.LevelData"; else the C++ name written that way.
    [[nodiscard]] std::string TypeName() const;
};

/// Data that is loaded by path and shared.
class Asset : public Stored {
public:
    /// The last step of the path, unless set otherwise.
    [[nodiscard]] const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// Empty for an asset that is written inside another or made at run time.
    [[nodiscard]] const std::string& ResourcePath() const { return m_resourcePath; }
    /// Whether a copy of its holder shares it even though it has no path.
    [[nodiscard]] virtual bool IsImmutable() const { return false; }

private:
    friend class Resources;

    std::string m_name;
    std::string m_resourcePath;
};

} // namespace Host
