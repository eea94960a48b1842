#pragma once

#include "support/Algorithms.h"
#include "support/Exceptions.h"
#include "support/Object.h"

#include <memory>
#include <vector>

namespace Orvane::Utils {

/// Makes a product from the models that it supports. A polymorphic `Product` is a smart pointer.
template <class Model, class Product>
class IGenericFactory : public virtual Support::Object {
public:
    [[nodiscard]] virtual bool SupportsModel(const Model& model) const = 0;
    [[nodiscard]] virtual Product Create(const Model& model) = 0;

    /// One product for each of a range of models, or of pointers to them.
    [[nodiscard]] std::vector<Product> CreateMultiple(const auto& models) {
        std::vector<Product> products;
        for (const auto& model : models) {
            if constexpr (std::is_convertible_v<decltype(model), const Model&>) {
                products.push_back(Create(model));
            } else {
                products.push_back(Create(*model));
            }
        }
        return products;
    }
};

/// Hands each model to the first of its members that supports it.
template <class Model, class Product>
class FamilyGenericFactory : public IGenericFactory<Model, Product> {
public:
    using Member = std::shared_ptr<IGenericFactory<Model, Product>>;

    FamilyGenericFactory() = default;
    explicit FamilyGenericFactory(const std::vector<Member>& factories) {
        for (const Member& factory : factories) {
            Add(factory);
        }
    }

    void Add(Member factory) {
        if (!factory) {
            throw Support::ArgumentNullException("factory");
        }
        if (!Support::Contains(m_factories, factory)) {
            m_factories.push_back(std::move(factory));
        }
    }

    [[nodiscard]] bool SupportsModel(const Model& model) const override { return GetSpecificFactory(model) != nullptr; }

    [[nodiscard]] Product Create(const Model& model) override {
        if (const Member factory = GetSpecificFactory(model)) {
            return factory->Create(model);
        }
        throw Support::InvalidOperationException("Could not find any factory that supports this model");
    }

private:
    Member GetSpecificFactory(const Model& model) const {
        const auto found =
            std::ranges::find_if(m_factories, [&](const Member& member) { return member->SupportsModel(model); });
        return found != m_factories.end() ? *found : nullptr;
    }

    std::vector<Member> m_factories;
};

} // namespace Orvane::Utils
