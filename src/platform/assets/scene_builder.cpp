/*
 * Builds scenes, single objects and template copies from JSON, and fills settings assets. build
 * goes down the spec: it creates an object or a template copy, reads its fields and components,
 * then its children. Meanwhile objectPath_, component_ and field_ hold the place being read, and
 * the top of scopes_ holds the file and where references start; problem reports with them.
 * References to other objects are set aside in deferred_, so resolve must be called once building
 * is done. A bad value is reported and building goes on with the next.
 */
#include "platform/assets/scene_builder.h"

#include "platform/base/log.h"

namespace rv {

namespace {
// The keys an object may have. One added here but not handled in readObjectField, build or
// buildTemplateCopy is accepted without a problem and without effect.
const char* kObjectKeys[] = {"name",  "tag", "layer",      "active",   "position", "rotation",
                             "scale", "ui",  "components", "children", "template", "overrides"};

bool isObjectKey(const std::string& k) {
    for (const char* known : kObjectKeys)
        if (k == known) return true;
    return false;
}

std::string joinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}
}  // namespace

// Empty parts are left out and the last comma turns into a colon: file "a.json", object "Ground"
// and field "scale" give a.json: object "Ground", field "scale": and then the message. With the
// file alone the text already ends in a colon.
std::string ContentProblem::text() const {
    std::string s = file + ":";
    if (!objectPath.empty()) s += " object \"" + objectPath + "\",";
    if (!component.empty()) s += " component \"" + component + "\",";
    if (!field.empty()) s += " field \"" + field + "\",";
    if (s.back() == ',') s.back() = ':';
    return s + " " + message;
}

SceneBuilder::SceneBuilder(World& world, Assets& assets, std::string file,
                           std::vector<ContentProblem>& problems)
    : world_(world), assets_(assets), problems_(problems) {
    // This lowest scope stays for the builder's whole life, so scopes_.back() is valid at any
    // time; each later push has its pop. Its scene is filled in by buildScene or buildObject.
    scopes_.push_back({std::move(file), nullptr, nullptr});
}

void SceneBuilder::problem(std::string message) {
    problems_.push_back({scopes_.back().file, objectPath_, component_, field_, std::move(message)});
}

void SceneBuilder::error(const std::string& message) {
    problem(message);
}

void SceneBuilder::deferReference(const std::string& path,
                                  std::function<std::string(SceneObject*)> set) {
    // Scope and place are copied, because by the time resolve runs the scope may be popped and the
    // place overwritten.
    deferred_.push_back({scopes_.back(), {objectPath_, component_, field_}, path, std::move(set)});
}

std::shared_ptr<Asset> SceneBuilder::loadAsset(const std::string& path, std::type_index type,
                                               std::string& problemText) {
    return assets_.loadAsset(path, type, problemText);
}

void SceneBuilder::buildScene(const Json& sceneFile, Scene& scene) {
    objectPath_.clear();
    component_.clear();
    field_.clear();
    if (!sceneFile.is_object()) {
        problem("a scene file must be a JSON object with a list \"objects\"");
        return;
    }
    // An unknown key is reported but does not stop the build; only a missing "objects" list does.
    for (const auto& [key, v] : sceneFile.items()) {
        // "generated": the tool that wrote the file and its fingerprint (see the level tools).
        if (key == "generated") {
            if (!v.is_string()) problem("\"generated\" must be a text (the tool and fingerprint)");
        } else if (key != "name" && key != "objects") {
            problem("unknown scene key \"" + key + "\"");
        }
    }
    auto it = sceneFile.find("objects");
    if (it == sceneFile.end() || !it->is_array()) {
        problem("a scene file must hold a list \"objects\"");
        return;
    }
    // References deferred from here on are looked up among this scene's root objects, unless a
    // template copy brings a root of its own.
    scopes_.back().scene = &scene;
    for (const Json& spec : *it)
        build(spec, nullptr, &scene, "");
}

SceneObject* SceneBuilder::buildObject(const Json& spec, Transform* parent, Scene* scene) {
    // The active scene steps in only when neither a parent nor a scene is given. With a parent
    // alone the scene stays null, and lookUp then finds nothing for a reference outside a template
    // copy.
    if (!parent && !scene) scene = &world_.activeScene();
    scopes_.back().scene = scene;
    return build(spec, parent, scene, "");
}

SceneObject* SceneBuilder::build(const Json& spec, Transform* parent, Scene* scene,
                                 const std::string& parentPath) {
    // Put back on each way out, so that the caller goes on reporting under its own path.
    const std::string savedPath = objectPath_;
    component_.clear();
    field_.clear();
    if (!spec.is_object()) {
        objectPath_ = parentPath;
        problem("an object must be a JSON object, found " + detail::describe(spec));
        objectPath_ = savedPath;
        return nullptr;
    }
    std::string name;
    if (auto n = spec.find("name"); n != spec.end() && n->is_string()) name = n->get<std::string>();
    objectPath_ = joinPath(parentPath, name.empty() ? "?" : name);
    // Specs are counted, not finished objects: a template copy counts once for its own spec and
    // once more for the template's root, which comes through here as well.
    if (++objectsBuilt_ > kMaxObjectsBuilt) {
        // Said once; everything past the limit is left out.
        if (objectsBuilt_ == kMaxObjectsBuilt + 1)
            problem("builds more than " + std::to_string(kMaxObjectsBuilt) +
                    " objects (templates copies included); the rest are left out");
        objectPath_ = savedPath;
        return nullptr;
    }
    SceneObject* made = nullptr;
    if (spec.contains("template")) {
        made = buildTemplateCopy(spec, parent, scene, parentPath);
    } else {
        if (name.empty()) problem("an object needs a \"name\"");
        SceneObject& o =
            world_.createObject(name.empty() ? "Object" : name, parent ? nullptr : scene);
        // The object hangs on its parent before its fields are read, since position, rotation and
        // scale are set as local values.
        if (parent) o.transform().setParent(parent, false);
        readObjectFields(spec, o, false);
        made = &o;
    }
    if (made) {
        const std::string myPath = objectPath_;
        // In a template copy these children come on top of those the template brought. They are
        // built after the object's own fields and components.
        if (auto c = spec.find("children"); c != spec.end()) {
            if (!c->is_array())
                problem("\"children\" must be a list of objects");
            else if (c->size() > kMaxChildren)
                problem("has " + std::to_string(c->size()) + " children; an object holds at most " +
                        std::to_string(kMaxChildren) + ", so none of them is built");
            else
                for (const Json& child : *c) {
                    build(child, &made->transform(), scene, myPath);
                    objectPath_ = myPath;
                }
        }
    }
    objectPath_ = savedPath;
    return made;
}

// Builds the template's own spec first, then lays the copy's values over it: the name, the object
// fields and last the overrides, so the copy wins where both set a value. Null means that no root
// was made; the children in the copy's spec are then not built either.
SceneObject* SceneBuilder::buildTemplateCopy(const Json& spec, Transform* parent, Scene* scene,
                                             const std::string& parentPath) {
    const Json& t = spec["template"];
    if (!t.is_string()) {
        problem("\"template\" must be a template path");
        return nullptr;
    }
    const std::string path = t.get<std::string>();
    // templateDepth_ goes up and down around the build of each template, so it tells how many
    // copies are open at this point. This ends the recursion of a template that contains itself.
    if (templateDepth_ > 16) {
        problem("templates nest too deeply (does \"" + path + "\" contain itself?)");
        return nullptr;
    }
    std::string why;
    auto tmpl = assets_.loadTemplate(path, why);
    if (!tmpl) {
        problem("the template \"" + path + "\" cannot be used: " + why);
        return nullptr;
    }
    // The template's own content reports against its own file, and its references are paths
    // from its own root.
    const std::string instancePath = objectPath_;
    scopes_.push_back({path + ".json", nullptr, scene});
    ++templateDepth_;
    const size_t firstDeferred = deferred_.size();
    SceneObject* root = build(tmpl->spec, parent, scene, "");
    --templateDepth_;
    // The scope was pushed before the root existed, so the references this template deferred get
    // their root now. With 3 entries before and 2 added, entries 3 and 4 are looked at. Those of a
    // nested template name another file or have a root already, and are left alone.
    if (root)
        for (size_t i = firstDeferred; i < deferred_.size(); ++i)
            if (deferred_[i].scope.file == scopes_.back().file && !deferred_[i].scope.root)
                deferred_[i].scope.root = &root->transform();
    scopes_.pop_back();
    objectPath_ = instancePath;
    if (!root) return nullptr;
    if (auto n = spec.find("name"); n != spec.end()) {
        if (n->is_string())
            root->setName(n->get<std::string>());
        else
            problem("\"name\" must be a text");
    }
    readObjectFields(spec, *root, true);
    if (auto o = spec.find("overrides"); o != spec.end()) {
        // Override values that are references are paths inside the template copy.
        scopes_.push_back({scopes_.back().file, &root->transform(), scene});
        applyOverrides(*o, *root);
        scopes_.pop_back();
    }
    (void)parentPath;
    return root;
}

void SceneBuilder::readObjectFields(const Json& spec, SceneObject& o, bool fromTemplate) {
    for (const auto& [key, v] : spec.items()) {
        if (!isObjectKey(key)) {
            field_ = key;
            problem("unknown object key \"" + key + "\"");
            field_.clear();
            continue;
        }
        if (fromTemplate && (key == "components")) {
            problem("a template copy cannot add components; use \"overrides\"");
            continue;
        }
        field_ = key;
        readObjectField(key, v, o);
        field_.clear();
    }
}

// Simple values are read into a local first and reach the object only if the codec accepts them,
// so a bad one leaves the object as it was; in a template copy that is the template's value.
// "name", "children", "template" and "overrides" match no branch here, as build and
// buildTemplateCopy deal with them.
void SceneBuilder::readObjectField(const std::string& key, const Json& v, SceneObject& o) {
    if (key == "tag") {
        std::string tag;
        if (FieldCodec<std::string>::read(v, tag, *this)) o.setTag(tag);
    } else if (key == "layer") {
        int layer = 0;
        if (FieldCodec<int>::read(v, layer, *this)) {
            if (layer < 0 || layer > 31)
                problem("a layer is a number from 0 to 31");
            else
                o.setLayer(layer);
        }
    } else if (key == "active") {
        bool active = true;
        if (FieldCodec<bool>::read(v, active, *this)) o.setActive(active);
    } else if (key == "position") {
        Vec3 p;
        if (FieldCodec<Vec3>::read(v, p, *this)) o.transform().setLocalPosition(p);
    } else if (key == "rotation") {
        Quat q;
        if (FieldCodec<Quat>::read(v, q, *this)) o.transform().setLocalRotation(q);
    } else if (key == "scale") {
        Vec3 s;
        if (FieldCodec<Vec3>::read(v, s, *this)) o.transform().setLocalScale(s);
    } else if (key == "ui") {
        readLayout(v, o);
    } else if (key == "components") {
        // Problems below name a component and its own field, so the key "components" must not
        // stand as the field.
        field_.clear();
        readComponents(v, o);
    }
}

void SceneBuilder::readLayout(const Json& v, SceneObject& o) {
    // Has to come before rect() is dereferenced. It also means that an unusable "ui" still turns
    // the object into one with a layout.
    o.transform().makeRect();
    RectLayout& r = *o.transform().rect();
    if (!v.is_object()) {
        problem("\"ui\" must be an object of layout values");
        return;
    }
    for (const auto& [k, val] : v.items()) {
        // Points at the member to fill in place. Layout values that are not named keep what they
        // had, in a template copy those of the template.
        Vec2* target = k == "anchorMin"          ? &r.anchorMin
                       : k == "anchorMax"        ? &r.anchorMax
                       : k == "pivot"            ? &r.pivot
                       : k == "anchoredPosition" ? &r.anchoredPosition
                       : k == "sizeDelta"        ? &r.sizeDelta
                                                 : nullptr;
        if (!target)
            problem("unknown layout value \"" + k + "\"");
        else
            FieldCodec<Vec2>::read(val, *target, *this);
    }
}

// Adds the components in list order. A faulty entry is reported and passed over, and the ones
// after it are still added.
void SceneBuilder::readComponents(const Json& list, SceneObject& o) {
    if (!list.is_array()) {
        problem("\"components\" must be a list");
        return;
    }
    for (const Json& spec : list) {
        component_.clear();
        field_.clear();
        if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
            problem("a component needs a \"type\"");
            continue;
        }
        const std::string type = spec["type"].get<std::string>();
        component_ = type;
        const TypeInfo* info = TypeRegistry::global().find(type);
        // Settings assets are found in the same registry, so the kind is tested too: the name of
        // an asset type is no component.
        if (!info || info->kind != TypeInfo::Kind::Component) {
            problem("unknown component type \"" + type + "\"");
            component_.clear();
            continue;
        }
        Component& c = info->addTo(o);
        readComponentFields(*info, c, spec, true);
        component_.clear();
    }
}

// Serves both a component's whole spec and a single override. keepType is true for the spec, where
// "type" has already picked the component; in an override it is looked up like any other field
// name. "enabled" is taken before the type's own fields, so a registered field of that name would
// not be reached.
void SceneBuilder::readComponentFields(const TypeInfo& info, Component& c, const Json& spec,
                                       bool keepType) {
    for (const auto& [key, v] : spec.items()) {
        if (keepType && key == "type") continue;
        field_ = key;
        if (key == "enabled") {
            bool e = true;
            if (FieldCodec<bool>::read(v, e, *this)) c.setEnabled(e);
        } else if (const FieldInfo* f = info.field(key)) {
            f->read(&c, v, *this);
        } else {
            problem(info.name + " has no field \"" + key + "\"");
        }
    }
    field_.clear();
}

void SceneBuilder::applyOverrides(const Json& list, SceneObject& root) {
    const std::string rootPath = objectPath_;
    if (!list.is_array()) {
        problem("\"overrides\" must be a list");
        return;
    }
    for (const Json& o : list) {
        objectPath_ = rootPath;
        component_.clear();
        field_.clear();
        if (!o.is_object() || !o.contains("field") || !o.contains("value") ||
            !o.contains("component")) {
            problem(
                "an override needs \"component\", \"field\" and \"value\" (and \"object\" below "
                "the root)");
            continue;
        }
        const std::string objPath = o.value("object", std::string());
        Transform* t = root.transform().find(objPath);
        // For a copy at "Level/Door" and the object "Hinge", problems are reported at
        // "Level/Door/Hinge"; an empty path or "." stays at the copy itself.
        if (!objPath.empty() && objPath != ".") objectPath_ = joinPath(rootPath, objPath);
        if (!t) {
            problem("the template has no object \"" + objPath + "\"");
            continue;
        }
        component_ = o["component"].is_string() ? o["component"].get<std::string>() : "";
        const TypeInfo* info = TypeRegistry::global().find(component_);
        Component* target = nullptr;
        // Compares exact types, so a component of a derived type does not match. If the object has
        // several of the type, the first one is taken.
        if (info)
            for (const auto& c : t->object().components())
                if (const Component& component = *c;
                    std::type_index(typeid(component)) == info->type) {
                    target = c.get();
                    break;
                }
        if (!target) {
            problem("the object has no component \"" + component_ + "\"");
            continue;
        }
        // Wrapped as an object with one key, the value goes through the same reader as the fields
        // in a component's spec.
        Json single = Json::object();
        single[o["field"].is_string() ? o["field"].get<std::string>() : std::string("?")] =
            o["value"];
        readComponentFields(*info, *target, single, false);
    }
    objectPath_ = rootPath;
}

SceneObject* SceneBuilder::lookUp(const Scope& scope, const std::string& path) {
    // Inside a template copy the path starts at that copy's root, so two copies of one template
    // each find their own objects.
    if (scope.root) {
        Transform* t = scope.root->find(path);
        return t ? &t->object() : nullptr;
    }
    // From the scene's top level: the first segment names a root object.
    const size_t slash = path.find('/');
    // "Ground/Spline 0" splits into "Ground" and "Spline 0"; without a slash the whole path is the
    // first segment and the rest is empty.
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    if (!scope.scene) return nullptr;
    // Root names may repeat: if one root of that name lacks the rest of the path, the next one is
    // tried.
    for (SceneObject* r : world_.roots(*scope.scene))
        if (r->name() == first) {
            if (Transform* t = r->transform().find(rest)) return &t->object();
        }
    return nullptr;
}

void SceneBuilder::resolve() {
    std::vector<Deferred> work;
    // Swapped out, so a setter that defers another reference does not change the vector being
    // walked; such an entry waits for the next call of resolve.
    work.swap(deferred_);
    for (Deferred& d : work) {
        // Brings back the file and place where the reference was read, so that a problem found now
        // is reported there.
        scopes_.push_back(d.scope);
        objectPath_ = d.where[0];
        component_ = d.where[1];
        field_ = d.where[2];
        // If the object is found, d.set gets it and returns an empty text, or the reason why it
        // cannot be used.
        SceneObject* o = lookUp(d.scope, d.path);
        if (!o)
            problem("no object at the path \"" + d.path + "\"");
        else if (std::string why = d.set(o); !why.empty())
            problem("\"" + d.path + "\": " + why);
        scopes_.pop_back();
    }
    objectPath_.clear();
    component_.clear();
    field_.clear();
}

std::span<const char* const> SceneBuilder::objectKeys() {
    return kObjectKeys;
}

// Fields the file leaves out keep the values the asset came with. "type" is skipped because the
// caller has already chosen info by it. Problems are reported against the file the builder was
// made with.
void SceneBuilder::fillAsset(const TypeInfo& info, Asset& asset, const Json& file) {
    for (const auto& [key, v] : file.items()) {
        if (key == "type") continue;
        field_ = key;
        if (const FieldInfo* f = info.field(key))
            f->read(&asset, v, *this);
        else
            problem(info.name + " has no field \"" + key + "\"");
    }
    field_.clear();
}

}  // namespace rv
