#pragma once

#include "framework/core/attributes/Attr.h"
#include "support/Exceptions.h"
#include "support/Object.h"

namespace Orvane::Attributes {

/// Malformed input to a parser. Its cause, if it has one, is nested in it.
struct SerializationException : Support::Exception {
    using Exception::Exception;
};

/// Counts one level of a parser's recursion for as long as it lives, and refuses the level that would be too deep.
class [[nodiscard]] NestingGuard {
public:
    explicit NestingGuard(int& depth) : m_depth(depth) {
        if (m_depth == kMaxAttrDepth) {
            throw SerializationException("The data is nested too deeply.");
        }
        ++m_depth;
    }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    ~NestingGuard() { --m_depth; }

private:
    int& m_depth;
};

/// Reads a tree from text.
class IAttrParser : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::optional<Attr> ParseString(std::string_view text) const = 0;

    [[nodiscard]] std::optional<Attr> Parse(std::span<const std::uint8_t> utf8) const {
        return ParseString({reinterpret_cast<const char*>(utf8.data()), utf8.size()});
    }
};

/// Writes a tree as text.
class IAttrSerializer : public virtual Support::Object {
public:
    [[nodiscard]] virtual std::string SerializeString(const Attr& attr) const = 0;

    [[nodiscard]] std::vector<std::uint8_t> Serialize(const Attr& attr) const {
        const std::string text = SerializeString(attr);
        return {text.begin(), text.end()};
    }
};

/// Makes an object from a tree.
template <class T>
class IAttrObjParser : public virtual Support::Object {
public:
    [[nodiscard]] virtual T Parse(const Attr& data) = 0;
};

/// Makes a tree from an object.
template <class T>
class IAttrObjSerializer : public virtual Support::Object {
public:
    [[nodiscard]] virtual Attr Serialize(const T& object) = 0;
};

} // namespace Orvane::Attributes
