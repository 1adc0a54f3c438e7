#pragma once
// Reading layer masks from scene files. Include this where a component with a LayerMask field
// is registered.
#include "platform/physics/layer_mask.h"
#include "platform/scene/reflection.h"

namespace rv {

template <>
struct FieldCodec<LayerMask> {
    /// A list of layer numbers (0..31) or the mask's bits as a whole number (negative numbers are
    /// read as 32-bit two's complement, so -1 is every layer).
    static bool read(const Json& v, LayerMask& out, ReadContext& ctx);
    static void copy(const LayerMask& from, LayerMask& to, const ObjectMap&) { to = from; }
    /// The layers as a list, or -1 for every layer.
    static Json write(const LayerMask& value);
    static std::string typeName() { return "layer mask: [layer, ...] (0 to 31) or -1 for all"; }
    static Json schema();
};

}  // namespace rv
