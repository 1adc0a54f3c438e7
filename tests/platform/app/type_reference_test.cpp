// The reference of level files (docs/components.md, docs/scene-schema.json) is made from the type
// registry: each field's type, its default as the type is made in code, and the allowed names
// of an enumeration; the committed pages match what the program prints.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/assets/assets.h"
#include "platform/assets/type_reference.h"
#include "platform/physics/layer_mask_field.h"
#include "platform/scene/reflection.h"
#include "support/program_run.h"

namespace {

// The values are neither adjacent nor counted from zero, so a reference that printed an index or
// the bare number in place of the registered name would not match the rows below.
enum class Shade { Pale = 1, Deep = 4 };

// A plain record used as a list element. Its defaults are checked twice: as the first entry of the
// probe's stops and in the ReferenceStop table.
struct Stop {
    float at = 0.25f;
    Shade shade = Shade::Deep;
};

// Carries a field for each kind of type the reference words differently. The initial values here
// are the expected defaults in the test's rows, so change both together.
class ReferenceProbe : public rv::Component {
  public:
    float speed = 2.5f;
    int count = 3;
    bool loop = true;
    std::string label = "spout";
    rv::Vec3 offset{1, 0.5f, -2};
    rv::Color tint{0.8f, 0.6f, 0.4f, 1};
    // Held as a quaternion but shown as Euler degrees, so this default must survive the conversion
    // back to [0, 0, 90].
    rv::Quat turn = rv::quatFromEulerDegrees({0, 0, 90});
    Shade shade = Shade::Pale;
    // The first entry keeps Stop's own defaults and the second replaces both, which shows that
    // list entries print their actual values.
    std::vector<Stop> stops{Stop{}, Stop{0.75f, Shade::Pale}};
    rv::LayerMask layers = rv::LayerMask::only(3).with(5);
    rv::Ref<rv::Transform> target;
    std::shared_ptr<rv::TemplateAsset> prefab;
};

// Fills the registry that the whole process shares. The text names given here are what the pages
// show: Stop appears as ReferenceStop, not under its C++ name.
void registerProbe() {
    rv::TypeRegistry& r = rv::TypeRegistry::global();
    r.enumeration<Shade>({{"Pale", Shade::Pale}, {"Deep", Shade::Deep}});
    r.record<Stop>("ReferenceStop").field("at", &Stop::at).field("shade", &Stop::shade);
    r.component<ReferenceProbe>("ReferenceProbe")
        .field("speed", &ReferenceProbe::speed)
        .field("count", &ReferenceProbe::count)
        .field("loop", &ReferenceProbe::loop)
        .field("label", &ReferenceProbe::label)
        .field("offset", &ReferenceProbe::offset)
        .field("tint", &ReferenceProbe::tint)
        .field("turn", &ReferenceProbe::turn)
        .field("shade", &ReferenceProbe::shade)
        .field("stops", &ReferenceProbe::stops)
        .field("layers", &ReferenceProbe::layers)
        .field("target", &ReferenceProbe::target)
        .field("prefab", &ReferenceProbe::prefab);
}

TEST(TypeReferenceTest, EachFieldShowsItsTypeAndTheDefaultTheTypeIsMadeWith) {
    registerProbe();
    const std::string md = rv::typeReferenceMarkdown(rv::TypeRegistry::global());
    // Each row is searched for as a substring, so other registered types and the order of the
    // fields do not matter. The last entry runs from heading to first row, which pins that a
    // record gets a table of its own.
    for (const char* row : {
             "| `speed` | number | `2.5` |",
             "| `count` | whole number | `3` |",
             "| `loop` | true or false | `true` |",
             "| `label` | text | `\"spout\"` |",
             "| `offset` | [x, y, z] | `[1, 0.5, -2]` |",
             "| `tint` | colour [r, g, b, a] or \"#rrggbb\" | `[0.8, 0.6, 0.4, 1]` |",
             "| `turn` | [x, y, z] Euler degrees | `[0, 0, 90]` |",
             "| `shade` | one of Pale, Deep | `\"Pale\"` |",
             "| `stops` | list of ReferenceStop | `[{\"at\": 0.25, \"shade\": \"Deep\"}, {\"at\": "
             "0.75, \"shade\": \"Pale\"}]` |",
             "| `layers` | layer mask: [layer, ...] (0 to 31) or -1 for all | `[3, 5]` |",
             "| `target` | object path | none |",
             "| `prefab` | asset path (Template) | none |",
             "### ReferenceStop\n\n| field | type | default |\n|---|---|---|\n| `at` | number | "
             "`0.25` |",
         })
        EXPECT_NE(md.find(row), std::string::npos) << row;

    const rv::Json schema = rv::sceneFileSchema(rv::TypeRegistry::global());
    const rv::Json& probe = schema["$defs"]["ReferenceProbe"];
    // The whole object is compared, so an extra key in the description of a plain number fails as
    // well.
    EXPECT_EQ(probe["properties"]["speed"], rv::Json({{"type", "number"}, {"default", 2.5}}));
    EXPECT_EQ(probe["properties"]["shade"]["default"], "Pale");
    EXPECT_EQ(probe["properties"]["shade"]["anyOf"][0]["enum"], rv::Json({"Pale", "Deep"}));
    EXPECT_EQ(probe["properties"]["stops"]["items"]["$ref"], "#/$defs/ReferenceStop");
    EXPECT_EQ(probe["properties"]["offset"]["minItems"], 3);
    // registerProbe registers no "enabled" field; the schema has to add it to the component by
    // itself.
    EXPECT_EQ(probe["properties"]["enabled"]["type"], "boolean");
    // With this set to false, a schema validator reports a misspelled field instead of accepting
    // it.
    EXPECT_EQ(probe["additionalProperties"], false);
    EXPECT_TRUE(schema["$defs"]["ReferenceStop"]["properties"].contains("shade"));
    // The component list picks each type's own definition by its "type".
    bool picked = false;
    for (const rv::Json& c : schema["$defs"]["_Component"]["allOf"])
        picked |= c["then"]["$ref"] == "#/$defs/ReferenceProbe";
    EXPECT_TRUE(picked);
    // Every key an object may hold is described.
    for (const auto& [key, value] : schema["$defs"]["_Object"]["properties"].items())
        EXPECT_TRUE(value.is_object() && !value.empty()) << key;
}

std::string runProgram(const std::string& args, int& exitCode) {
    const rv::test::ProgramRun r = rv::test::runGame(args);
    exitCode = r.exitCode;
    return r.output;
}

// Read in binary so that line endings are compared as they are stored. A file that cannot be
// opened gives an empty text, which the caller checks for.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The first line where two texts part, for a message that says where a page went stale.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string lx, ly;
    for (int line = 1;; ++line) {
        const bool hx = static_cast<bool>(std::getline(x, lx));
        const bool hy = static_cast<bool>(std::getline(y, ly));
        // Texts that differ only in a final newline also end here, since getline yields the same
        // lines for both.
        if (!hx && !hy) return "";
        if (!hx || !hy || lx != ly)
            return "line " + std::to_string(line) + ":\n  committed: " + (hx ? lx : "(end)") +
                   "\n  printed:   " + (hy ? ly : "(end)");
    }
}

TEST(TypeReferenceTest, TheCommittedPagesMatchWhatTheProgramPrints) {
    // Starting from the assets folder makes the path independent of the directory the test is run
    // in.
    const std::string docs = std::string(RIVULET_SOURCE_ASSETS) + "/../docs/";
    const std::pair<const char*, const char*> pages[] = {
        {"--describe-types", "components.md"},
        {"--describe-types=schema", "scene-schema.json"},
    };
    for (const auto& [flag, page] : pages) {
        int exitCode = -1;
        const std::string printed = runProgram(flag, exitCode);
        EXPECT_EQ(exitCode, 0) << printed;
        const std::string committed = readFile(docs + page);
        EXPECT_FALSE(committed.empty()) << "docs/" << page << " is missing";
        // Comparing inside EXPECT_TRUE keeps both full pages out of a failure message; the first
        // differing line is given instead.
        EXPECT_TRUE(committed == printed)
            << "docs/" << page << " is not what `rivulet " << flag << "` prints; run\n  "
            << "./build/rivulet " << flag << " > docs/" << page << "\n"
            << firstDifference(committed, printed);
    }
    int exitCode = -1;
    // An unknown format must end with code 2 and name the accepted ones, not fall back to one of
    // the pages.
    const std::string wrong = runProgram("--describe-types=yaml", exitCode);
    EXPECT_EQ(exitCode, 2);
    EXPECT_NE(wrong.find("--describe-types prints markdown or schema"), std::string::npos) << wrong;
}

}  // namespace
