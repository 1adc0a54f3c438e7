/*
 * Turns asset paths into parsed JSON, shared assets and scene objects. A path is checked and
 * mapped to a file by resolve, parsed and stamped by loadJson, then built into an asset by
 * loadAsset or wrapped as a template by loadTemplate; instantiate has a SceneBuilder make objects
 * from a template. The caches are keyed by the path as the caller spelled it, so "A" and "A.json"
 * are separate entries for one file. After an edit on disk the order is changedOnDisk, forget,
 * then load again.
 */
#include "platform/assets/assets.h"

#include <fstream>
#include <sstream>

#include "platform/assets/scene_builder.h"
#include "platform/base/json_limits.h"
#include "platform/base/log.h"

namespace rv {

Assets::Assets(World& world) : world_(world) {}

void Assets::setRoot(std::filesystem::path root) {
    std::error_code ec;
    // Links and dots are resolved here because resolve() compares canonical file paths with this
    // root as text; on an error the root stays as given.
    auto canonical = std::filesystem::weakly_canonical(root, ec);
    root_ = ec ? root : canonical;
    clearCache();
}

// Overrides survive this, but templates from addTemplate are dropped and have to be added again.
// Assets already handed out live on with their holders, while pointers returned by loadJson
// dangle.
void Assets::clearCache() {
    json_.clear();
    assets_.clear();
    read_.clear();
}

// Two stamps match when path, modification time and size all agree, so a rewrite within one clock
// tick still shows if the length differs.
Assets::FileStamp Assets::stampOf(const std::filesystem::path& file) {
    FileStamp stamp;
    stamp.file = file;
    std::error_code ec;
    stamp.modified = std::filesystem::last_write_time(file, ec);
    if (ec) return {file, {}, static_cast<std::uintmax_t>(-1)};  // gone: never equal to a read
    stamp.size = std::filesystem::file_size(file, ec);
    return stamp;
}

// Stamps are compared, not renewed: a changed path is reported on each call until it is forgotten
// or the caches are cleared.
std::vector<std::string> Assets::changedOnDisk() const {
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : read_)
        if (!(stampOf(stamp.file) == stamp)) changed.push_back(path);
    return changed;
}

std::vector<std::string> Assets::filesRead() const {
    std::vector<std::string> paths;
    for (const auto& [path, stamp] : read_)
        paths.push_back(path);
    return paths;
}

// All three maps are cleared together; an entry left in assets_ would keep serving the old asset
// without looking at the JSON again.
void Assets::forget(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
        json_.erase(p);
        assets_.erase(p);
        read_.erase(p);
    }
}

std::optional<std::filesystem::path> Assets::resolve(std::string_view assetPath,
                                                     std::string& problem,
                                                     std::string_view extension) const {
    const std::string p(assetPath);
    if (p.empty()) {
        problem = "an empty asset path";
        return std::nullopt;
    }
    // Refused before joining, since appending an absolute path to root_ would replace the root
    // instead of extending it.
    if (p.front() == '/' || p.find('\\') != std::string::npos || p.find(':') != std::string::npos ||
        p.find('\0') != std::string::npos) {
        problem = "the asset path \"" + p +
                  "\" is refused: asset paths are relative, with '/' between folders";
        return std::nullopt;
    }
    std::filesystem::path rel(p);
    // Compared part by part: "a..b" is an ordinary name, while "A/../B" is refused even though it
    // stays inside the root.
    for (const auto& part : rel)
        if (part == "..") {
            problem = "the asset path \"" + p + "\" is refused: it leaves the asset folder";
            return std::nullopt;
        }
    std::filesystem::path full = root_ / rel;
    // The extension is appended, not swapped: "Level.v2" becomes "Level.v2.json", and "Level.json"
    // stays as it is.
    if (!extension.empty() && full.extension() != extension) full += std::string(extension);
    // A link inside the asset folder must not lead out of it either.
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(full, ec);
    if (!ec) {
        const auto rootStr = root_.string();
        const auto fileStr = canonical.string();
        if (fileStr.compare(0, rootStr.size(), rootStr) != 0) {
            problem = "the asset path \"" + p + "\" is refused: it leaves the asset folder";
            return std::nullopt;
        }
    }
    if (!std::filesystem::is_regular_file(full, ec)) {
        problem = "no asset \"" + p + "\" (looked for " +
                  std::filesystem::relative(full, root_, ec).string() + ")";
        return std::nullopt;
    }
    return full;
}

void Assets::useJson(const std::string& assetPath, Json content) {
    // Watched as if it had been read now, so a later change on disk still shows.
    std::string problem;
    // An earlier stamp is kept, so a disk change made since that read is still reported. With no
    // file behind the path, the content is used but not watched.
    if (auto file = resolve(assetPath, problem); file && !read_.count(assetPath))
        read_[assetPath] = stampOf(*file);
    // Assets and templates already built from this path are not rebuilt; forget the path before
    // this call, as doing so afterwards would drop the new content too.
    json_[assetPath] = std::move(content);
}

const Json* Assets::loadJson(std::string_view assetPath, std::string& problem) {
    // Looked up before resolve(), so content given to useJson works without a file.
    if (auto it = json_.find(assetPath); it != json_.end()) return &it->second;
    auto file = resolve(assetPath, problem);
    if (!file) return nullptr;
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(*file, sizeError);
    // Checked before the file is read into memory; a file of exactly the limit is accepted.
    if (!sizeError && bytes > kMaxContentFileBytes) {
        problem = "is " + std::to_string(bytes) + " bytes long; a content file holds at most " +
                  std::to_string(kMaxContentFileBytes);
        return nullptr;
    }
    // Stamped before reading, so a change made while it is read shows as a change later.
    const FileStamp stamp = stampOf(*file);
    std::ifstream in(*file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // A failed open sets the fail bit without end-of-file and stops here; an empty file passes and
    // is left to the parser.
    if (!in.good() && !in.eof()) {
        problem = "cannot be read";
        return nullptr;
    }
    std::optional<Json> j = parseJsonSafely(ss.str(), problem);
    // A file that does not parse is watched too: mended, it is read again.
    read_[std::string(assetPath)] = stamp;
    if (!j) return nullptr;
    // Map nodes don't move, so this pointer survives later loads and ends with forget or
    // clearCache.
    return &json_.emplace(std::string(assetPath), std::move(*j)).first->second;
}

std::shared_ptr<Asset> Assets::loadAsset(std::string_view path, std::type_index expected,
                                         std::string& problem) {
    // Fields that hold a template name its file, which has no "type" of its own.
    if (expected == std::type_index(typeid(TemplateAsset))) {
        auto t = loadTemplate(path, problem);
        if (!t) problem = "the template \"" + std::string(path) + "\" cannot be used: " + problem;
        return t;
    }
    // The caller checks the type with a cast, so a cached asset of a derived type serves too.
    if (auto it = assets_.find(path); it != assets_.end()) return it->second;
    const std::string file = std::string(path) + ".json";
    const Json* j = loadJson(path, problem);
    if (!j) {
        problem = "the asset \"" + std::string(path) + "\" cannot be used: " + problem;
        return nullptr;
    }
    if (!j->is_object() || !j->contains("type") || !(*j)["type"].is_string()) {
        problem = file + ": an asset file needs a \"type\"";
        return nullptr;
    }
    const std::string typeName = (*j)["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::global().find(typeName);
    if (!info || info->kind != TypeInfo::Kind::Asset) {
        problem = file + ": unknown asset type \"" + typeName + "\"";
        return nullptr;
    }
    // An exact match is demanded when the expected type is itself a registered asset type.
    // Otherwise the type named in the file is built and the caller's cast decides.
    const TypeInfo* wanted = TypeRegistry::global().find(expected);
    if (wanted && wanted->kind == TypeInfo::Kind::Asset && wanted != info) {
        problem = file + ": is a " + typeName + ", not a " + wanted->name;
        return nullptr;
    }
    std::shared_ptr<Asset> asset = info->makeAsset();
    asset->setAssetPath(std::string(path));
    std::vector<ContentProblem> problems;
    SceneBuilder reader(world_, *this, file, problems);
    if (auto o = overrides_.find(path); o != overrides_.end()) {
        // Merged into a copy so the cached JSON keeps the file's values: {a: 1, b: 2} with the
        // override {b: 5} is filled as {a: 1, b: 5}.
        Json changed = *j;
        changed.update(o->second);
        reader.fillAsset(*info, *asset, changed);
    } else {
        reader.fillAsset(*info, *asset, *j);
    }
    // Field problems are logged but don't fail the load; the asset is still cached and returned.
    for (const ContentProblem& p : problems)
        Log::warning(p.text());
    assets_.emplace(std::string(path), asset);
    return asset;
}

std::shared_ptr<TemplateAsset> Assets::loadTemplate(std::string_view path) {
    std::string problem;
    auto t = loadTemplate(path, problem);
    if (!t) Log::warning("Cannot use the template \"" + std::string(path) + "\": " + problem);
    return t;
}

std::shared_ptr<TemplateAsset> Assets::loadTemplate(std::string_view path, std::string& problem) {
    if (auto it = assets_.find(path); it != assets_.end())
        return std::dynamic_pointer_cast<TemplateAsset>(it->second);
    const Json* j = loadJson(path, problem);
    if (!j) return nullptr;
    if (!j->is_object() || !j->contains("name")) {
        problem = "a template file must be one object with a \"name\"";
        return nullptr;
    }
    auto t = std::make_shared<TemplateAsset>();
    t->setAssetPath(std::string(path));
    // The spec is a copy, so a template in use outlasts the cached JSON being forgotten.
    t->spec = *j;
    assets_.emplace(std::string(path), t);
    return t;
}

void Assets::overrideField(std::string path, std::string field, Json value) {
    // An asset already shared keeps its old values; the next load reads the file again.
    if (auto it = assets_.find(path); it != assets_.end()) assets_.erase(it);
    Json& fields = overrides_[std::move(path)];
    // A path's first override starts as a null value and becomes an object here; later ones add
    // fields or replace the same field.
    if (!fields.is_object()) fields = Json::object();
    fields[std::move(field)] = std::move(value);
}

// Replaces an asset cached under this path. loadTemplate looks in assets_ first, so no file is
// needed.
std::shared_ptr<TemplateAsset> Assets::addTemplate(std::string path, Json spec) {
    auto t = std::make_shared<TemplateAsset>();
    t->setAssetPath(path);
    t->spec = std::move(spec);
    assets_[std::move(path)] = t;
    return t;
}

SceneObject* Assets::instantiate(const TemplateAsset& tmpl, Transform* parent) {
    std::vector<ContentProblem> problems;
    world_.beginBatch();
    SceneBuilder builder(world_, *this, tmpl.assetPath() + ".json", problems);
    // The builder gets the template's path, not tmpl.spec, so the template must be known by that
    // path.
    Json copySpec = Json::object();
    copySpec["template"] = tmpl.assetPath();
    SceneObject* o = builder.buildObject(copySpec, parent, nullptr);
    builder.resolve();
    world_.endBatch();
    for (const ContentProblem& p : problems)
        Log::warning(p.text());
    return o;
}

SceneObject* Assets::instantiate(const TemplateAsset& tmpl, Vec3 position, Quat rotation,
                                 Transform* parent) {
    // Encloses the batch of the inner instantiate, so the pose is set before the outermost batch
    // ends.
    world_.beginBatch();
    SceneObject* o = instantiate(tmpl, parent);
    if (o) {
        o->transform().setPosition(position);
        o->transform().setRotation(rotation);
    }
    world_.endBatch();
    return o;
}

}  // namespace rv
