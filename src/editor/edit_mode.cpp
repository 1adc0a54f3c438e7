/*
 * Lets a level be edited inside the running game. Input events arrive in take(), which mostly
 * raises flags or changes the LevelEdit document; beforeFrame() then acts on those flags by
 * entering, leaving or rebuilding the scene from the document. The late frame holds the camera on
 * the level and draws the handles and the panel. The document outlives leaving the mode, so
 * unsaved edits can be taken up again, and time stands still while editing, which is why the
 * timers here use unscaled time.
 */
#include "editor/edit_mode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "editor/shape_outlines.h"
#include "platform/app/input_script.h"
#include "platform/assets/assets.h"
#include "platform/assets/build_list.h"
#include "platform/base/log.h"
#include "platform/director/virtual_camera.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/spline/spline.h"
#include "platform/text/label.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace fs = std::filesystem;

namespace {

// The bar of buttons along the bottom of the screen (the keys, for fingers), as a share of the
// screen's height.
constexpr float kBarHeight = 0.075f;
struct BarButton {
    const char* text;
    rv::Key key;
};
// The order here is the order on screen from left to right. A press on a button acts as its key,
// so a new entry needs a key that onKey() or the bar branch of onPointer() handles.
constexpr BarButton kBar[] = {
    {"Add", rv::Key::A},       {"Remove", rv::Key::X},  {"Fix/free", rv::Key::M},
    {"Blueprint", rv::Key::B}, {"Rate +", rv::Key::Up}, {"Rate -", rv::Key::Down},
    {"Group", rv::Key::U},     {"Undo", rv::Key::Z},    {"Redo", rv::Key::Y},
    {"Outlines", rv::Key::O},  {"Save", rv::Key::S},    {"Play", rv::Key::E},
};
constexpr int kBarButtons = static_cast<int>(sizeof kBar / sizeof kBar[0]);

// A press reaches a handle this many pixels away.
constexpr float kReachPixels = 20;
// Seconds between builds of the level while a drag goes on.
constexpr double kDragRebuild = 0.2;
// Seconds a message stays on screen out of the edit mode.
constexpr double kMessageSeconds = 5;
// What Up and Down add to an emitter's rate (metres per second).
constexpr float kRateStep = 0.25f;

// White marks a movable ground point and red a fixed one; the selection colour replaces either.
constexpr rv::Color kPoint{1, 1, 1, 1};
constexpr rv::Color kFixedPoint{1, 0.25f, 0.2f, 1};
constexpr rv::Color kProp{1, 0.6f, 0.1f, 1};
constexpr rv::Color kGoal{0.3f, 1, 0.4f, 1};
constexpr rv::Color kSelected{1, 1, 0.1f, 1};

// With %g trailing zeros are dropped, so 1.25 prints as "1.25" and 2.0 as "2".
std::string number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

std::string shortName(const std::string& assetPath) {
    const size_t slash = assetPath.find_last_of('/');
    return slash == std::string::npos ? assetPath : assetPath.substr(slash + 1);
}

}  // namespace

EditMode::EditMode(rv::World& world) : world_(world), overlay_(world) {}

EditMode& EditMode::attach(rv::Session& session, bool editNow) {
    rv::World& world = session.world();
    // The director places the main camera in its late frame; made first, it goes first, and the
    // edit mode's view comes after it.
    rv::CameraDirector::of(world);
    EditMode& mode = world.service<EditMode>();
    session.setEventTaker(&mode);
    // Only a request: beforeFrame() does the entering, and keeps asking while the scene is still
    // loading.
    if (editNow) mode.enterWanted_ = true;
    return mode;
}

bool EditMode::take(const rv::InputEvent& e) {
    using Kind = rv::InputEvent::Kind;
    // The change of mode waits for beforeFrame(), since it rebuilds the scene. Which flag is
    // raised depends on the mode at the time of the press.
    if (e.kind == Kind::Key && e.key == rv::Key::E) {
        (editing_ ? leaveWanted_ : enterWanted_) = true;
        return true;
    }
    if (e.kind == Kind::Key && e.key == rv::Key::O) {
        outlines_ = !outlines_;
        return true;
    }
    // The releases of E and O are swallowed in either mode because their presses were, so the game
    // never receives a release without its press.
    if (e.kind == Kind::KeyUp && (e.key == rv::Key::E || e.key == rv::Key::O)) return true;
    // onKey() and onPointer() use edit_ without checking it, so they may be called only when this
    // holds.
    const bool editing = editing_ && edit_;
    if (e.kind == Kind::Key || e.kind == Kind::KeyUp) {
        if (editing && e.kind == Kind::Key) onKey(e.key);
        return editing;
    }
    // A press made in the edit mode is its own until it is let go, even when it ends the edit
    // mode (the bar's Play button): the game never sees half of it.
    if (e.kind == Kind::Down && editing) pressHere_ = true;
    const bool taken = editing || pressHere_;
    if (editing) onPointer(e);
    if (e.kind == Kind::Up) pressHere_ = false;
    return taken;  // nothing of an edit reaches the game
}

void EditMode::beforeFrame() {
    if (enterWanted_) {
        // Cleared before the call, because enter() raises the flag again when a scene is still
        // loading; clearing it afterwards would lose the request.
        enterWanted_ = false;
        if (!editing_) enter();
    }
    if (leaveWanted_) {
        leaveWanted_ = false;
        if (editing_) leave();
    }
    // While a drag goes on, the level is built again now and then, so the ground follows it.
    const double now = world_.time().unscaledTime;
    // A build is due only if the drag has moved something since the last one and kDragRebuild
    // seconds have passed. With the last build at 9.9, a move at 10.0 waits until 10.1, and a
    // handle held still causes no more builds.
    if (dragging_ && dragMoved_ && dragShown_ < dragMoves_ && now - lastRebuild_ >= kDragRebuild)
        rebuildWanted_ = true;
    if (rebuildWanted_) {
        rebuildWanted_ = false;
        // Noting the move count before building marks all moves so far as shown; the next move
        // makes dragShown_ smaller than dragMoves_ again.
        dragShown_ = dragMoves_;
        lastRebuild_ = now;
        rebuild();
    }
}

void EditMode::enter() {
    // A scene still loading is edited once it is in.
    if (world_.scenes().loading()) {
        enterWanted_ = true;
        return;
    }
    rv::Scene& scene = world_.activeScene();
    if (scene.path.empty()) {
        say("This scene has no file to edit");
        return;
    }
    // Edits not yet saved are taken up again; otherwise the file is read afresh (the level may
    // have been made anew by its tool meanwhile).
    if (edit_ && scenePath_ == scene.path && edit_->changedSinceSave()) {
        say("Edits not yet saved, taken up again");
    } else {
        std::string problem;
        const auto file = rv::Assets::of(world_).resolve(scene.path, problem);
        // Loaded into a local first, so a file that cannot be read leaves the previous document
        // and scenePath_ as they were, with the mode not entered.
        std::optional<LevelEdit> edit;
        if (file) edit = LevelEdit::fromFile(*file, problem);
        if (!edit) {
            rv::Log::warning("Edit mode: " + scene.path + ": " + problem);
            say("Cannot edit " + scene.path + ": " + problem);
            return;
        }
        edit_ = std::move(edit);
        scenePath_ = scene.path;
        say("");
    }
    editing_ = true;
    rv::Time& time = world_.time();
    // A game already paused at 0 is given 1 to return to, as leaving would otherwise restore the
    // freeze.
    savedTimeScale_ = time.timeScale > 0 ? time.timeScale : 1.0f;
    time.timeScale = 0;
    dragging_.reset();
    rebuild();
    // The view is worked out once on entry and then held, so it does not shift while handles are
    // dragged. It reads the document's handles, not the scene, and so need not wait for a load
    // started by rebuild().
    frameLevel();
    rv::Log::info("Editing " + scenePath_);
}

void EditMode::leave() {
    editing_ = false;
    dragging_.reset();
    world_.time().timeScale = savedTimeScale_;
    // Play starts the level afresh, as edited.
    rebuild();
    say("");
    rv::Log::info("Playing " + scenePath_ +
                  (edit_ && edit_->changedSinceSave() ? " as edited (not saved)" : ""));
}

// Puts the document's current text in place of the scene's content, then builds the scene again.
// The text has to be handed over before the load starts, or the load would miss the latest edits.
// If another scene has become active meanwhile, only the text is handed over.
void EditMode::rebuild() {
    if (!edit_) return;
    rv::Assets::of(world_).useJson(scenePath_, rv::Json::parse(edit_->text()));
    rv::Scene& active = world_.activeScene();
    if (active.path != scenePath_) return;
    if (active.buildIndex >= 0) {
        world_.scenes().loadAsync(active.buildIndex, rv::LoadMode::Single);
        return;
    }
    // A scene started by its path (outside the build list) is built again in place.
    const std::string name = active.name, path = active.path;
    // The name and path were copied above because the originals belong to the scene unloaded here;
    // `active` must not be used after this call.
    world_.unloadScene(active);
    rv::Scene& scene = world_.addScene(name, path, -1);
    world_.setActiveScene(scene);
    std::vector<rv::ContentProblem> problems;
    world_.beginBatch();
    rv::BuildListSource::buildInto(world_, scene, path, problems);
    world_.endBatch();
    for (const rv::ContentProblem& p : problems)
        rv::Log::warning(p.text());
}

// Carries out one editing key, from the keyboard or from the bar. Cases that alter the document
// set `changed`, which asks for a rebuild at the end; changing only the selection needs none.
// Returns false for a key that has no meaning here.
bool EditMode::onKey(rv::Key key) {
    LevelEdit& e = *edit_;
    const std::optional<EditTarget> sel = e.selection();
    const std::optional<EditHandle> h = sel ? e.handle(*sel) : std::nullopt;
    const bool point = sel && sel->point >= 0;
    bool changed = false;
    switch (key) {
        case rv::Key::Z:
            changed = e.undo();
            if (!changed) say("Nothing to undo");
            break;
        case rv::Key::Y:
            changed = e.redo();
            if (!changed) say("Nothing to redo");
            break;
        case rv::Key::S:
            save();
            break;
        case rv::Key::A:
            if (point)
                changed = e.addPoint(*sel);
            else
                say("Select a ground point to add one after it");
            break;
        case rv::Key::X:
            if (point)
                changed = e.removePoint(*sel);
            else
                say("Select a ground point to remove it");
            break;
        case rv::Key::M:
            if (point && h)
                changed = e.setMovable(*sel, !h->movable);
            else
                say("Select a ground point to make it movable or fixed");
            break;
        case rv::Key::B:
            // Returns at once because nextBlueprint() sets its own message and asks for the
            // rebuild itself.
            nextBlueprint();
            return true;
        case rv::Key::Up:
        case rv::Key::Down:
            // A rate belongs to a whole object with a blueprint, not to a point. It cannot fall
            // below zero: at 0.1, Down gives max(0, 0.1 - 0.25) = 0.
            if (sel && !point && !e.blueprint(*sel).empty())
                changed = e.setRate(
                    *sel,
                    std::max(0.0f, e.rate(*sel) + (key == rv::Key::Up ? kRateStep : -kRateStep)));
            else
                say("Select a spout to change its rate");
            break;
        case rv::Key::U:
            if (!e.selectParent()) say("No group above this");
            break;
        case rv::Key::Escape:
            e.select(std::nullopt);
            break;
        case rv::Key::P:
        case rv::Key::Enter:
            leaveWanted_ = true;
            break;
        default:
            return false;
    }
    // When an edit was refused, the document's note takes the place of any message set above. S is
    // left out so that the note cannot cover the result that save() has just reported.
    if (!e.note().empty() && !changed && key != rv::Key::S) say(e.note());
    if (changed) {
        say("");
        rebuildWanted_ = true;
    }
    return true;
}

void EditMode::onPointer(const rv::InputEvent& e) {
    // A press on the bar of buttons is the button's, up to its release.
    const rv::Vec2 screen = world_.input().screenSize();
    // Positions count upwards from the bottom edge: on a screen 1080 high the bar takes presses
    // below 81. The height test also keeps an unknown screen size out of the division below.
    if (e.kind == rv::InputEvent::Kind::Down && screen.y > 0 &&
        e.position.y < kBarHeight * screen.y) {
        // On a screen 1920 wide, x = 500 gives 500 / 1920 * 12 = 3.125, so button 3, "Blueprint".
        // The clamp keeps a press right at the edge, which would give 12, on the last button.
        const int i =
            std::clamp(static_cast<int>(e.position.x / screen.x * kBarButtons), 0, kBarButtons - 1);
        pressOnBar_ = true;
        // E and O are handled here because onKey() has no case for them; on the keyboard take()
        // catches them first.
        if (kBar[i].key == rv::Key::E)
            leaveWanted_ = true;
        else if (kBar[i].key == rv::Key::O)
            outlines_ = !outlines_;
        else
            onKey(kBar[i].key);
        return;
    }
    // A flag can be left over from the Play button: its release comes after the mode has ended and
    // never reaches this function. A new press off the bar therefore clears it.
    if (e.kind == rv::InputEvent::Kind::Down) pressOnBar_ = false;
    if (pressOnBar_) {
        if (e.kind == rv::InputEvent::Kind::Up) pressOnBar_ = false;
        return;
    }
    const std::optional<rv::Vec2> at = toLevel(e.position);
    if (!at) return;
    LevelEdit& edit = *edit_;
    switch (e.kind) {
        case rv::InputEvent::Kind::Down: {
            // The reach is fixed in pixels, so it is turned into world units to match pick();
            // handles stay equally easy to hit at any view distance.
            const float reach =
                kReachPixels * OverlayLines::worldPerPixel(world_) * world_.input().pointScale();
            // The group selected keeps its grip when pressed on again.
            std::optional<EditTarget> picked = edit.pick(*at, reach);
            // With the group "Level/Props" selected, a press on "Level/Props/Box" keeps the group,
            // so the whole of it can be dragged. The added slash stops "Level/Props2/Box" from
            // matching.
            if (const auto sel = edit.selection();
                sel && sel->point < 0 && picked && picked->object.rfind(sel->object + "/", 0) == 0)
                picked = sel;
            // A press that reaches no handle clears both the selection and the drag.
            edit.select(picked);
            dragging_ = picked;
            dragMoved_ = false;
            if (picked)
                if (const auto h = edit.handle(*picked)) grabOffset_ = rv::Vec2(h->world) - *at;
            break;
        }
        case rv::InputEvent::Kind::Move:
            // The last argument is false until this drag has moved something and true from then
            // on. Only a move that was accepted is counted and shown.
            if (dragging_ && edit.move(*dragging_, *at + grabOffset_, dragMoved_)) {
                dragMoved_ = true;
                ++dragMoves_;
                showMoveLive(*dragging_);
            }
            break;
        case rv::InputEvent::Kind::Up:
            // The release always brings a final rebuild after a real move, whatever the timer
            // says; a plain click brings none.
            if (dragging_ && dragMoved_) rebuildWanted_ = true;
            dragging_.reset();
            break;
        default:
            break;
    }
}

// Moves the object or spline point directly in the scene as a preview, so a drag looks smooth
// between the spaced-out rebuilds. The document already holds the new position, so finding nothing
// here loses no edit.
void EditMode::showMoveLive(const EditTarget& target) {
    const std::optional<EditHandle> h = edit_->handle(target);
    if (!h) return;
    // The object by its path of names in the active scene.
    const std::string& path = h->path.empty() ? h->name : h->path;
    // For "Level/Props/Box" the root is "Level" and the rest, "Props/Box", is looked up below it.
    // A path without a slash is the root itself.
    const size_t slash = path.find('/');
    const std::string top = path.substr(0, slash);
    rv::Transform* found = nullptr;
    for (rv::SceneObject* root : world_.roots(world_.activeScene()))
        if (root->name() == top) {
            found = slash == std::string::npos ? &root->transform()
                                               : root->transform().find(path.substr(slash + 1));
            // Only the first root of that name is searched.
            break;
        }
    if (!found) return;
    if (target.point < 0) {
        found->setPosition(h->world);
        return;
    }
    if (rv::Spline* spline = found->object().getComponent<rv::Spline>()) {
        // This is a copy of the points, so the change takes effect only through setPoints(). The
        // index check covers a scene whose spline has fewer points than the document.
        auto points = spline->getPoints();
        if (target.point < static_cast<int>(points.size())) {
            points[static_cast<size_t>(target.point)].setPosition(h->world);
            spline->setPoints(points);
        }
    }
}

void EditMode::frameLevel() {
    // The bounds start inside out, so the first handle sets both of them. If they are still inside
    // out after the loop there were no handles, and the view falls back to the origin.
    rv::Vec2 lo(1e9f), hi(-1e9f);
    for (const EditHandle& h : edit_->handles()) {
        lo = glm::min(lo, rv::Vec2(h.world));
        hi = glm::max(hi, rv::Vec2(h.world));
        // The glass stands above its root.
        if (h.kind == EditHandle::Kind::Goal) hi.y = std::max(hi.y, h.world.y + 3.5f);
    }
    if (lo.x > hi.x) lo = hi = rv::Vec2(0);
    // Room for what stands around the handles (a prop's body, a pipe above its pivot), and at
    // the bottom for the panel and its buttons (about a fifth of the screen).
    lo -= rv::Vec2(2.0f);
    hi += rv::Vec2(2.0f, 3.0f);
    // For handles spanning (0, 0) to (10, 5), the margins give (-2, -2) to (12, 8); 0.3 of the
    // height of 10 then lowers the bottom to -5.
    lo.y -= (hi.y - lo.y) * 0.3f;
    const rv::Camera* camera = rv::Camera::main(world_);
    viewFov_ = camera ? camera->fieldOfView : 50.0f;
    const rv::Vec2 screen = world_.input().screenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    viewEye_ = rv::eyeToFrame(lo, hi, 0, viewFov_, aspect, 0.95f);
}

// Steps the selected spout to the next blueprint of the same folder in name order, going round at
// the end.
void EditMode::nextBlueprint() {
    const auto sel = edit_->selection();
    if (!sel || sel->point >= 0 || edit_->blueprint(*sel).empty()) {
        say("Select a spout to change its blueprint");
        return;
    }
    // The desktop blueprints beside the current one; each phone one is its " Mobile" twin.
    const fs::path root = rv::Assets::of(world_).root();
    const std::string current = edit_->blueprint(*sel);
    const size_t slash = current.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : current.substr(0, slash);
    std::vector<std::string> names;
    // With an error code, a folder that cannot be opened gives no entries instead of throwing, and
    // the empty list is reported below.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root / folder, ec)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem.ends_with(" Mobile")) continue;
        // The folder is put back in front so that the names have the same form as `current`; the
        // search below compares the two.
        names.push_back(folder.empty() ? stem : folder + "/" + stem);
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        say("No blueprints beside " + current);
        return;
    }
    // Finds the first name after the current one: with A, B and C, B leads to C, and C finds none
    // and wraps to A. It works even if the current name is no longer in the list.
    auto it = std::upper_bound(names.begin(), names.end(), current);
    const std::string next = it == names.end() ? names.front() : *it;
    const std::string phone = fs::exists(root / (next + " Mobile.json")) ? next + " Mobile" : "";
    if (edit_->setBlueprint(*sel, next, phone)) {
        say("Blueprint " + shortName(next));
        rebuildWanted_ = true;
    }
}

void EditMode::save() {
    std::string problem;
    const auto file = rv::Assets::of(world_).resolve(scenePath_, problem);
    // Either step may fail and both write their reason to `problem`. The save is not tried when
    // the path could not be resolved.
    if (!file || !edit_->save(*file, problem)) {
        say("Not saved: " + problem);
        rv::Log::warning("Edit mode: " + scenePath_ + " not saved: " + problem);
        return;
    }
    rv::Log::info("Saved " + scenePath_);
    say("Saved " + scenePath_ + ".json" +
        (edit_->document().contains("generated")
             ? " (a generated level: its file is its source now, see docs/scene-format.md)"
             : ""));
}

// Follows the ray through a screen position to the plane z = 0, where the handles are picked and
// moved. There is no result without a main camera or when the ray does not meet the plane.
std::optional<rv::Vec2> EditMode::toLevel(rv::Vec2 screen) const {
    rv::Camera* camera = rv::Camera::main(world_);
    if (!camera) return std::nullopt;
    const rv::Ray ray = camera->screenPointToRay(screen, world_.input().screenSize());
    float t = 0;
    if (!rv::rayPlane(ray, rv::Vec3(0, 0, 1), 0.0f, t)) return std::nullopt;
    return rv::Vec2(ray.at(t));
}

void EditMode::lateFrame(float /*dt*/) {
    std::vector<OverlayLine> lines;
    const float px = OverlayLines::worldPerPixel(world_);
    if (editing_ && edit_) {
        if (rv::Camera* camera = rv::Camera::main(world_)) {
            // Set again every frame, because the director also places this camera in its own late
            // frame, which attach() arranged to come first.
            camera->transform().setPosition(viewEye_);
            camera->transform().setRotation(rv::Quat(1, 0, 0, 0));
            camera->fieldOfView = viewFov_;
        }
        const auto sel = edit_->selection();
        std::optional<EditHandle> group = sel ? edit_->handle(*sel) : std::nullopt;
        // From here on `group` is set only if the selection is a group; a selected point or object
        // is already found among the handles below.
        if (group && group->kind != EditHandle::Kind::Group) group.reset();
        for (const EditHandle& h : edit_->handles()) {
            // A selected group lights up every handle of what it holds.
            const bool picked =
                sel &&
                (*sel == h.target || (group && h.target.object.rfind(sel->object + "/", 0) == 0));
            const rv::Vec2 at(h.world);
            // Sizes are given in pixels and scaled by px, so handles look the same size at any
            // distance. The shape shows the kind: a diamond for a movable point, a square for a
            // fixed one, a circle for the rest.
            const float size = (picked ? 12.0f : 8.0f) * px;
            if (h.kind == EditHandle::Kind::GroundPoint) {
                lines.push_back(
                    h.movable ? OverlayLines::diamond(at, size, picked ? kSelected : kPoint, 3)
                              : OverlayLines::square(at, size * 0.8f,
                                                     picked ? kSelected : kFixedPoint, 3));
            } else {
                lines.push_back(OverlayLines::circle(
                    at, size * 1.3f,
                    picked ? kSelected : (h.kind == EditHandle::Kind::Goal ? kGoal : kProp), 3,
                    16));
            }
        }
        // A group is not among the handles: it is marked where it stands.
        if (group)
            lines.push_back(OverlayLines::square(rv::Vec2(group->world), 16 * px, kSelected, 3));
    }
    // Outside the editing branch on purpose, so outlines can also be shown during play.
    if (outlines_) {
        for (OverlayLine& l : ColliderOutlines(world_, 2))
            lines.push_back(std::move(l));
        for (OverlayLine& l : DragLimitOutlines(world_, 2))
            lines.push_back(std::move(l));
    }
    overlay_.show(lines);
    updatePanel();
}

void EditMode::say(std::string message) {
    message_ = std::move(message);
    // The time limit matters only out of the edit mode; while editing, the message stays in the
    // panel until another replaces it. Unscaled time is needed because the game's clock is stopped
    // during an edit.
    messageUntil_ = world_.time().unscaledTime + kMessageSeconds;
}

std::string EditMode::panelText() const {
    if (!panel_ || !label_ || !panel_->activeInHierarchy()) return "";
    return label_->text;
}

void EditMode::updatePanel() {
    // Out of the edit mode the panel only says, for a few seconds, why it could not be entered.
    const bool telling = !message_.empty() && world_.time().unscaledTime < messageUntil_;
    if (!editing_ && !telling) {
        if (panel_) panel_->setActive(false);
        return;
    }
    // Built the first time something has to be shown, then reused and only switched on or off.
    if (!panel_ || !label_) {
        // Kept across loads, over the level, taking no taps.
        rv::SceneObject& canvas = world_.createUIObject("Edit Panel", &world_.keptScene());
        *canvas.transform().rect() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
        canvas.addComponent<rv::Canvas>().sortingOrder = 31000;
        rv::SceneObject& panel = world_.createUIObject("Panel", &world_.keptScene());
        panel.transform().setParent(&canvas.transform(), false);
        *panel.transform().rect() = {{0, kBarHeight}, {1, kBarHeight}, {0.5f, 0}, {0, 0}, {0, 96}};
        rv::Image& back = panel.addComponent<rv::Image>();
        back.color = {0.05f, 0.08f, 0.2f, 0.8f};
        back.raycastTarget = false;
        rv::SceneObject& text = world_.createUIObject("Text", &world_.keptScene());
        text.transform().setParent(&panel.transform(), false);
        *text.transform().rect() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-32, -12}};
        rv::Label& label = text.addComponent<rv::Label>();
        label.align = rv::TextAlign::Left;
        label.fontSize = 18;
        label.color = rv::Color::white();
        // The buttons, side by side across the bottom.
        for (int i = 0; i < kBarButtons; ++i) {
            // Button 3 of 12 spans 0.25 to 0.333 of the width. onPointer() divides the screen the
            // same way, so what is drawn and what is pressed agree only while both use equal
            // shares.
            const float x0 = static_cast<float>(i) / kBarButtons;
            const float x1 = static_cast<float>(i + 1) / kBarButtons;
            rv::SceneObject& button = world_.createUIObject(kBar[i].text, &world_.keptScene());
            button.transform().setParent(&canvas.transform(), false);
            *button.transform().rect() = {
                {x0, 0}, {x1, kBarHeight}, {0.5f, 0.5f}, {0, 0}, {-6, -6}};
            rv::Image& face = button.addComponent<rv::Image>();
            face.color = {0.2f, 0.35f, 0.7f, 0.9f};
            // The image takes no taps itself, since onPointer() finds the button from the position
            // alone.
            face.raycastTarget = false;
            rv::SceneObject& name = world_.createUIObject("Text", &world_.keptScene());
            name.transform().setParent(&button.transform(), false);
            *name.transform().rect() = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
            rv::Label& text = name.addComponent<rv::Label>();
            text.text = kBar[i].text;
            text.fontSize = 18;
            text.color = rv::Color::white();
            bar_.emplace_back(&button);
        }
        // Holds the canvas, not the object named "Panel", so one switch hides the text and the
        // buttons together.
        panel_.reset(&canvas);
        label_.reset(&label);
    }
    // Out of the edit mode only the message is shown, as the buttons would do nothing there.
    for (rv::Ref<rv::SceneObject>& button : bar_)
        if (button) button->setActive(editing_);
    if (!editing_ || !edit_) {
        label_->text = message_;
        panel_->setActive(true);
        return;
    }
    const LevelEdit& e = *edit_;
    std::string text =
        "EDIT " + scenePath_ + (e.changedSinceSave() ? "  (not saved)" : "  (saved)");
    const auto sel = e.selection();
    const auto h = sel ? e.handle(*sel) : std::nullopt;
    // No handle means either nothing selected or a selection the document no longer finds; both
    // show the hint.
    if (!h) {
        text += "  -  press a handle to select it, drag to move it";
    } else if (h->kind == EditHandle::Kind::GroundPoint) {
        text += "  -  " + h->name + (h->movable ? ", movable" : ", fixed");
    } else {
        text += "  -  " + h->name;
        if (const std::string bp = e.blueprint(*sel); !bp.empty())
            text += ": blueprint " + shortName(bp) + ", rate " + number(e.rate(*sel));
    }
    text += "\nPoint: A add after  X remove  M movable/fixed     Spout: B blueprint  Up/Down rate";
    text += "\nU group   Z undo  Y redo   S save   O outlines   E play";
    text += "\n" + message_;
    label_->text = text;
    panel_->setActive(true);
}
