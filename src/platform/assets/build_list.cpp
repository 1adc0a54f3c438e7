/*
 * Turns entries of the build list into scene objects, and checks the content files without running
 * the game. The constructor fills the list once; after that it is only read, and a build index is
 * a position in it. Building a scene goes through buildInto, which loads the JSON and hands it to
 * a SceneBuilder, both when the game asks for a scene and when content is checked. The check works
 * in a world of its own and gathers its problems in one vector, while build logs them.
 */
#include "platform/assets/build_list.h"

#include <algorithm>

#include "platform/assets/content_refresh.h"
#include "platform/assets/scene_builder.h"
#include "platform/base/log.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace rv {

BuildListSource::BuildListSource(World& world, std::vector<ContentProblem>& problems)
    : world_(world) {
    std::string problem;
    const Json* j = Assets::of(world).loadJson("build", problem);
    if (!j) {
        problems.push_back({"build.json", "", "", "", problem});
        return;
    }
    if (!j->is_object() || !j->contains("scenes") || !(*j)["scenes"].is_array()) {
        problems.push_back({"build.json", "", "", "", "must be an object with a list \"scenes\""});
        return;
    }
    for (const Json& s : (*j)["scenes"]) {
        // An entry that is not a text is left out and those after it move up: ["A", 5, "B"] gives
        // "B" the build index 1, not 2.
        if (!s.is_string()) {
            problems.push_back(
                {"build.json", "", "", "scenes", "every entry must be a scene path"});
            continue;
        }
        paths_.push_back(s.get<std::string>());
    }
}

std::string BuildListSource::name(int buildIndex) const {
    // at() throws std::out_of_range for an index outside the list; a negative index turns into a
    // huge size_t, so it throws too.
    const std::string& p = paths_.at(static_cast<size_t>(buildIndex));
    const size_t slash = p.rfind('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string BuildListSource::path(int buildIndex) const {
    return paths_.at(static_cast<size_t>(buildIndex));
}

// Appends to the problems and leaves those already there. If the file does not load, nothing is
// added to the scene. resolve() has to come after buildScene(), as a reference may name an object
// that stands later in the file than the component holding it.
void BuildListSource::buildInto(World& world, Scene& scene, const std::string& path,
                                std::vector<ContentProblem>& problems) {
    Assets& assets = Assets::of(world);
    std::string problem;
    const Json* j = assets.loadJson(path, problem);
    if (!j) {
        problems.push_back({path + ".json", "", "", "", problem});
        return;
    }
    SceneBuilder builder(world, assets, path + ".json", problems);
    builder.buildScene(*j, scene);
    builder.resolve();
}

void BuildListSource::build(World& world, Scene& scene, int buildIndex) {
    // What changed on disk since it was read is read again (a retry shows an edit), unless it
    // no longer loads: then the scene is built as it was.
    std::vector<std::string> scenes{path(buildIndex)};
    // The other loaded scenes are checked along with this one, since a refresh forgets every
    // changed file, not just this scene's. A scene without a path has no file to check.
    for (const auto& loaded : world.loadedScenes())
        if (!loaded->path.empty() && loaded->path != scenes.front()) scenes.push_back(loaded->path);
    // Must come before the build, which takes what Assets then holds for the path. The outcome is
    // not looked at: after a refusal the files read earlier are still in use and the build goes on
    // with them.
    ContentRefresh::of(world).refresh(scenes);
    std::vector<ContentProblem> problems;
    buildInto(world, scene, path(buildIndex), problems);
    for (const ContentProblem& p : problems)
        Log::warning(p.text());
}

namespace {
// "Ground/Spline 0": the object's names from its scene's top level down.
std::string pathInScene(const SceneObject* o) {
    std::string path;
    // Climbs from the object to its top level, putting each parent's name in front: "Spline 0"
    // first, then "Ground/Spline 0". A null object gives an empty path.
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        path = path.empty() ? t->object().name() : t->object().name() + "/" + path;
    return path;
}

// Runs the checks that component types bring along on every component of a built scene.
void runTypeChecks(World& world, const Scene& scene, const std::string& file,
                   std::vector<ContentProblem>& problems) {
    // Depth first in scene order: a stack that takes each object's children last first.
    std::vector<SceneObject*> roots = world.roots(scene);
    std::vector<const SceneObject*> open(roots.rbegin(), roots.rend());
    while (!open.empty()) {
        const SceneObject* o = open.back();
        open.pop_back();
        for (const auto& c : o->components()) {
            const Component& component = *c;
            // typeid on the reference gives the component's actual type, the key its TypeInfo is
            // found by. A type that is not registered or brings no check is passed over.
            const TypeInfo* info = TypeRegistry::global().find(std::type_index(typeid(component)));
            if (!info || !info->check) continue;
            // A note may name another object than the one checked; without one, the problem is
            // placed at the component's own object.
            for (ContentNote& n : info->check(*c))
                problems.push_back({file, pathInScene(n.object ? n.object : o),
                                    std::move(n.component), std::move(n.field),
                                    std::move(n.message)});
        }
        const auto& children = o->transform().children();
        // For children A and B the stack gets B, then A, so A and what lies below it is checked
        // before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            open.push_back(&(*it)->object());
    }
}
}  // namespace

std::vector<ContentProblem> checkContent(const std::filesystem::path& assetRoot) {
    std::vector<ContentProblem> problems;
    // A world of its own, whose batch never closes: components are made and filled but none of
    // them is created, so no game code runs.
    World world;
    Assets& assets = Assets::of(world);
    // The root has to be set before the list is made, because the list's constructor already loads
    // "build".
    assets.setRoot(assetRoot);
    world.beginBatch();
    BuildListSource list(world, problems);
    for (int i = 0; i < list.count(); ++i) {
        Scene& scene = world.addScene(list.name(i), list.path(i), i);
        BuildListSource::buildInto(world, scene, list.path(i), problems);
        runTypeChecks(world, scene, list.path(i) + ".json", problems);
    }
    // Every template and asset file, whether or not a scene uses it.
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // If the root cannot be opened, ec is set and the loop does not start; an error while stepping
    // on ends the walk with the files found until then.
    for (auto it = std::filesystem::recursive_directory_iterator(assets.root(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    }
    // A directory walk has no fixed order; sorted, the problems come out in the same order on
    // every run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string rel = std::filesystem::relative(f, assets.root()).generic_string();
        // Drops the five characters of ".json": "Scenes/UI.json" becomes "Scenes/UI", the form
        // paths have in the build list, which the search below compares with.
        rel = rel.substr(0, rel.size() - 5);
        if (rel == "build" ||
            std::find(std::begin(list.paths()), std::end(list.paths()), rel) != list.paths().end())
            continue;
        std::string problem;
        const Json* j = assets.loadJson(rel, problem);
        if (!j) {
            problems.push_back({rel + ".json", "", "", "", problem});
            continue;
        }
        // "type" is tested before "objects", so a file with both counts as a settings asset. What
        // has neither is taken as a template.
        if (j->is_object() && j->contains("type")) {
            // A settings asset.
            const std::string typeName =
                (*j)["type"].is_string() ? (*j)["type"].get<std::string>() : "";
            const TypeInfo* info = TypeRegistry::global().find(typeName);
            if (!info || info->kind != TypeInfo::Kind::Asset) {
                problems.push_back(
                    {rel + ".json", "", "", "type", "unknown asset type \"" + typeName + "\""});
                continue;
            }
            auto asset = info->makeAsset();
            SceneBuilder reader(world, assets, rel + ".json", problems);
            reader.fillAsset(*info, *asset, *j);
        } else if (j->is_object() && j->contains("objects")) {
            // A scene outside the build list has no position in it, hence the index -1.
            Scene& scene = world.addScene(rel, rel, -1);
            BuildListSource::buildInto(world, scene, rel, problems);
            runTypeChecks(world, scene, rel + ".json", problems);
        } else {
            // A template: build one copy of it.
            SceneBuilder builder(world, assets, rel + ".json", problems);
            Json copySpec = Json::object();
            copySpec["template"] = rel;
            builder.buildObject(copySpec, nullptr, &world.activeScene());
            builder.resolve();
        }
    }
    return problems;
}

}  // namespace rv
