/*
 * Files rectangular objects in a tree of nodes, each in a node of which no single child holds it
 * whole, so that a query can skip the branches outside its area. `Insert` first grows the root
 * until it contains the object, then descends and splits full leaves on the way; `Remove`
 * collapses branches that have become sparse. `m_filings` records the node of each object and must
 * agree with the nodes' own lists. A move reported through `BoundsChanged` files the object again.
 * The mutex is recursive because public methods call one another while they hold it.
 */
#include "framework/core/collections/QuadTree.h"

#include "host/render/DebugDraw.h"
#include "support/Algorithms.h"
#include "support/Exceptions.h"

#include <cmath>

namespace Orvane::Utils {

namespace {

// The loop in `GrowToContain` ends only when the root contains the bounds, which it could never do
// for an infinite edge.
void RequireFinite(const QuadTreeRect& bounds) {
    if (!std::isfinite(bounds.Right()) || !std::isfinite(bounds.Bottom())) {
        throw Support::ArgumentException("A quad tree cannot grow to bounds that are not finite.");
    }
}

} // namespace

const QuadTreeNode* QuadTreeNode::operator[](Direction direction) const {
    // The enumerators double as indices into the children, so their order must match the order of
    // creation in `SetupChildNodes`.
    const auto index = static_cast<std::size_t>(direction);
    return index < m_nodes.size() ? m_nodes[index].get() : nullptr;
}

QuadTreeBase::QuadTreeBase(QuadTreeSize minLeafSize, int maxObjectsPerLeaf, bool sort)
    : m_minLeafSize(minLeafSize), m_maxObjectsPerLeaf(std::max(maxObjectsPerLeaf, 0)), m_sort(sort) {
    // Written as a negated test so that NaN is refused too. `GrowToContain` divides by these
    // sizes.
    if (!(minLeafSize.Width() > 0 && minLeafSize.Height() > 0)) {
        throw Support::ArgumentException("The minimum leaf size must be positive.");
    }
}

const QuadTreeNode* QuadTreeBase::Root() const {
    const std::lock_guard lock(m_mutex);
    return m_root.get();
}

int QuadTreeBase::GetSortOrder(const IQuadObject& object) const {
    const std::lock_guard lock(m_mutex);
    const auto found = m_filings.find(&object);
    return found != m_filings.end() ? found->second.sortOrder : -1;
}

int QuadTreeBase::GetObjectCount() const {
    const std::lock_guard lock(m_mutex);
    return Support::Count(m_filings);
}

int QuadTreeBase::GetNodeCount() const {
    return Support::Count(GetAllNodes());
}

// The pointers stay owned by the tree, and a later `Remove` or move can collapse and destroy the
// nodes behind them.
std::vector<const QuadTreeNode*> QuadTreeBase::GetAllNodes() const {
    const std::lock_guard lock(m_mutex);
    std::vector<const QuadTreeNode*> nodes;
    Walk(m_root.get(), [&](const QuadTreeNode& node) {
        nodes.push_back(&node);
        return true;
    });
    return nodes;
}

void QuadTreeBase::Draw() const {
    const std::lock_guard lock(m_mutex);
    const auto onGround = [](QuadTreePoint point) { return Host::Vector3(point.X, 0, point.Y); };
    for (const QuadTreeNode* node : GetAllNodes()) {
        const QuadTreeRect& bounds = node->Bounds();
        QuadTreePoint from = bounds.TopLeft();
        // `from` is still the top left corner when the list is built, so the fourth line closes
        // the outline.
        for (const QuadTreePoint to : {bounds.TopRight(), bounds.BottomRight(), bounds.BottomLeft(), from}) {
            Host::GetDebugDraw().DrawLine(onGround(std::exchange(from, to)), onGround(to), {1, 0, 0});
        }
    }
}

void QuadTreeBase::Insert(IQuadObject& object) {
    const std::lock_guard lock(m_mutex);
    if (m_filings.contains(&object)) {
        throw Support::ArgumentException("The object is in the quad tree already.");
    }
    // Comes before any record of the object is made, so bounds that are refused leave it out of
    // the tree.
    GrowToContain(object.Bounds());
    // The entry must exist before the object is filed, because `AddQuadObjectToNode` looks it up
    // with `at`. Numbers are not reused: an object removed and inserted again sorts last.
    m_filings[&object].sortOrder = m_sort ? m_nextSortOrder++ : -1;
    InsertNodeObject(*m_root, object);
    object.BoundsChanged.Add(this, &QuadTreeBase::OnBoundsChanged);
}

void QuadTreeBase::Remove(IQuadObject& object) {
    const std::lock_guard lock(m_mutex);
    if (!m_filings.contains(&object)) {
        throw Support::KeyNotFoundException("QuadObject not found in dictionary for removal");
    }
    object.BoundsChanged.Remove(this, &QuadTreeBase::OnBoundsChanged);
    // Needs the filing to find the node, so the entry is erased only afterwards.
    QuadTreeNode& node = RemoveQuadObjectFromNode(object);
    m_filings.erase(&object);
    CheckChildNodes(node.m_parent);
}

std::vector<IQuadObject*> QuadTreeBase::Query(const QuadTreeRect& area) const {
    const std::lock_guard lock(m_mutex);
    std::vector<IQuadObject*> found;
    Walk(m_root.get(), [&](const QuadTreeNode& node) {
        // Objects lie within the bounds of their node, so a node outside the area rules out its
        // whole branch.
        if (!area.IntersectsWith(node.Bounds())) {
            return false;
        }
        std::ranges::copy_if(node.m_objects, std::back_inserter(found),
                             [&](const IQuadObject* object) { return area.IntersectsWith(object->Bounds()); });
        return true;
    });
    if (m_sort) {
        std::ranges::sort(found, {}, [this](const IQuadObject* object) { return m_filings.at(object).sortOrder; });
    }
    return found;
}

void QuadTreeBase::OnBoundsChanged(IQuadObject& object) {
    const std::lock_guard lock(m_mutex);
    // An earlier handler of the same raise may have removed it.
    const auto filing = m_filings.find(&object);
    if (filing == m_filings.end()) {
        return;
    }
    QuadTreeNode& node = *filing->second.node;
    // A leaf that still contains the object is right as it is. In a node with children, the object
    // may now fit into one of them.
    if (node.HasChildNodes() || !node.Bounds().Contains(object.Bounds())) {
        // Growing can throw, so it happens while the object is still filed in its old place.
        GrowToContain(object.Bounds());
        RemoveQuadObjectFromNode(object);
        InsertNodeObject(*m_root, object);
        // Must come last, since it may destroy `node`.
        CheckChildNodes(node.m_parent);
    }
}

void QuadTreeBase::GrowToContain(const QuadTreeRect& bounds) {
    RequireFinite(bounds);
    if (!m_root) {
        // One factor for both sides keeps the proportions of a minimum leaf. With a minimum of 10
        // by 20, bounds of 35 by 25 need max(4, 2, 1) = 4, so the root is 40 by 80.
        const double leaves = std::max({std::ceil(bounds.Width() / m_minLeafSize.Width()),
                                        std::ceil(bounds.Height() / m_minLeafSize.Height()), 1.0});
        m_root = MakeNode({bounds.X(), bounds.Y(), m_minLeafSize.Width() * leaves, m_minLeafSize.Height() * leaves});
    }
    while (!m_root->Bounds().Contains(bounds)) {
        ExpandRoot(bounds);
    }
}

// Doubles the root, with the old one as a quadrant. For a root at (0, 0) of 100 by 100 and a
// target at (150, -20), the old root stays west but not north: the new one starts at (0, -100),
// measures 200 by 200 and holds the old one as SW.
void QuadTreeBase::ExpandRoot(const QuadTreeRect& towards) {
    const QuadTreeRect old = m_root->Bounds();
    const bool staysNorth = old.Y() < towards.Y();
    const bool staysWest = old.X() < towards.X();
    auto root = MakeNode({staysWest ? old.X() : old.X() - old.Width(), staysNorth ? old.Y() : old.Y() - old.Height(),
                          old.Width() * 2, old.Height() * 2});
    // The halves equal the old root's size, which is never below the minimum, so all four children
    // exist. The old root then replaces one of them.
    SetupChildNodes(*root);

    const Direction quadrant =
        staysNorth ? (staysWest ? Direction::NW : Direction::NE) : (staysWest ? Direction::SW : Direction::SE);
    m_root->m_parent = root.get();
    root->m_nodes[static_cast<std::size_t>(quadrant)] = std::move(m_root);
    m_root = std::move(root);
}

std::unique_ptr<QuadTreeNode> QuadTreeBase::MakeNode(const QuadTreeRect& bounds) {
    RequireFinite(bounds);
    return std::make_unique<QuadTreeNode>(m_nextNodeId++, bounds);
}

void QuadTreeBase::SetupChildNodes(QuadTreeNode& node) {
    const QuadTreeRect& bounds = node.Bounds();
    const QuadTreeSize half(bounds.Width() / 2, bounds.Height() / 2);
    // The node stays a leaf, which may then hold more objects than the limit.
    if (half.Width() < m_minLeafSize.Width() || half.Height() < m_minLeafSize.Height()) {
        return;
    }
    for (const double y : {bounds.Y(), bounds.Y() + half.Height()}) {
        for (const double x : {bounds.X(), bounds.X() + half.Width()}) {
            node.m_nodes.emplace_back(MakeNode({{x, y}, half}))->m_parent = &node;
        }
    }
}

void QuadTreeBase::InsertNodeObject(QuadTreeNode& node, IQuadObject& object) {
    if (!node.Bounds().Contains(object.Bounds())) {
        throw Support::InvalidOperationException("This should not happen, child does not fit within node bounds");
    }
    if (!node.HasChildNodes() && node.m_objects.size() >= m_maxObjectsPerLeaf) {
        Split(node);
    }
    if (QuadTreeNode* child = ChildContaining(node, object.Bounds())) {
        InsertNodeObject(*child, object);
    } else {
        AddQuadObjectToNode(node, object);
    }
}

void QuadTreeBase::Split(QuadTreeNode& node) {
    SetupChildNodes(node);
    if (!node.HasChildNodes()) {
        return;
    }
    // Walks a copy because refiling removes objects from the node's own list. Those that cross a
    // dividing line stay here.
    for (IQuadObject* object : std::vector(node.m_objects)) {
        if (QuadTreeNode* child = ChildContaining(node, object->Bounds())) {
            RemoveQuadObjectFromNode(*object);
            InsertNodeObject(*child, *object);
        }
    }
}

// Folds each node whose whole branch is within the limit into a leaf, going upwards. With a limit
// of 2, three leaves of one object each fold once one of those objects is removed.
void QuadTreeBase::CheckChildNodes(QuadTreeNode* node) {
    for (; node != nullptr; node = node->m_parent) {
        std::vector<IQuadObject*> objects;
        Walk(node, [&](const QuadTreeNode& part) {
            objects.insert(objects.end(), part.m_objects.begin(), part.m_objects.end());
            return objects.size() <= m_maxObjectsPerLeaf;
        });
        if (objects.size() > m_maxObjectsPerLeaf) {
            // The ancestors hold at least these objects, so none of them can fold either.
            return;
        }
        // `objects` already includes the node's own, so both lists are cleared before all are
        // filed here again.
        node->m_nodes.clear();
        node->m_objects.clear();
        for (IQuadObject* object : objects) {
            AddQuadObjectToNode(*node, *object);
        }
    }
}

void QuadTreeBase::AddQuadObjectToNode(QuadTreeNode& node, IQuadObject& object) {
    node.m_objects.push_back(&object);
    m_filings.at(&object).node = &node;
}

QuadTreeNode& QuadTreeBase::RemoveQuadObjectFromNode(IQuadObject& object) {
    QuadTreeNode& node = *m_filings.at(&object).node;
    Support::RemoveFirst(node.m_objects, &object);
    return node;
}

QuadTreeNode* QuadTreeBase::ChildContaining(const QuadTreeNode& node, const QuadTreeRect& bounds) {
    for (const auto& child : node.m_nodes) {
        if (child->Bounds().Contains(bounds)) {
            return child.get();
        }
    }
    return nullptr;
}

void QuadTreeBase::Walk(const QuadTreeNode* node, const std::function<bool(const QuadTreeNode&)>& visit) {
    if (node != nullptr && visit(*node)) {
        for (const auto& child : node->m_nodes) {
            Walk(child.get(), visit);
        }
    }
}

} // namespace Orvane::Utils
