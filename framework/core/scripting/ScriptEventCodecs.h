#pragma once

#include "framework/core/scripting/IScriptEventProcessor.h"

namespace Orvane::ScriptEvents {

/// Parses the events of one name into a `T`.
template <class T>
class BaseScriptEventParser : public virtual IScriptEventParser {
public:
    explicit BaseScriptEventParser(std::string name) : m_name(std::move(name)) {}

    [[nodiscard]] std::string Name() const override { return m_name; }
    [[nodiscard]] TypedEvent Parse(const Attr& data) override {
        auto ev = ParseEvent(data);
        return ev ? std::make_shared<T>(std::move(*ev)) : nullptr;
    }

protected:
    /// With nothing, the event stays a named one.
    [[nodiscard]] virtual std::optional<T> ParseEvent(const Attr& data) = 0;

private:
    std::string m_name;
};

/// Gives each `T` a name.
template <class T>
class BaseScriptEventSerializer : public virtual IScriptEventSerializer {
public:
    explicit BaseScriptEventSerializer(std::string name) : m_name(std::move(name)) {}

    [[nodiscard]] std::string Name() const override { return m_name; }
    [[nodiscard]] std::optional<Attr> Serialize(const Support::Object& ev) override {
        const auto* typed = dynamic_cast<const T*>(&ev);
        return typed != nullptr ? std::optional(SerializeEvent(*typed)) : std::nullopt;
    }

protected:
    [[nodiscard]] virtual Attr SerializeEvent(const T& ev) = 0;

private:
    std::string m_name;
};

/// Both directions under one name.
template <class T>
class BaseScriptEventConverter : public IScriptEventConverter,
                                 public BaseScriptEventParser<T>,
                                 public BaseScriptEventSerializer<T> {
public:
    explicit BaseScriptEventConverter(const std::string& name)
        : BaseScriptEventParser<T>(name), BaseScriptEventSerializer<T>(name) {}

    [[nodiscard]] std::string Name() const override { return BaseScriptEventParser<T>::Name(); }
};

/// Leaves the work to an object parser, if it has one.
template <class T, class Base = BaseScriptEventParser<T>>
class ScriptEventParser : public Base {
public:
    explicit ScriptEventParser(std::string name, std::shared_ptr<Attributes::IAttrObjParser<T>> parser = nullptr)
        : Base(std::move(name)), m_parser(std::move(parser)) {}

private:
    std::optional<T> ParseEvent(const Attr& data) override {
        return m_parser ? std::optional(m_parser->Parse(data)) : std::nullopt;
    }

    std::shared_ptr<Attributes::IAttrObjParser<T>> m_parser;
};

/// Leaves the work to an object serializer. Without one the arguments are empty.
template <class T>
class ScriptEventSerializer : public BaseScriptEventSerializer<T> {
public:
    explicit ScriptEventSerializer(std::string name,
                                   std::shared_ptr<Attributes::IAttrObjSerializer<T>> serializer = nullptr)
        : BaseScriptEventSerializer<T>(std::move(name)), m_serializer(std::move(serializer)) {}

private:
    Attr SerializeEvent(const T& ev) override { return m_serializer ? m_serializer->Serialize(ev) : Attr(); }

    std::shared_ptr<Attributes::IAttrObjSerializer<T>> m_serializer;
};

/// Both of these under one name.
template <class T>
class ScriptEventConverter : public ScriptEventParser<T, BaseScriptEventConverter<T>> {
public:
    explicit ScriptEventConverter(std::string name,
                                  std::shared_ptr<Attributes::IAttrObjSerializer<T>> serializer = nullptr,
                                  std::shared_ptr<Attributes::IAttrObjParser<T>> parser = nullptr)
        : ScriptEventConverter::ScriptEventParser(std::move(name), std::move(parser)),
          m_serializer(std::move(serializer)) {}

private:
    Attr SerializeEvent(const T& ev) override { return m_serializer ? m_serializer->Serialize(ev) : Attr(); }

    std::shared_ptr<Attributes::IAttrObjSerializer<T>> m_serializer;
};

/// Registers a serializer that gives each `T` the name, and the arguments that a function makes of it.
template <class T>
void NameEvents(IScriptEventProcessor& processor, std::string name, std::function<Attr(const T&)> toArguments) {
    struct Arguments : Attributes::IAttrObjSerializer<T> {
        Attr Serialize(const T& ev) override { return make(ev); }
        std::function<Attr(const T&)> make;
    };
    const auto arguments = std::make_shared<Arguments>();
    arguments->make = std::move(toArguments);
    processor.RegisterSerializer(std::make_shared<ScriptEventSerializer<T>>(std::move(name), arguments));
}

} // namespace Orvane::ScriptEvents
