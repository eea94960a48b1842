#pragma once

#include "framework/core/dependency/IDependencyGraphBuilder.h"
#include "support/OrderedMap.h"

#include <memory>
#include <string>
#include <vector>

namespace Orvane::Dependency::Graph {

enum class Phase { GlobalInstall, Install, Initialization };

enum class Action { Bind, Bound, Lookup, Aliased, Resolve, Create, Setup, Remove };

/// One thing that happened to a node.
struct HistoryAction {
    Graph::Phase Phase;
    Graph::Action Action;
    std::string Data;

    [[nodiscard]] std::string ToString() const;
};

/// What is known of one bound type and tag. Its links point at other nodes of the same graph.
class Node {
public:
    /// The type of a blank node.
    struct UndefinedType {};

    Node() = default;
    Node(TypeId type, TagValue tag) : Valid(true), m_type(type), m_tag(std::move(tag)) {}

    [[nodiscard]] const std::string& Tag() const { return m_tag.ToString(); }
    [[nodiscard]] std::string Namespace() const { return m_type.Namespace(); }
    [[nodiscard]] std::string Class() const { return m_type.Name(); }
    [[nodiscard]] bool IsSingle() const { return Definitions.size() < 2; }
    [[nodiscard]] bool IsRoot() const { return Instigator == nullptr && !CreationStack.empty(); }
    [[nodiscard]] bool Instantiated() const { return Instigator != nullptr || !CreationStack.empty(); }
    [[nodiscard]] bool IsInterface() const { return m_type.IsInterface(); }
    [[nodiscard]] std::string Name() const;
    /// A report of many lines.
    [[nodiscard]] std::string ToString() const;

    /// The nodes that need this one.
    Support::OrderedSet<Node*> Incoming;
    /// The nodes that this one needs.
    Support::OrderedSet<Node*> Outcoming;
    Support::OrderedSet<Node*> Implements;
    Support::OrderedSet<Node*> Aliases;
    Support::OrderedSet<Node*> Definitions;
    std::vector<HistoryAction> History;
    bool Valid = false;
    /// The node whose creation caused this one's.
    Node* Instigator = nullptr;
    std::string CreationStack;
    bool HasNullValue = false;

private:
    TypeId m_type = TypeId::Of<UndefinedType>();
    TagValue m_tag;
};

/// The model that a recording graph builder fills and a debugging tool shows.
class DependencyGraph {
public:
    /// Drops the node when its type has one of that tag already.
    void AddNode(TypeId type, std::unique_ptr<Node> node);
    [[nodiscard]] Node* TryGetNode(TypeId type, const TagValue& tag) const;
    /// Files a new node when there is none.
    Node& GetNode(TypeId type, const TagValue& tag);
    /// Type by type, and within a type tag by tag, in the order in which they were first filed.
    [[nodiscard]] std::vector<Node*> Nodes() const;

    Support::OrderedSet<Node*> RootNodes;
    Support::OrderedMap<TypeId, Support::OrderedMap<std::string, std::unique_ptr<Node>>, TypeId::Hash> Bindings;
};

} // namespace Orvane::Dependency::Graph
