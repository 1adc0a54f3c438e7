#pragma once
// Runs independent tasks side by side, each in a child process of its own. The game keeps
// class-wide state (the current world, singleton handles, the log), so two sessions cannot share
// a process at once; a child forked from a parent that never started a session begins exactly
// as a fresh program would, which also makes every task's result independent of the others.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace solver {

/// Cores to use by default: every core the process may run on.
int defaultJobs();

/// Runs task(0) ... task(count - 1), at most `jobs` at a time; each result is what its task
/// returned, or nullopt when its child failed (crashed, killed). `progress(done, count)` is
/// called in the parent as results come in.
std::vector<std::optional<std::string>> runInChildren(
    int count, int jobs, const std::function<std::string(int)>& task,
    const std::function<void(int, int)>& progress = {});

}  // namespace solver
