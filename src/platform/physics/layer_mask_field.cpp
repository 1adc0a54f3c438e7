/*
 * Converts layer masks between scene JSON and their 32 bits. Reading accepts either a whole number
 * of raw bits or a list of layer numbers, and reports what it rejects through the context while
 * leaving the output untouched. Writing produces a form that reads back to the same mask.
 */
#include "platform/physics/layer_mask_field.h"

#include <string>

namespace rv {

bool FieldCodec<LayerMask>::read(const Json& v, LayerMask& out, ReadContext& ctx) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
        const long long n = v.get<long long>();
        // The range spans signed and unsigned 32-bit values, so -1 and 4294967295 both mean every
        // layer.
        if (n < INT32_MIN || n > static_cast<long long>(UINT32_MAX)) {
            ctx.error("a layer mask as a number must fit in 32 bits, found " + detail::describe(v));
            return false;
        }
        out = LayerMask(static_cast<uint32_t>(n));
        return true;
    }
    if (!v.is_array()) {
        ctx.error("expected a list of layer numbers or a whole number, found " +
                  detail::describe(v));
        return false;
    }
    // Filled aside so a bad item midway changes nothing in out. Duplicates merge; an empty list
    // gives an empty mask.
    LayerMask mask;
    for (const Json& item : v) {
        if (!item.is_number_integer() || item.get<long long>() < 0 ||
            item.get<long long>() >= kLayerCount) {
            ctx.error("a layer is a number from 0 to 31, found " + detail::describe(item));
            return false;
        }
        mask = mask.with(item.get<int>());
    }
    out = mask;
    return true;
}

Json FieldCodec<LayerMask>::write(const LayerMask& value) {
    if (value == LayerMask::everything()) return -1;
    Json layers = Json::array();
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (value.contains(layer)) layers.push_back(layer);
    return layers;
}

Json FieldCodec<LayerMask>::schema() {
    return {
        {"anyOf",
         Json::array({{{"type", "array"},
                       {"items", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}},
                      {{"type", "integer"}, {"minimum", INT32_MIN}, {"maximum", UINT32_MAX}}})}};
}

}  // namespace rv
