#pragma once
// Field reflection: component, asset and record types registered by name with their authored
// fields, so scene files can create and fill them and copies can carry them over.
#include <climits>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/math.h"
#include "platform/scene/asset.h"
#include "platform/scene/component.h"
#include "platform/scene/content_limits.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/type_names.h"

namespace rv {

using Json = nlohmann::json;

/// What a field reader needs from whoever is loading: somewhere to report problems, a way to
/// resolve references to objects once the whole tree exists, and the asset loader.
class ReadContext {
  public:
    virtual ~ReadContext() = default;
    /// Reports a problem with the field being read.
    virtual void error(const std::string& message) = 0;
    /// Resolves an object path after the whole tree is built; `set` returns "" or a problem.
    virtual void deferReference(const std::string& path,
                                std::function<std::string(SceneObject*)> set) = 0;
    /// Loads (or shares) the asset at `path` of the given type; nullptr with `problem` set.
    virtual std::shared_ptr<Asset> loadAsset(const std::string& path, std::type_index type,
                                             std::string& problem) = 0;
};

/// Maps an object of the copied subtree to its copy; objects outside map to themselves.
using ObjectMap = std::function<SceneObject*(SceneObject*)>;

/// The values a number field, or each number of a vector field, takes. A value outside is a
/// content problem and the field keeps the value it had.
struct FieldRange {
    double min = -kMaxDecimal;
    double max = kMaxDecimal;
};

struct FieldInfo {
    std::string name;
    /// Set for fields registered with a range (the documented limits list them).
    std::optional<FieldRange> range;
    std::function<bool(void* owner, const Json& value, ReadContext& ctx)> read;
    std::function<void(const void* from, void* to, const ObjectMap& map)> copy;
    /// The field's value in `owner` as a file would hold it (references as null).
    std::function<Json(const void* owner)> write;
    /// What the field holds: a short name for people ("number", "[x, y, z]", "one of ...") and
    /// a JSON Schema for editors. Asked when needed, so enumerations and record types registered
    /// later are known.
    std::function<std::string()> typeName;
    std::function<Json()> schema;
};

/// A problem that a component type's own check finds in authored content, once its scene is
/// built: the object it is about, then as in every content problem the component, the field
/// and what is wrong.
struct ContentNote {
    const SceneObject* object = nullptr;
    std::string component;
    std::string field;
    std::string message;
};

struct TypeInfo {
    enum class Kind { Component, Asset, Record };
    std::string name;
    Kind kind = Kind::Record;
    std::type_index type = std::type_index(typeid(void));
    std::vector<FieldInfo> fields;
    std::function<Component&(SceneObject&)> addTo;      // components
    std::function<std::shared_ptr<Asset>()> makeAsset;  // assets
    /// Components: what the content checker asks of a built, never-run copy (may be empty).
    std::function<std::vector<ContentNote>(const Component&)> check;
    /// Calls `use` with a value of the type as made in code, before any file fills it: the
    /// defaults of its fields.
    std::function<void(const std::function<void(const void*)>& use)> withDefault;
    const FieldInfo* field(std::string_view n) const {
        for (const FieldInfo& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class TypeRegistry;

template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
const TypeInfo* findType(std::type_index t);
bool readRecord(const TypeInfo& info, void* owner, const Json& value, ReadContext& ctx);
void copyRecord(const TypeInfo& info, const void* from, void* to, const ObjectMap& map);
const std::map<std::string, int>* enumNames(std::type_index t);
std::string describe(const Json& v);
/// A whole number from `min` to `max` (a value outside is reported, never wrapped or cut).
bool readWhole(const Json& v, long long min, long long max, long long& out, ReadContext& ctx);
/// A finite number no larger in magnitude than kMaxDecimal.
bool readDecimal(const Json& v, double& out, ReadContext& ctx);
/// The problem with a value outside [min, max], or "" when it is inside.
std::string outsideRange(double value, double min, double max);
bool readFloats(const Json& v, float* out, int n, ReadContext& ctx, const char* what);
/// A float as JSON, with the shortest decimals that read back to the same float (0.8f is 0.8,
/// not 0.800000011920929).
Json floatJson(float f);
Json floatsJson(const float* f, int n);
/// {"type": "array", "items": item, "minItems": n, "maxItems": n}
Json fixedListSchema(const Json& item, int n);
/// The registered name of a type (component, asset, record), else its C++ name.
std::string typeNameOf(const std::type_info& t);
Json writeRecord(const TypeInfo& info, const void* owner);
Json enumJson(std::type_index t, int value);
/// An enumeration's C++ name without the engine's namespace ("Ease", "TouchControl::BasePoint").
std::string enumName(std::type_index t);
/// Its value names in the order of their values: "Left, Center, Right".
std::string enumValuesText(std::type_index t);
/// Enumerations with more values than this are described by name, their values listed apart.
inline constexpr size_t kEnumValuesInline = 8;
std::string enumTypeName(std::type_index t);
Json enumSchema(std::type_index t);
}  // namespace detail

/// By default a field is a plain record registered with TypeRegistry::record: a JSON object of
/// its fields. Value types, references, assets, enums and lists are specialised below.
template <class T, class Enable>
struct FieldCodec {
    static bool read(const Json& v, T& out, ReadContext& ctx) {
        const TypeInfo* info = detail::findType(std::type_index(typeid(T)));
        if (!info) {
            ctx.error("this field's type cannot be read from a file");
            return false;
        }
        return detail::readRecord(*info, &out, v, ctx);
    }
    static void copy(const T& from, T& to, const ObjectMap& map) {
        const TypeInfo* info = detail::findType(std::type_index(typeid(T)));
        if (info)
            detail::copyRecord(*info, &from, &to, map);
        else
            to = from;
    }
    static Json write(const T& value) {
        const TypeInfo* info = detail::findType(std::type_index(typeid(T)));
        return info ? detail::writeRecord(*info, &value) : Json();
    }
    static std::string typeName() { return detail::typeNameOf(typeid(T)); }
    static Json schema() { return {{"$ref", "#/$defs/" + typeName()}}; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(const Json& v, T& out, ReadContext& ctx) {
        if (!v.is_number()) {
            ctx.error("expected a number, found " + detail::describe(v));
            return false;
        }
        if constexpr (std::is_integral_v<T>) {
            // The type's range, as far as a long long reaches (64-bit unsigned fields stop at
            // its largest value).
            constexpr auto kTop = static_cast<unsigned long long>(std::numeric_limits<T>::max());
            constexpr long long kHigh = kTop > static_cast<unsigned long long>(LLONG_MAX)
                                            ? LLONG_MAX
                                            : static_cast<long long>(kTop);
            constexpr long long kLow = static_cast<long long>(std::numeric_limits<T>::min());
            long long whole = 0;
            if (!detail::readWhole(v, kLow, kHigh, whole, ctx)) return false;
            out = static_cast<T>(whole);
        } else {
            double d = 0;
            if (!detail::readDecimal(v, d, ctx)) return false;
            out = static_cast<T>(d);
        }
        return true;
    }
    static void copy(const T& from, T& to, const ObjectMap&) { to = from; }
    static Json write(const T& value) {
        if constexpr (std::is_same_v<T, float>)
            return detail::floatJson(value);
        else
            return Json(value);
    }
    static std::string typeName() { return std::is_integral_v<T> ? "whole number" : "number"; }
    static Json schema() { return {{"type", std::is_integral_v<T> ? "integer" : "number"}}; }
};

template <>
struct FieldCodec<bool> {
    static bool read(const Json& v, bool& out, ReadContext& ctx) {
        if (!v.is_boolean()) {
            ctx.error("expected true or false, found " + detail::describe(v));
            return false;
        }
        out = v.get<bool>();
        return true;
    }
    static void copy(const bool& from, bool& to, const ObjectMap&) { to = from; }
    static Json write(bool value) { return value; }
    static std::string typeName() { return "true or false"; }
    static Json schema() { return {{"type", "boolean"}}; }
};

template <>
struct FieldCodec<std::string> {
    static bool read(const Json& v, std::string& out, ReadContext& ctx) {
        if (!v.is_string()) {
            ctx.error("expected a text, found " + detail::describe(v));
            return false;
        }
        if (v.get_ref<const std::string&>().size() > kMaxTextLength) {
            ctx.error("a text of " + std::to_string(v.get_ref<const std::string&>().size()) +
                      " characters; a text field holds at most " + std::to_string(kMaxTextLength));
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    static void copy(const std::string& from, std::string& to, const ObjectMap&) { to = from; }
    static Json write(const std::string& value) { return value; }
    static std::string typeName() { return "text"; }
    static Json schema() { return {{"type", "string"}}; }
};

template <int N, class V>
struct VectorCodec {
    static bool read(const Json& v, V& out, ReadContext& ctx) {
        float f[4] = {0, 0, 0, 0};
        if (!detail::readFloats(v, f, N, ctx, "numbers")) return false;
        for (int i = 0; i < N; ++i)
            out[i] = f[i];
        return true;
    }
    static void copy(const V& from, V& to, const ObjectMap&) { to = from; }
    static Json write(const V& value) { return detail::floatsJson(&value[0], N); }
    static std::string typeName() {
        return N == 2 ? "[x, y]" : N == 3 ? "[x, y, z]" : "[x, y, z, w]";
    }
    static Json schema() { return detail::fixedListSchema({{"type", "number"}}, N); }
};
template <>
struct FieldCodec<Vec2> : VectorCodec<2, Vec2> {};
template <>
struct FieldCodec<Vec3> : VectorCodec<3, Vec3> {};
template <>
struct FieldCodec<Vec4> : VectorCodec<4, Vec4> {};

template <>
struct FieldCodec<IVec2> {
    static bool read(const Json& v, IVec2& out, ReadContext& ctx) {
        if (!v.is_array() || v.size() != 2) {
            ctx.error("expected a list of 2 whole numbers, found " + detail::describe(v));
            return false;
        }
        long long xy[2] = {0, 0};
        for (size_t i = 0; i < 2; ++i)
            if (!v[i].is_number() ||
                !detail::readWhole(v[i], std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max(), xy[i], ctx)) {
                if (!v[i].is_number())
                    ctx.error("expected a list of 2 whole numbers, found " + detail::describe(v));
                return false;
            }
        out = IVec2(static_cast<int>(xy[0]), static_cast<int>(xy[1]));
        return true;
    }
    static void copy(const IVec2& from, IVec2& to, const ObjectMap&) { to = from; }
    static Json write(const IVec2& value) { return Json::array({value.x, value.y}); }
    static std::string typeName() { return "[x, y] whole numbers"; }
    static Json schema() { return detail::fixedListSchema({{"type", "integer"}}, 2); }
};

/// Colours: [r, g, b] or [r, g, b, a] as floats, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static bool read(const Json& v, Color& out, ReadContext& ctx);
    static void copy(const Color& from, Color& to, const ObjectMap&) { to = from; }
    static Json write(const Color& value) {
        const float channels[4] = {value.r, value.g, value.b, value.a};
        return detail::floatsJson(channels, 4);
    }
    static std::string typeName() { return "colour [r, g, b, a] or \"#rrggbb\""; }
    static Json schema();
};

/// Rotations: [x, y, z] Euler degrees.
template <>
struct FieldCodec<Quat> {
    static bool read(const Json& v, Quat& out, ReadContext& ctx) {
        float f[3];
        if (!detail::readFloats(v, f, 3, ctx, "Euler angles in degrees")) return false;
        out = quatFromEulerDegrees(Vec3(f[0], f[1], f[2]));
        return true;
    }
    static void copy(const Quat& from, Quat& to, const ObjectMap&) { to = from; }
    static Json write(const Quat& value) {
        const Vec3 e = eulerDegreesFromQuat(value);
        return detail::floatsJson(&e[0], 3);
    }
    static std::string typeName() { return "[x, y, z] Euler degrees"; }
    static Json schema() { return detail::fixedListSchema({{"type", "number"}}, 3); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool read(const Json& v, T& out, ReadContext& ctx) {
        const auto* names = detail::enumNames(std::type_index(typeid(T)));
        if (v.is_string() && names) {
            auto it = names->find(v.get<std::string>());
            if (it == names->end()) {
                std::string known;
                for (const auto& [n, _] : *names)
                    known += (known.empty() ? "" : ", ") + n;
                ctx.error("unknown value " + detail::describe(v) + " (one of: " + known + ")");
                return false;
            }
            out = static_cast<T>(it->second);
            return true;
        }
        if (v.is_number_integer()) {
            // A number is taken only when it is one of the named values.
            long long n = 0;
            if (!detail::readWhole(v, std::numeric_limits<int>::min(),
                                   std::numeric_limits<int>::max(), n, ctx))
                return false;
            if (names) {
                std::string known;
                for (const auto& [name, value] : *names) {
                    if (value == n) {
                        out = static_cast<T>(n);
                        return true;
                    }
                    known += (known.empty() ? "" : ", ") + name;
                }
                ctx.error("no value is numbered " + std::to_string(n) + " (one of: " + known + ")");
                return false;
            }
            out = static_cast<T>(n);
            return true;
        }
        ctx.error("expected the name of a value, found " + detail::describe(v));
        return false;
    }
    static void copy(const T& from, T& to, const ObjectMap&) { to = from; }
    static Json write(const T& value) {
        return detail::enumJson(std::type_index(typeid(T)), static_cast<int>(value));
    }
    static std::string typeName() { return detail::enumTypeName(std::type_index(typeid(T))); }
    static Json schema() { return detail::enumSchema(std::type_index(typeid(T))); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool read(const Json& v, std::vector<T>& out, ReadContext& ctx) {
        if (!v.is_array()) {
            ctx.error("expected a list, found " + detail::describe(v));
            return false;
        }
        if (v.size() > kMaxListLength) {
            ctx.error("a list of " + std::to_string(v.size()) +
                      " entries; a list field holds at most " + std::to_string(kMaxListLength));
            return false;
        }
        out.clear();
        out.resize(v.size());
        bool ok = true;
        for (size_t i = 0; i < v.size(); ++i)
            ok = FieldCodec<T>::read(v[i], out[i], ctx) && ok;
        return ok;
    }
    static void copy(const std::vector<T>& from, std::vector<T>& to, const ObjectMap& map) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i)
            FieldCodec<T>::copy(from[i], to[i], map);
    }
    static Json write(const std::vector<T>& value) {
        Json list = Json::array();
        for (const T& item : value)
            list.push_back(FieldCodec<T>::write(item));
        return list;
    }
    static std::string typeName() { return "list of " + FieldCodec<T>::typeName(); }
    static Json schema() { return {{"type", "array"}, {"items", FieldCodec<T>::schema()}}; }
};

/// Object, transform and component references: a path from the scene's (or template's) root,
/// such as "Goal/Glass"; null or "" for none.
template <class T>
struct FieldCodec<Ref<T>> {
    static SceneObject* objectOf(T* t) {
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>)
            return t;
        else if constexpr (std::is_same_v<T, Transform>)
            return &t->object();
        else
            return &t->object();
    }
    static T* pick(SceneObject* o) {
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>)
            return o;
        else if constexpr (std::is_same_v<T, Transform>)
            return &o->transform();
        else
            return o->getComponent<T>();
    }
    static bool read(const Json& v, Ref<T>& out, ReadContext& ctx) {
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
            out.reset();
            return true;
        }
        if (!v.is_string()) {
            ctx.error("expected an object path, found " + detail::describe(v));
            return false;
        }
        Ref<T>* target = &out;
        ctx.deferReference(v.get<std::string>(), [target](SceneObject* o) -> std::string {
            T* picked = pick(o);
            if (!picked) return "the object it names has no component of the needed type";
            target->reset(picked);
            return "";
        });
        return true;
    }
    static void copy(const Ref<T>& from, Ref<T>& to, const ObjectMap& map) {
        T* t = from.get();
        if (!t) {
            to.reset();
            return;
        }
        to.reset(pick(map(objectOf(t))));
    }
    // What a reference points at exists only once a scene is built; a file names it by path.
    static Json write(const Ref<T>&) { return nullptr; }
    static std::string typeName() {
        if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Transform>)
            return "object path";
        else
            return "object path (" + detail::typeNameOf(typeid(T)) + ")";
    }
    static Json schema() {
        return {{"type", Json::array({"string", "null"})},
                {"description", "a path from the root, such as \"Goal/Glass\"; null for none"}};
    }
};

/// Assets by path, such as "Settings/GameSettings".
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static bool read(const Json& v, std::shared_ptr<T>& out, ReadContext& ctx) {
        if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
            out.reset();
            return true;
        }
        if (!v.is_string()) {
            ctx.error("expected an asset path, found " + detail::describe(v));
            return false;
        }
        std::string problem;
        auto a = ctx.loadAsset(v.get<std::string>(), std::type_index(typeid(T)), problem);
        if (!a) {
            ctx.error(problem);
            return false;
        }
        out = std::dynamic_pointer_cast<T>(a);
        if (!out) {
            ctx.error("the asset \"" + v.get<std::string>() + "\" is not of the needed type");
            return false;
        }
        return true;
    }
    static void copy(const std::shared_ptr<T>& from, std::shared_ptr<T>& to, const ObjectMap&) {
        to = from;
    }
    static Json write(const std::shared_ptr<T>& value) {
        if (!value || value->assetPath().empty()) return nullptr;
        return value->assetPath();
    }
    static std::string typeName() { return "asset path (" + detail::typeNameOf(typeid(T)) + ")"; }
    static Json schema() {
        return {{"type", Json::array({"string", "null"})},
                {"description", "the path of a " + detail::typeNameOf(typeid(T)) +
                                    " under the asset folder, without \".json\""}};
    }
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(&info) {}
    /// A field of T (or of a base class of T).
    template <class M, class B>
    TypeBuilder& field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](void* owner, const Json& v, ReadContext& ctx) {
            return FieldCodec<M>::read(v, static_cast<T*>(owner)->*member, ctx);
        };
        f.copy = [member](const void* from, void* to, const ObjectMap& map) {
            FieldCodec<M>::copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member,
                                map);
        };
        f.write = [member](const void* owner) {
            return FieldCodec<M>::write(static_cast<const T*>(owner)->*member);
        };
        f.typeName = [] { return FieldCodec<M>::typeName(); };
        f.schema = [] { return FieldCodec<M>::schema(); };
        info_->fields.push_back(std::move(f));
        return *this;
    }
    /// A check of authored values that a field alone cannot make (how fields and other objects
    /// of the scene fit together); the content checker runs it on every built copy of T.
    TypeBuilder& check(std::function<std::vector<ContentNote>(const T&)> fn) {
        info_->check = [fn = std::move(fn)](const Component& c) {
            return fn(static_cast<const T&>(c));
        };
        return *this;
    }
    /// A number or vector field of T that takes only values within `range`.
    template <class M, class B>
    TypeBuilder& field(std::string name, M B::*member, FieldRange range) {
        field(std::move(name), member);
        FieldInfo& f = info_->fields.back();
        f.range = range;
        f.read = [member, range](void* owner, const Json& v, ReadContext& ctx) {
            M value = static_cast<T*>(owner)->*member;
            if (!FieldCodec<M>::read(v, value, ctx)) return false;
            if (std::string problem = rangeProblem(value, range); !problem.empty()) {
                ctx.error(problem);
                return false;
            }
            static_cast<T*>(owner)->*member = value;
            return true;
        };
        return *this;
    }

  private:
    // The bounds are compared in the field's own type, so a float field takes 0.01 when its
    // range starts at 0.01.
    template <class E>
    static std::string outside(E value, FieldRange range) {
        if (value >= static_cast<E>(range.min) && value <= static_cast<E>(range.max)) return "";
        return detail::outsideRange(static_cast<double>(value), range.min, range.max);
    }
    template <class M>
    static std::string rangeProblem(const M& value, FieldRange range) {
        if constexpr (std::is_arithmetic_v<M>) {
            return outside(value, range);
        } else {
            static_assert(
                std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || std::is_same_v<M, Vec4>,
                "a range is for number and vector fields");
            for (int i = 0; i < M::length(); ++i)
                if (std::string p = outside(value[i], range); !p.empty()) return p;
            return "";
        }
    }
    TypeInfo* info_;
};

class TypeRegistry {
  public:
    static TypeRegistry& global();

    /// A component type scene files can add by `name`.
    template <class T>
    TypeBuilder<T> component(std::string name) {
        TypeInfo& info = add(name, std::type_index(typeid(T)), TypeInfo::Kind::Component);
        registerTypeName(typeid(T), name);
        info.addTo = [](SceneObject& o) -> Component& { return o.addComponent<T>(); };
        info.withDefault = [](const std::function<void(const void*)>& use) {
            const auto made = std::make_unique<T>();
            use(made.get());
        };
        return TypeBuilder<T>(info);
    }
    /// An asset type (derived from Asset) that files of that type fill.
    template <class T>
    TypeBuilder<T> asset(std::string name) {
        TypeInfo& info = add(name, std::type_index(typeid(T)), TypeInfo::Kind::Asset);
        info.makeAsset = [] { return std::static_pointer_cast<Asset>(std::make_shared<T>()); };
        info.withDefault = [](const std::function<void(const void*)>& use) {
            const auto made = std::make_shared<T>();
            use(made.get());
        };
        return TypeBuilder<T>(info);
    }
    /// A plain value type used inside other fields (lists of them, most often).
    template <class T>
    TypeBuilder<T> record(std::string name) {
        TypeInfo& info = add(name, std::type_index(typeid(T)), TypeInfo::Kind::Record);
        if constexpr (std::is_default_constructible_v<T>)
            info.withDefault = [](const std::function<void(const void*)>& use) {
                const T made{};
                use(&made);
            };
        return TypeBuilder<T>(info);
    }
    /// Names of an enumeration's values.
    template <class E>
    void enumeration(std::initializer_list<std::pair<const char*, E>> values) {
        std::map<std::string, int> names;
        for (const auto& [n, e] : values)
            names[n] = static_cast<int>(e);
        enums_[std::type_index(typeid(E))] = std::move(names);
    }

    /// The same from a prepared table of names and values.
    template <class E>
    void enumerationNames(std::map<std::string, int> names) {
        enums_[std::type_index(typeid(E))] = std::move(names);
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const std::map<std::string, int>* enumNames(std::type_index type) const;
    std::vector<std::string> componentNames() const;
    /// Every registered type, by name.
    std::vector<const TypeInfo*> types() const;
    /// Every enumeration's value names by value, for the types that have them.
    const std::map<std::type_index, std::map<std::string, int>>& enumerations() const {
        return enums_;
    }

    /// Copies every registered field of `from` to `to` (both of the registered type).
    static void copyFields(const TypeInfo& info, const void* from, void* to, const ObjectMap& map);

  private:
    TypeInfo& add(const std::string& name, std::type_index type, TypeInfo::Kind kind);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::map<std::type_index, std::map<std::string, int>> enums_;
};

}  // namespace rv
