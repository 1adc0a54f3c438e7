/*
 * Holds a scene's JSON document and applies edits to it: moving objects and ground points, adding,
 * removing or pinning points, and setting an emitter's blueprint and rate. Targets are a JSON
 * pointer plus a point number, and handles are worked out afresh from the document on every
 * request. An edit checks its target first, keeps a whole copy of the document for undo and then
 * writes; a refused edit changes nothing and leaves its reason in note_. Undo and redo swap whole
 * documents, while dragging_ lets the moves of one drag share a step. Pointers into the tree go
 * stale once it is swapped or a list is resized, so each operation looks its target up again.
 */
#include "editor/level_edit.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/assets/content_writer.h"
#include "platform/base/json_limits.h"
#include "platform/scene/content_limits.h"
#include "platform/store/atomic_write.h"

namespace {

using Document = LevelEdit::Document;
using Pointer = Document::json_pointer;

// Handles closer than this (world units) stand on the same spot.
constexpr float kSameSpot = 0.05f;
// Steps of undo kept; older ones are forgotten.
constexpr size_t kUndoSteps = 200;

// The match on the type name is exact. A missing or malformed component list counts as having
// none, so hand-edited scenes can be walked without checks in the callers.
bool hasComponent(const Document& object, std::string_view type) {
    auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return false;
    return std::any_of(it->begin(), it->end(), [&](const Document& c) {
        return c.is_object() && c.value("type", std::string()) == type;
    });
}

// Gives the first component of that type, pointing into the object itself: writes through it
// change the document, and adding or removing components may leave it dangling.
Document* component(Document& object, std::string_view type) {
    auto it = object.find("components");
    if (it == object.end() || !it->is_array()) return nullptr;
    for (Document& c : *it)
        if (c.is_object() && c.value("type", std::string()) == type) return &c;
    return nullptr;
}

// The cast is harmless because the other overload only reads, and the result is const again for
// the caller.
const Document* component(const Document& object, std::string_view type) {
    return component(const_cast<Document&>(object), type);
}

// Each coordinate falls back on its own: with {0, 0, 0} as the fallback, [5, "x"] reads as (5, 0,
// 0). Elements after the third are ignored.
rv::Vec3 vec3Of(const Document& object, const char* key, rv::Vec3 otherwise) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return otherwise;
    rv::Vec3 v = otherwise;
    for (size_t i = 0; i < 3 && i < it->size(); ++i)
        if ((*it)[i].is_number()) v[static_cast<int>(i)] = (*it)[i].get<float>();
    return v;
}

// Numbers go into the document as the file will hold them, so what is saved reads back the same.
double asWritten(double v) {
    return std::stod(rv::contentNumber(v));
}

// Rounding here, and not just on saving, lets move() compare documents and see a shift too small
// for the file as no change.
Document vec3Json(rv::Vec3 v) {
    return Document::array({asWritten(v.x), asWritten(v.y), asWritten(v.z)});
}

// Scale applies first, then rotation, then translation, so an object's position is measured in its
// parent's space and is untouched by its own scale or rotation. That is why move() uses the
// parent's matrix for objects but the object's full matrix for its points.
rv::Mat4 localMatrix(const Document& object) {
    const rv::Vec3 p = vec3Of(object, "position", {0, 0, 0});
    const rv::Vec3 r = vec3Of(object, "rotation", {0, 0, 0});
    const rv::Vec3 s = vec3Of(object, "scale", {1, 1, 1});
    return glm::translate(rv::Mat4(1.0f), p) * glm::mat4_cast(rv::quatFromEulerDegrees(r)) *
           glm::scale(rv::Mat4(1.0f), s);
}

std::string parentPointer(const std::string& pointer) {
    // "/objects/3/children/0" -> "/objects/3"; a top-level object has none.
    const size_t a = pointer.rfind('/');
    if (a == std::string::npos || a == 0) return "";
    const size_t b = pointer.rfind('/', a - 1);
    if (b == std::string::npos) return "";
    const std::string parent = pointer.substr(0, b);
    // For "/objects/3" the two slashes found are at 8 and 0, which leaves "" as the parent. A
    // result with a single slash, such as "/objects", names the list and not an object, so it
    // counts as no parent too.
    return parent == "" || parent.find('/', 1) == std::string::npos ? "" : parent;
}

// The order of the tests decides objects that fit several kinds. The emitter comes first, so a
// bubble that also pours is a Spout, the one kind handles() still lists inside another prop. A
// template is settled before the colliders are looked at, and whatever fits nothing is a Group,
// which handles() leaves out of its list.
EditHandle::Kind propKind(const Document& o) {
    if (hasComponent(o, "FluidEmitter")) return EditHandle::Kind::Spout;
    if (hasComponent(o, "Bubble") || hasComponent(o, "BubbleSphere"))
        return EditHandle::Kind::Bubble;
    if (hasComponent(o, "PipeRotationSwitch")) return EditHandle::Kind::Switch;
    if (o.contains("template")) {
        const std::string t = o.value("template", std::string());
        return t.rfind("Prefabs/Goal/", 0) == 0 ? EditHandle::Kind::Goal : EditHandle::Kind::Prop;
    }
    for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody",
                             "PipeRotate", "WaterWheel"})
        if (hasComponent(o, type)) return EditHandle::Kind::Prop;
    return EditHandle::Kind::Group;
}

// Objects the editor leaves alone, with everything below them.
bool leftAlone(const Document& o) {
    for (const char* type : {"Camera", "VirtualCamera", "CameraFollow", "CameraSwitch"})
        if (hasComponent(o, type)) return true;
    return false;
}

}  // namespace

// On failure the result is empty and problem holds a phrase that starts with "is" in the cases
// written here, so that fromFile() can put the file's name in front: "level.json is not JSON".
std::optional<LevelEdit> LevelEdit::fromText(std::string_view text, std::string& problem) {
    if (text.size() > rv::kMaxContentFileBytes) {
        problem = "is too long for a content file";
        return std::nullopt;
    }
    // The game's own reader first: it bounds the nesting and names what is wrong and where.
    if (!rv::parseJsonSafely(text, problem)) return std::nullopt;
    // With exceptions turned off, a failed parse comes back as a discarded value, which the next
    // test catches.
    Document doc = Document::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        problem = "is not JSON";
        return std::nullopt;
    }
    // The other methods index document_["objects"] without asking whether it is there. This check
    // is what lets them.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        problem = "is not a scene (a JSON object with a list \"objects\")";
        return std::nullopt;
    }
    return LevelEdit(std::move(doc));
}

std::optional<LevelEdit> LevelEdit::fromFile(const std::filesystem::path& file,
                                             std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = file.string() + " cannot be read";
        return std::nullopt;
    }
    std::stringstream s;
    s << in.rdbuf();
    auto edit = fromText(s.str(), problem);
    if (!edit) problem = file.string() + " " + problem;
    return edit;
}

// saved_ is copied from document_, so document_ has to be declared before it in the class: members
// are initialised in the order of declaration, not of this list.
LevelEdit::LevelEdit(Document document) : document_(std::move(document)), saved_(document_) {}

std::string LevelEdit::text() const {
    return rv::writeContent(document_);
}

bool LevelEdit::save(const std::filesystem::path& file, std::string& problem) {
    if (!rv::writeFileAtomically(file, text(), problem)) return false;
    // Updated only after the write succeeded, so after a failed save saved_ still holds the last
    // state that reached the file.
    saved_ = document_;
    return true;
}

// Returns nullptr for a malformed pointer, a missing place or a value that is not an object. The
// empty pointer is turned down first because in JSON Pointer it means the whole document.
const Document* LevelEdit::objectAt(const std::string& pointer) const {
    if (pointer.empty() || pointer[0] != '/') return nullptr;
    Pointer p;
    try {
        p = Pointer(pointer);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!document_.contains(p)) return nullptr;
    const Document& o = document_.at(p);
    return o.is_object() ? &o : nullptr;
}

Document* LevelEdit::object(const EditTarget& target, const char* what) {
    // Point -1 stands for the object itself and 0 or more for one of its spline points; anything
    // lower is refused as if the object were missing.
    const Document* o = target.point >= -1 ? objectAt(target.object) : nullptr;
    if (!o) {
        refuse(std::string(what) + ": no object at " + target.object);
        return nullptr;
    }
    // Casting const away is allowed here: the object lives in document_, which this non-const
    // method may change.
    return const_cast<Document*>(o);
}

// Returns the whole list and not the single point, because adding and removing need the list. When
// it is not null, point.point is a valid index into it.
Document* LevelEdit::splinePoints(const EditTarget& point) {
    Document* o = object(point, "a ground point");
    if (!o) return nullptr;
    Document* spline = component(*o, "Spline");
    if (!spline || !spline->contains("localPoints") || !(*spline)["localPoints"].is_array()) {
        refuse("\"" + o->value("name", std::string()) + "\" has no ground points");
        return nullptr;
    }
    Document& points = (*spline)["localPoints"];
    if (point.point < 0 || point.point >= static_cast<int>(points.size())) {
        refuse("\"" + o->value("name", std::string()) + "\" has no point " +
               std::to_string(point.point));
        return nullptr;
    }
    return &points;
}

// Takes the first one among the top-level objects and does not look into children. handles()
// searches the same way, so the fixed list it reads is the one the edits write.
Document* LevelEdit::touchControl() {
    for (Document& o : document_["objects"])
        if (Document* c = o.is_object() ? component(o, "TouchControl") : nullptr) return c;
    return nullptr;
}

// Climbs to the root by recursion with parentMatrix(), multiplying each ancestor's matrix on the
// left. A pointer that leads nowhere gives the identity.
rv::Mat4 LevelEdit::worldMatrix(const std::string& pointer) const {
    const Document* o = objectAt(pointer);
    if (!o) return rv::Mat4(1.0f);
    return parentMatrix(pointer) * localMatrix(*o);
}

rv::Mat4 LevelEdit::parentMatrix(const std::string& pointer) const {
    const std::string parent = parentPointer(pointer);
    return parent.empty() ? rv::Mat4(1.0f) : worldMatrix(parent);
}

// Walks the tree depth first in document order. That order is what gives ground points their
// numbers: if the first ground spline has 3 points they get 0 to 2, and the second starts at 3.
// Moving objects about in the file therefore changes what the fixed list refers to.
std::vector<EditHandle> LevelEdit::handles() const {
    std::vector<EditHandle> out;
    // The touch control numbers the points of the splines under its ground object, in order.
    std::string groundName = "Ground";
    std::vector<int> fixed;
    for (const Document& o : document_["objects"]) {
        const Document* touch = o.is_object() ? component(o, "TouchControl") : nullptr;
        if (!touch) continue;
        groundName = touch->value("ground", groundName);
        if (auto it = touch->find("immovablePointsIndexes"); it != touch->end() && it->is_array())
            for (const Document& i : *it)
                if (i.is_number_integer()) fixed.push_back(i.get<int>());
        break;
    }
    int global = 0;
    // Inside a prop only emitters are handles of their own (a bubble's nozzle, a pipe's spout:
    // they move with the prop, and their blueprint and rate are theirs to change).
    std::function<void(const Document&, const std::string&, const std::string&, bool, bool)> walk =
        [&](const Document& o, const std::string& pointer, const std::string& path,
            bool underGround, bool insideProp) {
            // Returning before anything is counted means that splines below a skipped object use
            // up no numbers.
            if (!o.is_object() || leftAlone(o)) return;
            const std::string name = path.empty() ? o.value("name", std::string("?"))
                                                  : path + "/" + o.value("name", std::string("?"));
            // For a spline this matrix takes its points from local to world space; for a prop its
            // origin becomes the handle's place.
            const rv::Mat4 m = worldMatrix(pointer);
            if (const Document* spline = component(o, "Spline")) {
                auto points = spline->find("localPoints");
                if (points != spline->end() && points->is_array()) {
                    for (size_t i = 0; i < points->size(); ++i) {
                        EditHandle h;
                        h.kind = EditHandle::Kind::GroundPoint;
                        h.target = {pointer, static_cast<int>(i)};
                        h.name = name + " point " + std::to_string(i);
                        h.path = name;
                        h.world = rv::Vec3(
                            m * rv::Vec4(vec3Of((*points)[i], "position", {0, 0, 0}), 1.0f));
                        // Splines outside the ground object still get handles, but take no number
                        // and are not looked up in the fixed list.
                        if (underGround) {
                            h.globalIndex = global++;
                            h.movable =
                                std::find(fixed.begin(), fixed.end(), h.globalIndex) == fixed.end();
                        }
                        out.push_back(h);
                    }
                }
            } else if (const EditHandle::Kind kind = propKind(o);
                       kind != EditHandle::Kind::Group &&
                       (!insideProp || kind == EditHandle::Kind::Spout)) {
                EditHandle h;
                h.kind = kind;
                h.target = {pointer, -1};
                h.name = h.path = name;
                h.world = rv::Vec3(m * rv::Vec4(0, 0, 0, 1));
                out.push_back(h);
                // Set after this object's own handle is made, so it affects its descendants alone.
                // A Group leaves the flag as it was.
                insideProp = true;  // its children move with it
            }
            if (auto kids = o.find("children"); kids != o.end() && kids->is_array())
                for (size_t i = 0; i < kids->size(); ++i)
                    walk((*kids)[i], pointer + "/children/" + std::to_string(i), name,
                         underGround || name == groundName, insideProp);
        };
    // The ground name is compared with the full path, so a top-level "Ground" matches but a
    // "Ground" below "Level" has the path "Level/Ground" and does not. The flag goes to the
    // children, so a spline on the ground object itself is not numbered.
    const Document& objects = document_["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        walk(objects[i], "/objects/" + std::to_string(i), "", false, false);
    return out;
}

std::optional<EditHandle> LevelEdit::handle(const EditTarget& target) const {
    for (const EditHandle& h : handles())
        if (h.target == target) return h;
    // A group picked through one of its members is not in the list: it is placed by itself.
    if (target.point < 0) {
        if (const Document* o = objectAt(target.object)) {
            EditHandle h;
            h.kind = EditHandle::Kind::Group;
            h.target = target;
            h.name = o->value("name", std::string("?"));
            h.world = rv::Vec3(worldMatrix(target.object) * rv::Vec4(0, 0, 0, 1));
            return h;
        }
    }
    return std::nullopt;
}

// Distances are taken in x and y only, so depth plays no part. The radius is exclusive: a handle
// exactly that far away is not picked.
std::optional<EditTarget> LevelEdit::pick(rv::Vec2 at, float radius) const {
    const std::vector<EditHandle> all = handles();
    // Pressed again, the selected handle gives way to the next one on the same spot (a bubble
    // and its nozzle), so each of them can be had.
    if (selection_) {
        auto sel = std::find_if(all.begin(), all.end(),
                                [&](const EditHandle& h) { return h.target == *selection_; });
        if (sel != all.end() && glm::distance(at, rv::Vec2(sel->world)) < radius) {
            // Goes round the list starting just after the selection: with 5 handles and number 3
            // selected, it tries 4, 0, 1, 2. Repeated presses thus come back to the first. If
            // nothing shares the spot, the ordinary search below decides.
            for (size_t k = 1; k < all.size(); ++k) {
                const EditHandle& next =
                    all[(static_cast<size_t>(sel - all.begin()) + k) % all.size()];
                if (glm::distance(rv::Vec2(next.world), rv::Vec2(sel->world)) < kSameSpot)
                    return next.target;
            }
        }
    }
    std::optional<EditTarget> best;
    float bestDistance = radius;
    bool bestIsPoint = false;
    for (const EditHandle& h : all) {
        const float d = glm::distance(at, rv::Vec2(h.world));
        const bool point = h.kind == EditHandle::Kind::GroundPoint;
        // On equal distance a ground point wins over a prop listed earlier; otherwise the earlier
        // handle stays. Asking for best keeps a point exactly at the radius from counting as a tie
        // with nothing.
        if (d < bestDistance || (d == bestDistance && point && !bestIsPoint && best)) {
            best = h.target;
            bestDistance = d;
            bestIsPoint = point;
        }
    }
    return best;
}

// A selected point goes up to its own spline object, an object to its parent. The selection stays
// put at the top level, or when the parent of a selected object carries a spline.
bool LevelEdit::selectParent() {
    if (!selection_) return false;
    const std::string parent =
        selection_->point >= 0 ? selection_->object : parentPointer(selection_->object);
    if (parent.empty() || !objectAt(parent)) return false;
    if (selection_->point < 0 && component(*objectAt(parent), "Spline")) return false;
    selection_ = EditTarget{parent, -1};
    return true;
}

// Has to run before the first write of an edit. It copies document_ rather than moving it, so
// pointers the caller already holds into the tree stay valid.
void LevelEdit::remember() {
    undo_.push_back(document_);
    if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
    redo_.clear();
}

// Always returns false, so a caller can record the reason and give up in one statement.
bool LevelEdit::refuse(std::string why) {
    note_ = std::move(why);
    return false;
}

// The place is in world x and y, and the world z is kept. The result is turned back into local
// space: under a parent at x = 10 with scale 2, a move to x = 14 stores 2. Returns false when
// nothing changed.
bool LevelEdit::move(const EditTarget& target, rv::Vec2 to, bool continuing) {
    note_.clear();
    if (!std::isfinite(to.x) || !std::isfinite(to.y)) return refuse("not a place to move to");
    Document* o = object(target, "moving");
    if (!o) return false;
    // Copied up front since the edits below write in place. It becomes an undo step only if the
    // document really differs in the end.
    Document before = document_;
    if (target.point >= 0) {
        Document* points = splinePoints(target);
        if (!points) return false;
        Document& p = (*points)[static_cast<size_t>(target.point)];
        const rv::Mat4 m = worldMatrix(target.object);
        const rv::Vec3 local = vec3Of(p, "position", {0, 0, 0});
        const rv::Vec3 world(m * rv::Vec4(local, 1.0f));
        const rv::Vec3 moved(glm::inverse(m) * rv::Vec4(to.x, to.y, world.z, 1.0f));
        p["position"] = vec3Json(moved);
    } else {
        const rv::Mat4 parent = parentMatrix(target.object);
        const rv::Vec3 local = vec3Of(*o, "position", {0, 0, 0});
        const rv::Vec3 world(parent * rv::Vec4(local, 1.0f));
        const rv::Vec3 moved(glm::inverse(parent) * rv::Vec4(to.x, to.y, world.z, 1.0f));
        (*o)["position"] = vec3Json(moved);
    }
    if (document_ == before) return false;
    // A drag is one step: only its first move is remembered.
    if (!(continuing && dragging_ == target)) {
        undo_.push_back(std::move(before));
        if (undo_.size() > kUndoSteps) undo_.erase(undo_.begin());
        redo_.clear();
    }
    dragging_ = target;
    return true;
}

int LevelEdit::globalIndexOf(const EditTarget& point) const {
    for (const EditHandle& h : handles())
        if (h.target == point) return h.globalIndex;
    return -1;
}

// Puts a copy of the point right after it, with a new position and its other fields unchanged, and
// selects the copy.
bool LevelEdit::addPoint(const EditTarget& point) {
    note_.clear();
    Document* points = splinePoints(point);
    if (!points) return false;
    const int global = globalIndexOf(point);
    const size_t i = static_cast<size_t>(point.point);
    remember();
    Document added = (*points)[i];
    const rv::Vec3 here = vec3Of((*points)[i], "position", {0, 0, 0});
    rv::Vec3 at;
    if (i + 1 < points->size()) {
        // Halfway to the next point, in the spline's local space. A next point without a position
        // counts as standing here.
        at = (here + vec3Of((*points)[i + 1], "position", here)) * 0.5f;
    } else {
        const rv::Vec3 before = i > 0 ? vec3Of((*points)[i - 1], "position", here) : here;
        // After the last point the line goes on by the same step: from x = 2 and x = 5 the new one
        // lands at 8. A lone point gives no direction, so one unit towards -x is used.
        at = i > 0 ? here + (here - before) : here + rv::Vec3(-1, 0, 0);
    }
    added["position"] = vec3Json(at);
    points->insert(points->begin() + static_cast<std::ptrdiff_t>(i + 1), added);
    // The touch control numbers points over every ground spline: those after it move up.
    if (Document* touch = global >= 0 ? touchControl() : nullptr)
        if (auto it = touch->find("immovablePointsIndexes"); it != touch->end() && it->is_array())
            for (Document& n : *it)
                if (n.is_number_integer() && n.get<int>() > global) n = n.get<int>() + 1;
    // With [2, 4, 6] fixed, adding after point 4 gives [2, 4, 7]; the new point is number 5 and is
    // free to move.
    selection_ = EditTarget{point.object, point.point + 1};
    dragging_.reset();
    return true;
}

bool LevelEdit::removePoint(const EditTarget& point) {
    note_.clear();
    Document* points = splinePoints(point);
    if (!points) return false;
    if (points->size() <= 2) return refuse("a ground spline keeps at least two points");
    // Looked up before the erase: afterwards a removed last point would match no handle, and the
    // -1 would leave the fixed list unshifted.
    const int global = globalIndexOf(point);
    remember();
    points->erase(points->begin() + point.point);
    if (Document* touch = global >= 0 ? touchControl() : nullptr)
        if (auto it = touch->find("immovablePointsIndexes"); it != touch->end() && it->is_array()) {
            // Built as a new list because entries may drop out during the loop. Removing point 4
            // turns [2, 4, 6] into [2, 5]; entries that are not integers are carried over.
            Document kept = Document::array();
            for (const Document& n : *it) {
                if (!n.is_number_integer()) {
                    kept.push_back(n);
                } else if (n.get<int>() != global) {
                    kept.push_back(n.get<int>() > global ? n.get<int>() - 1 : n.get<int>());
                }
            }
            *it = kept;
        }
    // Selects the point before the removed one, or the new first point when the first was removed.
    selection_ = EditTarget{point.object, std::max(0, point.point - 1)};
    dragging_.reset();
    return true;
}

bool LevelEdit::setMovable(const EditTarget& point, bool movable) {
    note_.clear();
    if (!splinePoints(point)) return false;
    const int global = globalIndexOf(point);
    if (global < 0) return refuse("only the touch control's ground points can be held fixed");
    Document* touch = touchControl();
    if (!touch) return refuse("the level has no touch control");
    // Works on a copy, so the refusals and the early return leave the file's list as it was. A
    // change writes it back sorted and holding integers only.
    Document list = touch->value("immovablePointsIndexes", Document::array());
    if (!list.is_array()) list = Document::array();
    std::vector<int> fixed;
    for (const Document& n : list)
        if (n.is_number_integer()) fixed.push_back(n.get<int>());
    const bool isFixed = std::find(fixed.begin(), fixed.end(), global) != fixed.end();
    // Already in the wanted state: no undo step is made and redo survives.
    if (isFixed == !movable) return false;
    remember();
    if (movable)
        fixed.erase(std::remove(fixed.begin(), fixed.end(), global), fixed.end());
    else
        fixed.push_back(global);
    std::sort(fixed.begin(), fixed.end());
    (*touch)["immovablePointsIndexes"] = fixed;
    dragging_.reset();
    return true;
}

bool LevelEdit::setBlueprint(const EditTarget& emitter, const std::string& blueprint,
                             const std::string& phoneBlueprint) {
    note_.clear();
    Document* o = object(emitter, "a blueprint");
    if (!o) return false;
    Document* e = component(*o, "FluidEmitter");
    if (!e) return refuse("\"" + o->value("name", std::string()) + "\" pours no water");
    Document* phone = component(*o, "EmitterPhoneTuning");
    // The phone's blueprint counts only if the object has that component and a name was given for
    // it; an empty phoneBlueprint leaves the phone's value alone.
    const bool same = e->value("blueprint", std::string()) == blueprint &&
                      (!phone || phoneBlueprint.empty() ||
                       phone->value("blueprint", std::string()) == phoneBlueprint);
    if (same) return false;
    remember();
    (*e)["blueprint"] = blueprint;
    if (phone && !phoneBlueprint.empty()) (*phone)["blueprint"] = phoneBlueprint;
    dragging_.reset();
    return true;
}

bool LevelEdit::setRate(const EditTarget& emitter, float speed) {
    note_.clear();
    Document* o = object(emitter, "a rate");
    if (!o) return false;
    Document* e = component(*o, "FluidEmitter");
    if (!e) return refuse("\"" + o->value("name", std::string()) + "\" pours no water");
    if (!std::isfinite(speed) || speed < 0) return refuse("a rate is 0 or more");
    // The file keeps what it would write anyway.
    const double rounded = asWritten(speed);
    if ((*e).contains("speed") && (*e)["speed"].is_number() &&
        (*e)["speed"].get<double>() == rounded)
        return false;
    remember();
    (*e)["speed"] = rounded;
    if (Document* phone = component(*o, "EmitterPhoneTuning")) (*phone)["speed"] = rounded;
    dragging_.reset();
    return true;
}

std::string LevelEdit::blueprint(const EditTarget& emitter) const {
    const Document* o = objectAt(emitter.object);
    const Document* e = o ? component(*o, "FluidEmitter") : nullptr;
    return e ? e->value("blueprint", std::string()) : std::string();
}

// Gives 0 for an object that does not pour, which differs from an emitter with no speed written.
float LevelEdit::rate(const EditTarget& emitter) const {
    const Document* o = objectAt(emitter.object);
    const Document* e = o ? component(*o, "FluidEmitter") : nullptr;
    if (!e) return 0;
    // The emitter's default when the file leaves it out.
    auto it = e->find("speed");
    return it != e->end() && it->is_number() ? it->get<float>() : 2.0f;
}

// The current document moves to the redo list, so undo and redo together never hold more than the
// limit of steps, and redo() needs no trimming.
bool LevelEdit::undo() {
    if (undo_.empty()) return false;
    redo_.push_back(std::move(document_));
    document_ = std::move(undo_.back());
    undo_.pop_back();
    // Ends the drag for bookkeeping: a later move, even a continuing one, then makes its own step
    // and clears redo instead of joining a step that was just taken back.
    dragging_.reset();
    // The restored document may lack what was selected, such as a point whose adding was just
    // undone. A selected group survives, because handle() also finds objects that are not in the
    // list.
    if (selection_ && !handle(*selection_)) selection_.reset();
    return true;
}

bool LevelEdit::redo() {
    if (redo_.empty()) return false;
    undo_.push_back(std::move(document_));
    document_ = std::move(redo_.back());
    redo_.pop_back();
    dragging_.reset();
    if (selection_ && !handle(*selection_)) selection_.reset();
    return true;
}
