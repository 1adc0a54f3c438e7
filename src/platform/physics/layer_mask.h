#pragma once
// Layer masks: which of the 32 object layers a query or a setting takes in.
#include <cstdint>

namespace rv {

/// The layer that rays leave out unless a mask names it.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kLayerCount = 32;

/// A set of layers (0..31), one bit per layer. In scene files: a list of layer numbers such as
/// [0, 4], or the bits as one whole number (-1 is every layer).
struct LayerMask {
    uint32_t bits = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t b) : bits(b) {}

    static constexpr LayerMask none() { return LayerMask(0u); }
    static constexpr LayerMask everything() { return LayerMask(0xFFFFFFFFu); }
    /// Just this layer; an empty mask when `layer` is outside 0..31.
    static constexpr LayerMask only(int layer) { return none().with(layer); }
    /// What rays take by default: every layer but the ignore-raycast layer.
    static constexpr LayerMask raycastDefault() {
        return everything().without(kIgnoreRaycastLayer);
    }

    /// False for layers outside 0..31.
    constexpr bool contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (bits >> layer) & 1u;
    }
    constexpr LayerMask with(int layer) const {
        return inRange(layer) ? LayerMask(bits | (1u << layer)) : *this;
    }
    constexpr LayerMask without(int layer) const {
        return inRange(layer) ? LayerMask(bits & ~(1u << layer)) : *this;
    }
    constexpr bool empty() const { return bits == 0; }

    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) {
        return LayerMask(a.bits | b.bits);
    }
    friend constexpr LayerMask operator&(LayerMask a, LayerMask b) {
        return LayerMask(a.bits & b.bits);
    }
    friend constexpr LayerMask operator~(LayerMask a) { return LayerMask(~a.bits); }
    friend constexpr bool operator==(LayerMask a, LayerMask b) = default;

  private:
    static constexpr bool inRange(int layer) { return layer >= 0 && layer < kLayerCount; }
};

}  // namespace rv
