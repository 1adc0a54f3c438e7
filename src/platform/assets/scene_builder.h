#pragma once
// Builds scene objects from their JSON description, reporting every problem with its place.
//
// An object:
//   { "name": "Glass", "tag": "Goal", "layer": 3, "active": true,
//     "position": [0, 1, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1],
//     "ui": { "anchorMin": [0, 0], ... },               (a user-interface object)
//     "components": [ { "type": "GoalScore", "enabled": true, "timeBeforeEnd": 2.5 } ],
//     "children": [ ... ] }
// or a copy of a template, with fields changed:
//   { "template": "Prefabs/Spline/Collider", "name": "Collider 3", "position": [...],
//     "overrides": [ { "object": "Child", "component": "BoxCollider", "field": "size",
//                      "value": [1, 2, 1] } ] }
// References to objects and components are paths from the root of what is being built: in a
// scene "Goal/Glass" is the child "Glass" of the top-level object "Goal"; inside a template "."
// is the template's root and "Arm/Hand" lies below it.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/assets.h"

namespace rv {

class SceneBuilder : public ReadContext {
  public:
    SceneBuilder(World& world, Assets& assets, std::string file,
                 std::vector<ContentProblem>& problems);

    /// Builds a scene file's "objects" into `scene`. Call resolve() afterwards.
    void buildScene(const Json& sceneFile, Scene& scene);
    /// Builds one object (and its subtree) under `parent` or at the top level of `scene`.
    SceneObject* buildObject(const Json& spec, Transform* parent, Scene* scene);
    /// Resolves the references of everything built so far.
    void resolve();

    // ReadContext
    void error(const std::string& message) override;
    void deferReference(const std::string& path,
                        std::function<std::string(SceneObject*)> set) override;
    std::shared_ptr<Asset> loadAsset(const std::string& path, std::type_index type,
                                     std::string& problem) override;

    /// Reads an asset file's fields (everything but "type") into `asset`.
    void fillAsset(const TypeInfo& info, Asset& asset, const Json& file);

    /// The keys an object may hold ("name", "tag", ..., "overrides").
    static std::span<const char* const> objectKeys();

  private:
    struct Scope {
        std::string file;
        Transform* root = nullptr;  // nullptr: the scene's top level
        Scene* scene = nullptr;
    };
    struct Deferred {
        Scope scope;
        std::string where[3];  // object path, component, field
        std::string path;
        std::function<std::string(SceneObject*)> set;
    };
    SceneObject* build(const Json& spec, Transform* parent, Scene* scene,
                       const std::string& objectPath);
    SceneObject* buildTemplateCopy(const Json& spec, Transform* parent, Scene* scene,
                                   const std::string& objectPath);
    void readObjectFields(const Json& spec, SceneObject& o, bool fromTemplate);
    /// One key of an object: its tag, layer, active flag, pose, layout ("ui") or components.
    void readObjectField(const std::string& key, const Json& v, SceneObject& o);
    /// "ui": makes the object a rectangle and reads its layout values.
    void readLayout(const Json& v, SceneObject& o);
    void readComponents(const Json& list, SceneObject& o);
    void readComponentFields(const TypeInfo& info, Component& c, const Json& spec, bool keepType);
    void applyOverrides(const Json& list, SceneObject& root);
    SceneObject* lookUp(const Scope& scope, const std::string& path);
    void problem(std::string message);

    World& world_;
    Assets& assets_;
    std::vector<ContentProblem>& problems_;
    std::vector<Scope> scopes_;
    std::string objectPath_, component_, field_;
    std::vector<Deferred> deferred_;
    int templateDepth_ = 0;
    int objectsBuilt_ = 0;
};

}  // namespace rv
