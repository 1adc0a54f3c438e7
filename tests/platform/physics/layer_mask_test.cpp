// Layer masks in code and in scene files.
#include "platform/physics/layer_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/layer_mask_field.h"

namespace {

// Checks layer masks as sets of 32 bits, one per layer from 0 to 31, and how their field codec
// reads them from JSON. Problems is the context handed to the codec: it collects error messages so
// that a failed read can be shown to have been reported, drops deferred references and returns no
// assets.
struct Problems : rv::ReadContext {
    std::vector<std::string> seen;
    void error(const std::string& m) override { seen.push_back(m); }
    void deferReference(const std::string&, std::function<std::string(rv::SceneObject*)>) override {
    }
    std::shared_ptr<rv::Asset> loadAsset(const std::string&, std::type_index,
                                         std::string&) override {
        return nullptr;
    }
};

TEST(LayerMaskTest, HelpersSetAndClearSingleLayers) {
    static_assert(!rv::LayerMask::raycastDefault().contains(rv::kIgnoreRaycastLayer));
    const rv::LayerMask m = rv::LayerMask::only(3).with(31).without(3).with(0);
    // Layer 31 gives 0x80000000 and layer 0 gives 1; layer 3 was set first and then cleared again.
    EXPECT_EQ(m.bits, 0x80000001u);
    EXPECT_TRUE(m.contains(31));
    EXPECT_FALSE(m.contains(3));
    // Layers outside 0 to 31 have no bit, and shifting a 32-bit value that far would be undefined.
    // Such a layer is never contained, not even in everything(), and only(40) is the empty mask.
    EXPECT_FALSE(m.contains(32));
    EXPECT_FALSE(rv::LayerMask::everything().contains(-1));
    EXPECT_EQ(rv::LayerMask::only(40), rv::LayerMask::none());
    EXPECT_EQ(~rv::LayerMask::raycastDefault(), rv::LayerMask::only(2));
}

TEST(LayerMaskTest, ReadsListsAndNumbersFromSceneFiles) {
    struct Case {
        const char* json;
        uint32_t bits;  // expected when it reads
        bool reads;
    };
    // A list names layers, so [0, 4] is 1 + 16 = 0x11, while a bare number is the mask itself, so
    // 5 means layers 0 and 2. Both -1 and 4294967295 set all 32 bits; 4294967296 is 2^32 and no
    // longer fits.
    const Case cases[] = {
        {"[0, 4]", 0x11u, true},
        {"[]", 0u, true},
        {"5", 5u, true},
        {"-1", 0xFFFFFFFFu, true},
        {"4294967295", 0xFFFFFFFFu, true},
        {"[32]", 0, false},
        {"[-1]", 0, false},
        {"[1.5]", 0, false},
        {"\"Water\"", 0, false},
        {"4294967296", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Problems problems;
        // Starts from a value that no case expects, so a read that reports success without writing
        // the mask fails the comparison of bits.
        rv::LayerMask m(0xABCDu);
        const bool ok = rv::FieldCodec<rv::LayerMask>::read(rv::Json::parse(c.json), m, problems);
        EXPECT_EQ(ok, c.reads);
        EXPECT_EQ(problems.seen.empty(), c.reads);
        if (c.reads) {
            EXPECT_EQ(m.bits, c.bits);
        }
    }
}

}  // namespace
