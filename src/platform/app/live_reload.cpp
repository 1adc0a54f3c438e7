/*
 * Watches the loaded scenes' files and rebuilds the active scene once a change has been accepted.
 * poll() limits how often the disk is looked at, checkNow() decides whether to reload, and
 * reloadActiveScene() chooses between a normal load and a rebuild in place. updatePanel() works
 * apart from these: it follows the version number of ContentRefresh and shows or hides the list of
 * refused files.
 */
#include "platform/app/live_reload.h"

#include <algorithm>

#include "platform/assets/build_list.h"
#include "platform/assets/content_refresh.h"
#include "platform/base/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/text/label.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace rv {

namespace {
constexpr float kLookEvery = 0.25f;  // seconds between looks at the files
constexpr size_t kLinesShown = 6;
}  // namespace

void LiveReload::poll(float realSeconds) {
    sinceLook_ += realSeconds;
    if (sinceLook_ < kLookEvery) return;
    // Set to zero rather than reduced by the interval, so a long stall leads to one look and not a
    // burst of them.
    sinceLook_ = 0;
    if (ContentRefresh::of(world_).changedOnDisk()) checkNow();
}

bool LiveReload::checkNow() {
    // A load under way reads the files itself when it builds.
    if (world_.scenes().loading()) return false;
    // Scenes without a path have no file to check and are left out; if none remains there is
    // nothing to reload.
    std::vector<std::string> scenes;
    for (const auto& loaded : world_.loadedScenes())
        if (!loaded->path.empty()) scenes.push_back(loaded->path);
    if (scenes.empty()) return false;
    // Only an accepted refresh reaches the reload, so any other outcome leaves the running scene
    // untouched.
    if (ContentRefresh::of(world_).refresh(scenes) != ContentRefresh::Outcome::Refreshed)
        return false;
    reloadActiveScene();
    return true;
}

void LiveReload::reloadActiveScene() {
    Scene& active = world_.activeScene();
    // A scene in the build list goes through the normal asynchronous load, which finishes after
    // this call has returned.
    if (active.buildIndex >= 0) {
        Log::info("Reloading \"" + active.name + "\" after a change on disk");
        world_.scenes().loadAsync(active.buildIndex, LoadMode::Single);
        return;
    }
    if (active.path.empty()) return;
    // A scene started by its path (outside the build list) is built again in place.
    const std::string name = active.name, path = active.path;
    Log::info("Reloading \"" + name + "\" (" + path + ") after a change on disk");
    // Name and path were copied above because `active` must not be used once its scene is
    // unloaded.
    world_.unloadScene(active);
    // The index of -1 keeps the scene outside the build list, so the next change takes this same
    // path again.
    Scene& scene = world_.addScene(name, path, -1);
    // Made active before it is built, so the new scene already stands in for the unloaded one
    // while its content is created.
    world_.setActiveScene(scene);
    std::vector<ContentProblem> problems;
    world_.beginBatch();
    BuildListSource::buildInto(world_, scene, path, problems);
    world_.endBatch();
    for (const ContentProblem& p : problems)
        Log::warning(p.text());
}

void LiveReload::updatePanel() {
    // Nothing to do in a run where no file was refused (every headless replay).
    const ContentRefresh* refresh = world_.findService<ContentRefresh>();
    // Comparing versions keeps the call cheap on frames where the problem list has not changed.
    if (!refresh || refresh->version() == shownVersion_) return;
    shownVersion_ = refresh->version();
    const auto& problems = refresh->problems();
    if (problems.empty()) {
        // The panel is hidden, not destroyed, so the next refused file can use the same objects
        // again.
        if (panel_) panel_->setActive(false);
        return;
    }
    // Built on first need, and again if either reference has become empty.
    if (!panel_ || !label_) {
        // Kept across loads and drawn over everything, taking no taps.
        SceneObject& canvas = world_.createUIObject("Content Problems", &world_.keptScene());
        *canvas.transform().rect() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        canvas.addComponent<Canvas>().sortingOrder = 32000;
        SceneObject& panel = world_.createUIObject("Panel", &world_.keptScene());
        panel.transform().setParent(&canvas.transform(), false);
        *panel.transform().rect() = {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}};
        Image& back = panel.addComponent<Image>();
        back.color = {0.25f, 0.02f, 0.02f, 0.85f};
        back.raycastTarget = false;
        SceneObject& text = world_.createUIObject("Text", &world_.keptScene());
        text.transform().setParent(&panel.transform(), false);
        *text.transform().rect() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-32, -12}};
        Label& label = text.addComponent<Label>();
        label.align = TextAlign::Left;
        label.fontSize = 18;
        label.color = Color::white();
        // `panel_` refers to the whole canvas rather than the dark strip, so switching it off
        // hides everything at once.
        panel_.reset(&canvas);
        label_.reset(&label);
    }
    std::string text = "Not reloaded: a changed file does not load (save it again once mended)";
    for (size_t i = 0; i < problems.size() && i < kLinesShown; ++i) {
        text += '\n';
        text += problems[i].text();
    }
    if (problems.size() > kLinesShown) {
        text += "\n... and ";
        text += std::to_string(problems.size() - kLinesShown);
        text += " more in the log";
    }
    // Counts the heading, up to six problems and the \"more\" line. Three problems give min(3, 7)
    // + 1 = 4 lines and a height of 12 + 24 * 4 = 108; nine give 8 lines and 204.
    const size_t lines = std::min(problems.size(), kLinesShown + 1) + 1;
    label_->text = text;
    // The label's parent is the strip behind the text; its height follows the line count while its
    // width stays stretched across the screen.
    if (Transform* panel = label_->transform().parent())
        panel->rect()->sizeDelta = {0, 12.0f + 24.0f * static_cast<float>(lines)};
    panel_->setActive(true);
}

std::string LiveReload::panelText() const {
    // A hidden panel still holds its last text, so visibility is checked before the label is read.
    if (!panel_ || !label_ || !panel_->activeInHierarchy()) return "";
    return label_->text;
}

}  // namespace rv
