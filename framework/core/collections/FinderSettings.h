#pragma once

/// What the multiplayer finders share.
struct FinderSettings {
    /// The initial capacity of their result lists.
    static constexpr int DefaultListCapacity = 20;
};
