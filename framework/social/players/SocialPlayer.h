#pragma once

#include "framework/core/attributes/Attr.h"
#include "support/OrderedMap.h"

#include <chrono>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Orvane::Social {

/// A player as a bag of components, one of each exact class.
class SocialPlayer {
public:
    struct IComponent {
        virtual ~IComponent() = default;
        [[nodiscard]] virtual std::string ToString() const = 0;
    };

    struct BasicData : IComponent {
        std::string Uid, Name;
        int Level = 0, Score = 0;

        std::string ToString() const override;
    };

    struct OnlineStatus : IComponent {
        bool Online = false;
        /// Since the epoch.
        std::chrono::seconds LastOnlineTs{};

        std::string ToString() const override;
    };

    /// Replaces one of the same class.
    void AddComponent(std::shared_ptr<IComponent> component);

    template <class T>
    [[nodiscard]] bool HasComponent() const {
        return m_components.Contains(typeid(T));
    }

    template <class T>
    [[nodiscard]] std::shared_ptr<T> GetComponent() const {
        return HasComponent<T>() ? std::static_pointer_cast<T>(m_components.At(typeid(T))) : nullptr;
    }

    // These throw for a player without basic data.
    [[nodiscard]] const std::string& Uid() const { return Basic().Uid; }
    [[nodiscard]] const std::string& Name() const { return Basic().Name; }
    [[nodiscard]] int Level() const { return Basic().Level; }
    [[nodiscard]] int Score() const { return Basic().Score; }

    [[nodiscard]] std::string ToString() const;

private:
    [[nodiscard]] const BasicData& Basic() const {
        return static_cast<BasicData&>(*m_components.At(typeid(BasicData)));
    }

    Support::OrderedMap<std::type_index, std::shared_ptr<IComponent>> m_components;
};

/// Players in the order in which they were added. A constant one is the read-only view.
struct SocialPlayerList {
    std::vector<std::shared_ptr<SocialPlayer>> List;

    /// The first of that id, or null.
    [[nodiscard]] std::shared_ptr<SocialPlayer> Get(std::string_view uid) const;
    [[nodiscard]] bool Has(std::string_view uid) const { return Get(uid) != nullptr; }
    [[nodiscard]] int Count() const { return static_cast<int>(List.size()); }
    auto begin() const { return List.begin(); }
    auto end() const { return List.end(); }
};

using IReadOnlySocialPlayerCollection = const SocialPlayerList;

/// Reads and writes players through an ordered list of component factories, to which other modules add theirs.
class SocialPlayerFactory {
public:
    struct IFactory {
        virtual ~IFactory() = default;
        /// Null when it has nothing to add.
        [[nodiscard]] virtual std::shared_ptr<SocialPlayer::IComponent>
        CreateElement(const Attributes::AttrDic& dic) const = 0;
        virtual void SerializeElement(const SocialPlayer& player, Attributes::AttrDic& dic) const = 0;
    };

    /// Starts with the factories of the basic data and the online status.
    SocialPlayerFactory();

    void AddFactory(std::unique_ptr<IFactory> factory) { m_factories.push_back(std::move(factory)); }
    [[nodiscard]] std::shared_ptr<SocialPlayer> CreateSocialPlayer(const Attributes::AttrDic& dic) const;
    void ParseSocialPlayer(SocialPlayer& player, const Attributes::AttrDic& dic) const;
    [[nodiscard]] Attributes::AttrDic SerializeSocialPlayer(const SocialPlayer& player) const;

private:
    std::vector<std::unique_ptr<IFactory>> m_factories;
};

} // namespace Orvane::Social
