/*
 * Turns the type registry into two descriptions of the level files: a Markdown page and a JSON
 * Schema. Both entry points register the template's type name first, pick types by kind with
 * typesOf, and take default values from an instance made in code through defaultsOf. The Markdown
 * path writes a table for each type that has fields and puts the larger enumerations at the end.
 * The schema path stores a definition per type under "$defs" and ties them together by "$ref", so
 * an object can hold components and further objects.
 */
#include "platform/assets/type_reference.h"

#include <algorithm>

#include "platform/assets/scene_builder.h"
#include "platform/scene/type_names.h"

namespace rv {

namespace {

// The result keeps the registry's order, which therefore sets the order of types on the page and
// in the schema's type lists. It holds the registry's own pointers, so the registry must outlive
// it.
std::vector<const TypeInfo*> typesOf(const TypeRegistry& registry, TypeInfo::Kind kind) {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo* t : registry.types())
        if (t->kind == kind) out.push_back(t);
    return out;
}

// The fields' values in a type as made in code; null for a field whose default cannot be
// told (a type with no default value).
Json defaultsOf(const TypeInfo& info) {
    Json out = Json::object();
    if (!info.withDefault) return out;
    info.withDefault([&](const void* made) {
        // A field without a writer gets no key at all, which is different from a key holding null.
        // Callers have to test with contains() before they read a default.
        for (const FieldInfo& f : info.fields)
            if (f.write) out[f.name] = f.write(made);
    });
    return out;
}

// Makes text fit one table cell. A bare "|" would start a new column and a line break would end
// the row, so "a|b" becomes "a\|b" and a line break becomes a blank.
std::string cell(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    return out;
}

// JSON on one line with a blank after each comma: [1, 0.5, 0].
std::string compact(const Json& v) {
    if (v.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) s += ", ";
            s += compact(v[i]);
        }
        return s + "]";
    }
    if (v.is_object()) {
        std::string s = "{";
        bool first = true;
        for (const auto& [key, value] : v.items()) {
            if (!first) s += ", ";
            first = false;
            // Dumping the key as a JSON string adds its quotes and escapes. With the recursion
            // below, {"a":[1,2]} comes out as {"a": [1, 2]}.
            s += Json(key).dump();
            s += ": ";
            s += compact(value);
        }
        return s + "}";
    }
    return v.dump();
}

// Null is written as a plain word, without backticks, so that it cannot be taken for the JSON
// string "none", which would appear as `"none"`.
std::string defaultText(const Json& v) {
    if (v.is_null()) return "none";
    std::string text = "`";
    text += compact(v);
    text += '`';
    return text;
}

void describeType(std::string& md, const TypeInfo& info, const char* note) {
    md += "### " + info.name + "\n\n";
    if (note) md += std::string(note) + "\n\n";
    // A type without fields returns here, so no table is written with a header and no rows.
    if (info.fields.empty()) {
        md += "No fields.\n\n";
        return;
    }
    const Json defaults = defaultsOf(info);
    md += "| field | type | default |\n|---|---|---|\n";
    for (const FieldInfo& f : info.fields) {
        const std::string type = f.typeName ? f.typeName() : "";
        // The test comes first because a const Json must not be indexed by a key it lacks. A field
        // whose default is unknown gets a blank cell.
        const std::string value =
            defaults.contains(f.name) ? defaultText(defaults[f.name]) : std::string("");
        md += "| `" + f.name + "` | " + cell(type) + " | " + cell(value) + " |\n";
    }
    md += "\n";
}

// A type's fields as the properties of a JSON object, with their defaults.
Json fieldProperties(const TypeInfo& info) {
    const Json defaults = defaultsOf(info);
    Json properties = Json::object();
    for (const FieldInfo& f : info.fields) {
        // A field without a schema function gets {}, which in JSON Schema accepts any value.
        Json p = f.schema ? f.schema() : Json::object();
        // Null defaults are dropped together with unknown ones, so each "default" added here is an
        // actual value.
        if (defaults.contains(f.name) && !defaults[f.name].is_null())
            p["default"] = defaults[f.name];
        properties[f.name] = std::move(p);
    }
    return properties;
}

Json vec(int n) {
    return detail::fixedListSchema({{"type", "number"}}, n);
}

// What each key of an object holds (SceneBuilder reads them).
Json objectKeySchema(const std::string& key) {
    // sceneFileSchema calls this for each key in SceneBuilder::objectKeys(), so a key added there
    // needs a branch here as well.
    if (key == "name") return {{"type", "string"}};
    if (key == "tag") return {{"type", "string"}};
    if (key == "layer") return {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}};
    if (key == "active") return {{"type", "boolean"}, {"default", true}};
    if (key == "position") return vec(3);
    if (key == "rotation") {
        Json r = vec(3);
        r["description"] = "Euler angles in degrees";
        return r;
    }
    if (key == "scale") return vec(3);
    if (key == "ui") {
        Json p = Json::object();
        for (const char* k : {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"})
            p[k] = vec(2);
        // With additionalProperties false, a misspelt layout key is reported instead of being
        // ignored.
        return {{"type", "object"}, {"properties", p}, {"additionalProperties", false}};
    }
    // The doubled braces matter: {{"$ref", x}} is an object with one key, while {"$ref", x} would
    // become an array of two strings.
    if (key == "components")
        return {{"type", "array"}, {"items", {{"$ref", "#/$defs/_Component"}}}};
    if (key == "children") return {{"type", "array"}, {"items", {{"$ref", "#/$defs/_Object"}}}};
    if (key == "template")
        return {{"type", "string"}, {"description", "the asset path of a template to copy"}};
    if (key == "overrides") return {{"type", "array"}, {"items", {{"$ref", "#/$defs/_Override"}}}};
    return Json();  // not described: the test of the reference catches it
}

// {"type": <one of names>} with each name's own definition picked by the value of "type".
Json pickedByType(const std::vector<const TypeInfo*>& types) {
    // For "type": "GoalScore" only the case with that constant applies its "then", which checks
    // the object against "#/$defs/GoalScore". The caller must therefore put a definition in
    // "$defs" for each type it passes.
    Json names = Json::array(), cases = Json::array();
    for (const TypeInfo* t : types) {
        names.push_back(t->name);
        // An "if" on "properties" also holds when "type" is missing, so all cases would apply
        // then. The "required" entry below makes such an object fail in any case.
        cases.push_back({{"if", {{"properties", {{"type", {{"const", t->name}}}}}}},
                         {"then", {{"$ref", "#/$defs/" + t->name}}}});
    }
    return {{"type", "object"},
            {"required", Json::array({"type"})},
            {"properties", {{"type", {{"enum", names}}}}},
            {"allOf", cases}};
}

// Templates are assets of their own kind, named in fields by their path.
void nameTemplates() {
    // Both public functions call this before they ask a field for its type name or schema, so
    // either of them can run first.
    registerTypeName(typeid(TemplateAsset), "Template");
}

}  // namespace

std::string typeReferenceMarkdown(const TypeRegistry& registry) {
    nameTemplates();
    std::string md =
        "# Component and asset types\n"
        "\n"
        "Every type a level file can name, with its fields: what each holds and its value when "
        "the\nfile leaves it out. Printed by `rivulet --describe-types` from the types the game "
        "registers;\na test checks that this page matches, so regenerate it after changing a "
        "type:\n"
        "\n"
        "```sh\n"
        "./build/rivulet --describe-types > docs/components.md\n"
        "./build/rivulet --describe-types=schema > docs/scene-schema.json\n"
        "```\n"
        "\n"
        "How the files are laid out is in [scene-format.md](scene-format.md). Object paths are "
        "paths\nfrom the root of the scene or template (\"Goal/Glass\"), asset paths are paths "
        "under the asset\nfolder without \".json\" (\"Settings/GameSettings\"). A default "
        "\"none\" is an empty reference.\n"
        "\n";
    // Each kind of type under its own heading.
    const std::pair<TypeInfo::Kind, const char*> sections[] = {
        {TypeInfo::Kind::Component,
         "## Components\n"
         "\n"
         "Each goes in an object's `\"components\"` list as `{\"type\": NAME, ...fields}`; "
         "besides its\nfields every component takes `\"enabled\"` (true or false, default "
         "`true`).\n"
         "\n"},
        {TypeInfo::Kind::Asset,
         "## Asset types\n"
         "\n"
         "A settings file is one object: `{\"type\": NAME, ...fields}`.\n"
         "\n"},
        {TypeInfo::Kind::Record,
         "## Records\n"
         "\n"
         "Values made of fields, found inside other fields (in lists, most often): a JSON "
         "object of\nthe fields.\n"
         "\n"},
    };
    // The array fixes the order of the sections, and a heading is written even when no type of its
    // kind is registered.
    for (const auto& [kind, heading] : sections) {
        md += heading;
        for (const TypeInfo* t : typesOf(registry, kind))
            describeType(md, *t, nullptr);
    }
    // Only enumerations with more names than kEnumValuesInline get an entry; one exactly at the
    // limit does not.
    std::vector<std::pair<std::string, std::string>> enums;
    for (const auto& [type, names] : registry.enumerations())
        if (names.size() > detail::kEnumValuesInline)
            enums.emplace_back(detail::enumName(type), detail::enumValuesText(type));
    if (!enums.empty()) {
        // Sorting by name keeps the page independent of the order in which the registry yields its
        // enumerations.
        std::sort(enums.begin(), enums.end());
        md +=
            "## Enumerations\n"
            "\n"
            "Fields that take one of many names (the value's number is read as well).\n"
            "\n";
        for (const auto& [name, values] : enums)
            md += "### " + name + "\n\n" + values + "\n\n";
    }
    // Each section ends with a blank line, so the page would too. This leaves a single newline at
    // the end: "text\n\n" becomes "text\n". The size test keeps the index of the second-to-last
    // character valid.
    while (md.size() > 1 && md[md.size() - 1] == '\n' && md[md.size() - 2] == '\n')
        md.pop_back();
    return md;
}

Json sceneFileSchema(const TypeRegistry& registry) {
    nameTemplates();
    Json defs = Json::object();
    const auto components = typesOf(registry, TypeInfo::Kind::Component);
    const auto assets = typesOf(registry, TypeInfo::Kind::Asset);
    for (const TypeInfo* t : components) {
        Json properties = fieldProperties(*t);
        // "type" and "enabled" are not among the reflected fields but must be listed, because
        // additionalProperties is false and would reject them. They are set after the fields and
        // so replace a field of the same name.
        properties["type"] = {{"const", t->name}};
        properties["enabled"] = {{"type", "boolean"}, {"default", true}};
        defs[t->name] = {
            {"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
    }
    for (const TypeInfo* t : assets) {
        Json properties = fieldProperties(*t);
        properties["type"] = {{"const", t->name}};
        defs[t->name] = {
            {"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
    }
    // Records get no "type" property: the field that holds a record already determines which one
    // it is.
    for (const TypeInfo* t : typesOf(registry, TypeInfo::Kind::Record))
        defs[t->name] = {{"type", "object"},
                         {"properties", fieldProperties(*t)},
                         {"additionalProperties", false}};

    Json objectKeys = Json::object();
    for (const char* key : SceneBuilder::objectKeys())
        objectKeys[key] = objectKeySchema(key);
    // The leading underscore sets these definitions apart from the registered types, which share
    // "$defs" under their own names. "_Object" refers to itself through "children", so nesting has
    // no depth limit.
    defs["_Object"] = {
        {"type", "object"}, {"properties", objectKeys}, {"additionalProperties", false}};
    // "object" is not required, since leaving it out means the copy's root. "value" is {} and
    // accepts anything, so its match with the named field is not checked by the schema.
    defs["_Override"] = {
        {"type", "object"},
        {"required", Json::array({"component", "field", "value"})},
        {"properties",
         {{"object",
           {{"type", "string"},
            {"description", "a path inside the template copy; \"\" or left out: its root"}}},
          {"component", {{"type", "string"}}},
          {"field", {{"type", "string"}}},
          {"value", Json::object()}}},
        {"additionalProperties", false}};
    // Components and assets are picked from separate lists, so a component's name is refused as
    // the type of a settings file and the other way round.
    defs["_Component"] = pickedByType(components);
    defs["_AssetFile"] = pickedByType(assets);
    defs["_SceneFile"] = {
        {"type", "object"},
        {"required", Json::array({"objects"})},
        {"properties",
         {{"name", {{"type", "string"}}},
          {"generated", {{"type", "string"}}},
          {"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/_Object"}}}}}}},
        {"additionalProperties", false}};
    // A template file is an ordinary object that must also have a name; objects in a scene or
    // below a template's root may leave it out here.
    Json templateFile = {{"allOf", Json::array({{{"$ref", "#/$defs/_Object"}},
                                                {{"required", Json::array({"name"})}}})}};
    defs["_TemplateFile"] = templateFile;

    // A file with "objects" is a scene, one with "type" a settings asset, any other a template.
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "Rivulet scene, template and settings files"},
            {"description",
             "Made by rivulet --describe-types=schema from the registered types; "
             "docs/scene-format.md describes the files."},
            {"if", {{"required", Json::array({"objects"})}}},
            {"then", {{"$ref", "#/$defs/_SceneFile"}}},
            {"else",
             {{"if", {{"required", Json::array({"type"})}}},
              {"then", {{"$ref", "#/$defs/_AssetFile"}}},
              {"else", {{"$ref", "#/$defs/_TemplateFile"}}}}},
            {"$defs", defs}};
}

}  // namespace rv
