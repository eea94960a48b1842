#include "framework/core/dependency/DependencyGraph.h"

#include "support/Format.h"

#include <array>

namespace Orvane::Dependency::Graph {
namespace {

std::string Section(const std::string& title, const Support::OrderedSet<Node*>& nodes) {
    std::string text = "\n" + title + "\n";
    for (const Node* node : nodes) {
        text += node->Class() + "\n";
    }
    return text;
}

} // namespace

std::string HistoryAction::ToString() const {
    constexpr std::array kPhases{"GlobalInstall", "Install", "Initialization"};
    constexpr std::array kActions{"Bind", "Bound", "Lookup", "Aliased", "Resolve", "Create", "Setup", "Remove"};
    return Support::Format("{0} {1} on {2}", kActions[static_cast<std::size_t>(Action)], Data,
                           kPhases[static_cast<std::size_t>(Phase)]);
}

std::string Node::Name() const {
    return Support::Format("{0}{1}{2}{3}", IsRoot() ? "· " : "", Class(), IsSingle() ? "" : " []",
                           Tag().empty() ? "" : Support::Format(" <{0}>", Tag()));
}

std::string Node::ToString() const {
    std::string text =
        Support::Format("##########\n{0}\n{1}\n{2}\nSingle: {3}\n", Class(), Tag(), Namespace(), IsSingle());
    text += Support::Format("\nCreation:\nRoot: {0}\nInstantiated: {1}\nNull Values: {2}\nInstigator: {3}\n{4}\n",
                            IsRoot(), Instantiated(), HasNullValue,
                            Instigator != nullptr ? Instigator->Class() : "<none>", CreationStack);
    text += "\nHistory:\n";
    for (const HistoryAction& action : History) {
        text += action.ToString() + "\n";
    }
    return text + Section("Dependencies:", Outcoming) + Section("Needed for;", Incoming) +
           Section("Implements:", Implements) + Section("Aliases:", Aliases) + Section("Defines:", Definitions) +
           "##########\n";
}

void DependencyGraph::AddNode(TypeId type, std::unique_ptr<Node> node) {
    std::string tag = node->Tag();
    Bindings[type].TryAdd(std::move(tag), std::move(node));
}

Node* DependencyGraph::TryGetNode(TypeId type, const TagValue& tag) const {
    const auto* nodes = Bindings.Find(type);
    const auto* node = nodes != nullptr ? nodes->Find(tag.ToString()) : nullptr;
    return node != nullptr ? node->get() : nullptr;
}

Node& DependencyGraph::GetNode(TypeId type, const TagValue& tag) {
    if (TryGetNode(type, tag) == nullptr) {
        AddNode(type, std::make_unique<Node>(type, tag));
    }
    return *TryGetNode(type, tag);
}

std::vector<Node*> DependencyGraph::Nodes() const {
    std::vector<Node*> all;
    for (const auto& [type, nodes] : Bindings) {
        for (const auto& [tag, node] : nodes) {
            all.push_back(node.get());
        }
    }
    return all;
}

} // namespace Orvane::Dependency::Graph
