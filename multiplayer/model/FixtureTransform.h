/*
 * Supplies the fixed-point transform type, with its name and its reading and writing, that the
 * shared tagged-transform template needs to form FixtureTransform.
 */
#pragma once

#include "multiplayer/model/Transform.h"
#include "multiplayer/scene/fixtures/TaggedTransform.h"

namespace Orvane::NetworkModel {

struct FixtureTransformForms {
    using TransformType = NetworkModel::Transform;
    static constexpr const char* Name = "FixtureTransform";
    // Write and Read must stay a matching pair, since Read has to parse the bytes that Write
    // produced.
    static void Write(const NetworkModel::Transform& transform, IO::IWriter& writer) {
        TransformSerializer::Instance.Serialize(transform, writer);
    }
    static NetworkModel::Transform Read(IO::IReader& reader) { return TransformParser::Instance.Parse(reader); }
};

/// A named, tagged marker with its child points, in fixed point.
using FixtureTransform = Multiplayer::TaggedTransform<FixtureTransformForms>;

} // namespace Orvane::NetworkModel
