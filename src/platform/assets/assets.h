#pragma once
// The content of the game on disk: JSON scenes, templates and settings assets under one asset
// root, read by path ("Prefabs/Spline/Collider" is the file Prefabs/Spline/Collider.json).
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/asset.h"
#include "platform/scene/content_limits.h"
#include "platform/scene/reflection.h"
#include "platform/scene/world.h"

namespace rv {

/// One problem found in authored content, naming where it is.
struct ContentProblem {
    std::string file;        // relative to the asset root, e.g. "Scenes/Level1.json"
    std::string objectPath;  // e.g. "Goal/Glass" ("" when it is about the whole file)
    std::string component;   // type name, or ""
    std::string field;       // field name, or ""
    std::string message;
    /// `file: object "A/B", component "X", field "y": message`
    std::string text() const;
};

/// A template file: an object tree that can be copied into scenes any number of times.
class TemplateAsset : public Asset {
  public:
    Json spec;
};

/// The asset database of a world (one per world, made on first use).
class Assets : public Service {
  public:
    explicit Assets(World& world);
    static Assets& of(World& world) { return world.service<Assets>(); }

    /// Where the files live. Set by the front end before anything is loaded.
    void setRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    /// The file behind an asset path, or nothing (with `problem` set) when the path is empty,
    /// absolute, climbs out of the root ("..") or names no file.
    std::optional<std::filesystem::path> resolve(std::string_view assetPath, std::string& problem,
                                                 std::string_view extension = ".json") const;
    /// The parsed JSON of an asset path (cached).
    const Json* loadJson(std::string_view assetPath, std::string& problem);

    /// The settings asset at `path`, shared by every caller, of the registered type named in
    /// the file. nullptr with `problem` when it cannot be read.
    std::shared_ptr<Asset> loadAsset(std::string_view path, std::type_index expected,
                                     std::string& problem);
    template <class T>
    std::shared_ptr<T> load(std::string_view path) {
        std::string problem;
        auto a = loadAsset(path, std::type_index(typeid(T)), problem);
        if (!a) Log::warning(problem);
        return std::dynamic_pointer_cast<T>(a);
    }
    /// A template by path (nullptr with a warning when missing or broken).
    std::shared_ptr<TemplateAsset> loadTemplate(std::string_view path);
    /// The same, saying what is wrong instead of logging it.
    std::shared_ptr<TemplateAsset> loadTemplate(std::string_view path, std::string& problem);

    /// Builds a copy of the template at a world position and rotation (under `parent` if given,
    /// else at the top level of the active scene). nullptr with warnings on broken content.
    SceneObject* instantiate(const TemplateAsset& tmpl, Vec3 position, Quat rotation,
                             Transform* parent = nullptr);
    /// Builds a copy of the template as a child of `parent`, keeping the template's local pose.
    SceneObject* instantiate(const TemplateAsset& tmpl, Transform* parent);

    /// Replaces the authored value of `field` in the settings asset at `path` whenever that
    /// asset is loaded from now on (a front end choosing the phone set-up, say). The value goes
    /// through the same checks as the file's own, so a wrong field or type is a content warning.
    void overrideField(std::string path, std::string field, Json value);

    /// Uses `content` for the file at `assetPath` from now on, instead of what is on disk (a level
    /// being edited, not yet saved), until the file changes on disk or the path is forgotten.
    void useJson(const std::string& assetPath, Json content);

    /// A template made in code, known by `path` from now on as if it were a file.
    std::shared_ptr<TemplateAsset> addTemplate(std::string path, Json spec);

    /// Forgets cached files (tests that rewrite them).
    void clearCache();

    // Reading again what changed on disk (see content_refresh.h).
    /// The asset paths of files read so far whose file has changed (or gone) since.
    std::vector<std::string> changedOnDisk() const;
    /// The asset paths of every file read so far.
    std::vector<std::string> filesRead() const;
    /// Drops what was read from these paths, so the next use reads the file again.
    void forget(const std::vector<std::string>& paths);
    /// The fields replaced by overrideField, by asset path.
    const std::map<std::string, Json, std::less<>>& overrides() const { return overrides_; }

  private:
    World& world_;
    std::filesystem::path root_;
    std::map<std::string, Json, std::less<>> json_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets_;
    std::map<std::string, Json, std::less<>> overrides_;  // path -> {field: value}
    struct FileStamp {
        std::filesystem::path file;
        std::filesystem::file_time_type modified{};
        std::uintmax_t size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const std::filesystem::path& file);
    std::map<std::string, FileStamp, std::less<>> read_;  // asset path -> its file when read
};

}  // namespace rv
