#pragma once
// Reading the files of the scenes being played again once they change on disk, without ever
// taking in a broken one. Before the files that changed are forgotten (so the next load reads
// them afresh), the scenes are built from disk in a world of their own, their templates and
// settings with them. If that shows a problem, the files read before stay in use, so the level
// reloads as it was, and the problems are kept for the front end to show.
#include <string>
#include <vector>

#include "platform/assets/assets.h"

namespace rv {

class ContentRefresh : public Service {
  public:
    explicit ContentRefresh(World& world) : world_(world) {}
    static ContentRefresh& of(World& world) { return world.service<ContentRefresh>(); }

    enum class Outcome {
        Unchanged,  // nothing read so far has changed on disk
        Refreshed,  // something changed and checks out: it is read afresh from now on
        Refused,    // something changed and does not load: problems() says why
    };
    /// Compares the files read so far with the disk and, if any changed, checks `scenePaths`
    /// (asset paths such as "Scenes/Level1") as they are on disk now. A refusal is logged once
    /// for each state of the files; asking again with nothing new on disk refuses again at once.
    Outcome refresh(const std::vector<std::string>& scenePaths);
    /// Whether any file read so far has changed on disk since.
    bool changedOnDisk() const { return !Assets::of(world_).changedOnDisk().empty(); }

    /// The problems of the last refusal (empty after a refresh that checked out).
    const std::vector<ContentProblem>& problems() const { return problems_; }
    /// Counts the changes of problems(), so a display can tell when to redraw.
    long version() const { return version_; }

    /// Every problem of `scenePaths` as they are on disk (and of the templates and settings they
    /// use), in a world of its own; nothing of `world` changes.
    static std::vector<ContentProblem> check(const Assets& assets,
                                             const std::vector<std::string>& scenePaths);

  private:
    /// The changed paths with their files' times and sizes: the state a refusal was made in.
    std::string diskState(const std::vector<std::string>& changed) const;

    World& world_;
    std::vector<ContentProblem> problems_;
    std::string refusedState_;
    long version_ = 0;
};

}  // namespace rv
