#pragma once

#include "support/Exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Host {

class IBridgeObject;
using BridgeObject = std::shared_ptr<IBridgeObject>;

/// A value that crosses into or out of a phone's runtime. Asking for the wrong kind gives that kind's default.
class BridgeValue {
public:
    BridgeValue() = default;
    BridgeValue(bool value) : m_value(value) {}
    BridgeValue(int value) : m_value(std::int64_t{value}) {}
    BridgeValue(std::int64_t value) : m_value(value) {}
    BridgeValue(double value) : m_value(value) {}
    BridgeValue(const char* value) : m_value(std::string(value)) {}
    BridgeValue(std::string value) : m_value(std::move(value)) {}
    BridgeValue(std::vector<std::string> value) : m_value(std::move(value)) {}
    BridgeValue(BridgeObject value) : m_value(std::move(value)) {}

    [[nodiscard]] bool IsNull() const { return m_value.index() == 0; }
    [[nodiscard]] bool AsBool() const { return As<bool>(); }
    [[nodiscard]] int AsInt() const { return static_cast<int>(AsLong()); }
    [[nodiscard]] std::int64_t AsLong() const { return As<std::int64_t>(); }
    [[nodiscard]] double AsDouble() const { return As<double>(); }
    [[nodiscard]] std::string AsString() const { return As<std::string>(); }
    [[nodiscard]] std::vector<std::string> AsStrings() const { return As<std::vector<std::string>>(); }
    [[nodiscard]] BridgeObject AsObject() const { return As<BridgeObject>(); }

    bool operator==(const BridgeValue&) const = default;

private:
    template <class T>
    T As() const {
        const T* value = std::get_if<T>(&m_value);
        return value != nullptr ? *value : T();
    }

    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<std::string>, BridgeObject>
        m_value;
};

using BridgeArguments = std::vector<BridgeValue>;

/// A call failed on the far side of the bridge.
struct BridgeException : Support::Exception {
    using Exception::Exception;
};

/// An object of the phone's runtime, or a class with its static members.
class IBridgeObject {
public:
    virtual ~IBridgeObject() = default;

    virtual BridgeValue Call(const std::string& method, const BridgeArguments& arguments = {}) = 0;
    virtual BridgeValue Get(const std::string& field) = 0;
};

/// Reaches a phone's runtime by class and member names.
class IBridge {
public:
    /// May be called on any thread.
    using ProxyHandler = std::function<BridgeValue(const std::string& method, const BridgeArguments& arguments)>;

    virtual ~IBridge() = default;

    virtual BridgeObject Class(const std::string& name) = 0;
    virtual BridgeObject New(const std::string& className, const BridgeArguments& arguments = {}) = 0;
    /// An object that implements the named interface by calling the handler.
    virtual BridgeObject Proxy(const std::string& interfaceName, ProxyHandler handler) = 0;
};

} // namespace Host
