/*
 * Keeps the process-wide table of registered types and turns JSON values into C++ fields and back.
 * The codecs in the header reach the table through the small functions in detail, which look a
 * type up by its type_index and then loop over its fields' read, write and copy functions. Records
 * nest this way: a field's codec may call readRecord again for its own type. Readers report a
 * problem to the ReadContext and return false instead of throwing, so loading can go on and
 * collect more problems. Types and enumerations must be registered before a value of them is read
 * or written.
 */
#include "platform/scene/reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/base/json_limits.h"
#include "platform/base/number_text.h"
#include "platform/scene/type_names.h"

namespace rv {

// Built on the first call, so registrations that run during static initialisation find a finished
// registry whatever order the source files start in.
TypeRegistry& TypeRegistry::global() {
    static TypeRegistry r;
    return r;
}

// Gives the entry that a TypeBuilder then fills. Each TypeInfo lives in its own heap block, so the
// pointers held by byType_ and by builders stay valid as the maps grow. A repeated name gets the
// same object back, which keeps earlier pointers good.
TypeInfo& TypeRegistry::add(const std::string& name, std::type_index type, TypeInfo::Kind kind) {
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        // Registering again (a second registration call) starts the field list afresh.
        it->second->fields.clear();
        return *it->second;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->kind = kind;
    info->type = type;
    // Taken before the move below, which leaves info empty.
    TypeInfo& ref = *info;
    byType_[type] = &ref;
    byName_.emplace(name, std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const std::map<std::string, int>* TypeRegistry::enumNames(std::type_index type) const {
    auto it = enums_.find(type);
    return it == enums_.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::componentNames() const {
    std::vector<std::string> out;
    for (const auto& [n, info] : byName_)
        if (info->kind == TypeInfo::Kind::Component) out.push_back(n);
    return out;
}

std::vector<const TypeInfo*> TypeRegistry::types() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [n, info] : byName_)
        out.push_back(info.get());
    return out;
}

void TypeRegistry::copyFields(const TypeInfo& info, const void* from, void* to,
                              const ObjectMap& map) {
    for (const FieldInfo& f : info.fields)
        f.copy(from, to, map);
}

namespace detail {

namespace {
// An enumeration's names in the order of their values (the order they are declared in, mostly).
std::vector<std::pair<std::string, int>> sortedByValue(const std::map<std::string, int>& names) {
    std::vector<std::pair<std::string, int>> out(names.begin(), names.end());
    // Stable, so names that share a value stay in the alphabetical order the map gave them.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return out;
}
}  // namespace

const TypeInfo* findType(std::type_index t) {
    return TypeRegistry::global().find(t);
}

const std::map<std::string, int>* enumNames(std::type_index t) {
    return TypeRegistry::global().enumNames(t);
}

std::string describe(const Json& v) {
    return jsonPreview(v, 40);
}

std::string outsideRange(double value, double min, double max) {
    // NaN fails both comparisons and so counts as outside.
    if (value >= min && value <= max) return "";
    auto text = [](double d) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.9g", d);
        return std::string(buffer);
    };
    return "the value " + text(value) + " is outside what this field takes (" + text(min) + " to " +
           text(max) + ")";
}

// Expects a JSON number; the codecs check that first. On failure out keeps its value. A decimal
// such as 3.0 is taken as 3, while 2.5 is refused.
bool readWhole(const Json& v, long long min, long long max, long long& out, ReadContext& ctx) {
    // Must come before the signed case: is_number_integer is true for unsigned values too, and
    // reading one above LLONG_MAX as a long long would turn it negative.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(max)) {
            ctx.error("the whole number " + std::to_string(u) + " does not fit this field (" +
                      std::to_string(min) + " to " + std::to_string(max) + ")");
            return false;
        }
        out = static_cast<long long>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<long long>();
        if (i < min || i > max) {
            ctx.error("the whole number " + std::to_string(i) + " does not fit this field (" +
                      std::to_string(min) + " to " + std::to_string(max) + ")");
            return false;
        }
        out = i;
        return true;
    }
    const double d = v.get<double>();
    // Also refuses NaN, which never equals itself; an infinity passes here and fails the range
    // test below.
    if (std::floor(d) != d) {
        ctx.error("expected a whole number, found " + describe(v));
        return false;
    }
    if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max))) {
        ctx.error("the whole number " + describe(v) + " does not fit this field (" +
                  std::to_string(min) + " to " + std::to_string(max) + ")");
        return false;
    }
    out = static_cast<long long>(d);
    return true;
}

bool readDecimal(const Json& v, double& out, ReadContext& ctx) {
    const double d = v.get<double>();
    // Written as a negated <= so that NaN is refused too; a plain > would let it through.
    if (!(std::fabs(d) <= kMaxDecimal)) {
        ctx.error("the number " + describe(v) + " is beyond the largest a field takes (" +
                  describe(Json(kMaxDecimal)) + " either way)");
        return false;
    }
    out = d;
    return true;
}

// Fills out as it goes, so a bad third number leaves the first two already written. The codecs
// therefore pass a local array and assign the field only after success.
bool readFloats(const Json& v, float* out, int n, ReadContext& ctx, const char* what) {
    if (!v.is_array() || static_cast<int>(v.size()) != n) {
        ctx.error("expected a list of " + std::to_string(n) + " " + what + ", found " +
                  describe(v));
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!v[static_cast<size_t>(i)].is_number()) {
            ctx.error("expected a list of " + std::to_string(n) + " " + what + ", found " +
                      describe(v));
            return false;
        }
        double d = 0;
        if (!readDecimal(v[static_cast<size_t>(i)], d, ctx)) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Goes through the shortest text because widening the float directly would show its binary error:
// 0.8f becomes the text 0.8, then the double 0.8. JSON has no infinity or NaN, so those become
// null.
Json floatJson(float f) {
    if (!std::isfinite(f)) return nullptr;
    // The 1e15 bound keeps the cast within a long long; a float can reach about 3e38.
    const double d = std::strtod(shortestText(f).c_str(), nullptr);
    // Whole values are written as whole numbers: [1, 0, 0], not [1.0, 0.0, 0.0].
    if (d == std::trunc(d) && std::fabs(d) < 1e15) return static_cast<long long>(d);
    return d;
}

Json floatsJson(const float* f, int n) {
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back(floatJson(f[i]));
    return list;
}

Json fixedListSchema(const Json& item, int n) {
    return {{"type", "array"}, {"items", item}, {"minItems", n}, {"maxItems", n}};
}

std::string typeNameOf(const std::type_info& t) {
    if (const TypeInfo* info = findType(std::type_index(t))) return info->name;
    if (const std::string* name = registeredTypeName(t)) return *name;
    return demangledTypeName(t);
}

Json writeRecord(const TypeInfo& info, const void* owner) {
    // Starts as an object, so a record without fields is written as {} and not null.
    Json out = Json::object();
    for (const FieldInfo& f : info.fields)
        if (f.write) out[f.name] = f.write(owner);
    return out;
}

// The first name in alphabetical order wins when several share the value. A value without a name
// is written as its number.
Json enumJson(std::type_index t, int value) {
    if (const auto* names = enumNames(t))
        for (const auto& [name, v] : *names)
            if (v == value) return name;
    return value;
}

std::string enumName(std::type_index t) {
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free, which
    // also accepts the null returned on failure.
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : t.name();
    std::free(d);
    if (name.rfind("rv::", 0) == 0) name = name.substr(4);
    return name;
}

std::string enumValuesText(std::type_index t) {
    const auto* names = enumNames(t);
    if (!names) return "";
    std::string s;
    for (const auto& [name, v] : sortedByValue(*names))
        s += (s.empty() ? "" : ", ") + name;
    return s;
}

std::string enumTypeName(std::type_index t) {
    const auto* names = enumNames(t);
    // Eight names are still listed in place; nine give the reference.
    if (!names) return "whole number";
    // Long lists are given once, under the enumeration's name.
    if (names->size() > kEnumValuesInline) return enumName(t) + " (a name, see Enumerations)";
    return "one of " + enumValuesText(t);
}

Json enumSchema(std::type_index t) {
    const auto* names = enumNames(t);
    if (!names) return {{"type", "integer"}};
    Json values = Json::array();
    for (const auto& [name, v] : sortedByValue(*names))
        values.push_back(name);
    // The value's number is read too, as older files may hold it.
    return {{"anyOf", Json::array({{{"enum", values}}, {{"type", "integer"}}})}};
}

// Fields absent from the JSON keep the values they had. A bad field doesn't undo the others, so
// after false the owner may be partly filled.
bool readRecord(const TypeInfo& info, void* owner, const Json& value, ReadContext& ctx) {
    if (!value.is_object()) {
        ctx.error("expected an object of " + info.name + " fields, found " + describe(value));
        return false;
    }
    bool ok = true;
    for (const auto& [key, v] : value.items()) {
        const FieldInfo* f = info.field(key);
        if (!f) {
            ctx.error(info.name + " has no field \"" + key + "\"");
            ok = false;
            continue;
        }
        // The read stands before && so that it runs even after an earlier failure; swapped, the
        // first problem would hide the rest.
        ok = f->read(owner, v, ctx) && ok;
    }
    return ok;
}

void copyRecord(const TypeInfo& info, const void* from, void* to, const ObjectMap& map) {
    TypeRegistry::copyFields(info, from, to, map);
}

}  // namespace detail

Json FieldCodec<Color>::schema() {
    return {{"anyOf", Json::array({detail::fixedListSchema({{"type", "number"}}, 4),
                                   detail::fixedListSchema({{"type", "number"}}, 3),
                                   {{"type", "string"},
                                    {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}}})}};
}

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Assigns out only once the whole colour is valid.
bool FieldCodec<Color>::read(const Json& v, Color& out, ReadContext& ctx) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1, so the six-digit form is opaque.
            float ch[4] = {0, 0, 0, 1};
            bool ok = true;
            // i steps over digit pairs, skipping the '#'. For "#ff8800", i = 0 reads "ff" into
            // ch[0] as 255 / 255 = 1, i = 2 reads "88" into ch[1] as 136 / 255, about 0.533, and i
            // = 4 reads "00" into ch[2] as 0. Nine characters add i = 6 for alpha.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = hexDigit(s[i + 1]), lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
                if (hi < 0 || lo < 0)
                    ok = false;
                else
                    ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = Color(ch[0], ch[1], ch[2], ch[3]);
                return true;
            }
        }
        ctx.error("expected a colour such as \"#ff8800\", found " + detail::describe(v));
        return false;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float f[4] = {0, 0, 0, 1};
        // Reports its own problem, so nothing is added here. Channels aren't held to 0 to 1: a 2.0
        // is kept as it is.
        if (!detail::readFloats(v, f, static_cast<int>(v.size()), ctx, "colour channels"))
            return false;
        out = Color(f[0], f[1], f[2], f[3]);
        return true;
    }
    ctx.error("expected a colour [r, g, b, a] or \"#rrggbb\", found " + detail::describe(v));
    return false;
}

}  // namespace rv
