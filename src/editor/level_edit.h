#pragma once
// A level being edited: the scene file as a document, the things in it that can be picked and
// moved (ground points, the goal, spouts, bubbles, switches and other props), the operations on
// them, their undo and redo, and saving the file in the content layout. Nothing here draws or
// reads input, so every operation can be tried headless; the edit mode in the window drives it.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"

/// What an operation acts on: an object of the document (its JSON pointer, such as
/// "/objects/3/children/0") and, for a ground point, its index in the object's Spline.
struct EditTarget {
    std::string object;
    int point = -1;
    bool operator==(const EditTarget&) const = default;
};

/// Something that can be picked, where it is in the world.
struct EditHandle {
    enum class Kind { GroundPoint, Goal, Spout, Bubble, Switch, Prop, Group };
    Kind kind = Kind::Prop;
    EditTarget target;
    /// The object's path of names ("Pour/Spout"), and the point's number for a ground point
    /// ("Ground/Spline 0 point 2").
    std::string name;
    std::string path;
    rv::Vec3 world{0, 0, 0};
    /// Ground points: the index the touch control numbers the point by (over every ground
    /// spline in order), or -1 outside the ground; whether a drag may move it in play.
    int globalIndex = -1;
    bool movable = true;
};

class LevelEdit {
  public:
    using Document = nlohmann::ordered_json;

    /// The scene file's text; nullopt with `problem` when it is not a scene.
    static std::optional<LevelEdit> fromText(std::string_view text, std::string& problem);
    static std::optional<LevelEdit> fromFile(const std::filesystem::path& file,
                                             std::string& problem);
    explicit LevelEdit(Document document);

    const Document& document() const { return document_; }
    /// The document in the content layout (what save writes).
    std::string text() const;
    /// Writes the file (whole or not at all); false with `problem` when it cannot.
    bool save(const std::filesystem::path& file, std::string& problem);
    /// Whether the document differs from what was read or last saved.
    bool changedSinceSave() const { return document_ != saved_; }

    // What can be picked.
    std::vector<EditHandle> handles() const;
    std::optional<EditHandle> handle(const EditTarget& target) const;
    /// The handle nearest the world point (x, y) within `radius`; ground points win a tie. On
    /// the selected handle, the next handle on the same spot, if there is one.
    std::optional<EditTarget> pick(rv::Vec2 at, float radius) const;

    std::optional<EditTarget> selection() const { return selection_; }
    void select(std::optional<EditTarget> target) { selection_ = std::move(target); }
    /// Selects the group the selected object belongs to (to move a tank with its walls, a
    /// bubble with its nozzle); false at the top.
    bool selectParent();

    // Operations. Each returns whether the document changed (one step of undo); when it cannot
    // act, note() says why.
    /// Puts the target at world (x, y), its depth kept. A drag passes `continuing` after its
    /// first move, so the whole drag is one step of undo.
    bool move(const EditTarget& target, rv::Vec2 to, bool continuing = false);
    /// A new ground point after `point` (half way to the next one, or as far past the last one
    /// as the one before it); the touch control's numbers of the points after it move up.
    bool addPoint(const EditTarget& point);
    /// Removes a ground point (a spline keeps at least two).
    bool removePoint(const EditTarget& point);
    /// Whether a drag may move the ground point in play (the touch control's immovable list).
    bool setMovable(const EditTarget& point, bool movable);
    /// An emitter's blueprint; its phone tuning, when it has one, takes `phoneBlueprint` (left
    /// as it is when empty).
    bool setBlueprint(const EditTarget& emitter, const std::string& blueprint,
                      const std::string& phoneBlueprint = "");
    /// An emitter's rate: the speed it pours at (and its phone tuning's).
    bool setRate(const EditTarget& emitter, float speed);
    /// The emitter's blueprint and speed ("" and 0 when the target pours nothing).
    std::string blueprint(const EditTarget& emitter) const;
    float rate(const EditTarget& emitter) const;

    bool undo();
    bool redo();
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }

    /// Why the last operation did nothing ("" after one that acted).
    const std::string& note() const { return note_; }

  private:
    Document* object(const EditTarget& target, const char* what);
    const Document* objectAt(const std::string& pointer) const;
    Document* splinePoints(const EditTarget& point);
    Document* touchControl();
    /// World matrix of the object at `pointer` (its parents' and its own pose).
    rv::Mat4 worldMatrix(const std::string& pointer) const;
    rv::Mat4 parentMatrix(const std::string& pointer) const;
    int globalIndexOf(const EditTarget& point) const;
    void remember();
    bool refuse(std::string why);

    Document document_;
    Document saved_;
    std::vector<Document> undo_, redo_;
    std::optional<EditTarget> selection_;
    std::optional<EditTarget> dragging_;
    std::string note_;
};
