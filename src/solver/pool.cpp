/*
 * Spreads numbered tasks over forked child processes and gathers the text each one returns through
 * a pipe. One loop in the parent starts children up to the limit, polls their pipes and appends
 * what arrives. At the end of a pipe it reaps the child and files its text under its task number,
 * and only then is that slot free for the next start.
 */
#include "solver/pool.h"

#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace solver {

int defaultJobs() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // A process pinned to 4 of 16 cores gets 4 here; the count of online cores is the fallback,
    // and 1 the last resort.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

namespace {

struct Child {
    int task = 0;
    int fd = -1;
    std::string output;
};

void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

std::vector<std::optional<std::string>> runInChildren(
    int count, int jobs, const std::function<std::string(int)>& task,
    const std::function<void(int, int)>& progress) {
    std::vector<std::optional<std::string>> results(static_cast<size_t>(std::max(count, 0)));
    if (jobs < 1) jobs = 1;
    std::fflush(nullptr);  // nothing buffered may be written twice
    std::map<pid_t, Child> running;
    int next = 0, done = 0;
    while (done < count) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            // A failed pipe or fork ends only this round of starts: while children are still
            // running, the loop goes on and tries again later.
            if (pipe(fds) != 0) break;
            const pid_t pid = fork();
            if (pid < 0) {
                close(fds[0]);
                close(fds[1]);
                break;
            }
            if (pid == 0) {
                close(fds[0]);
                const std::string out = task(next);
                writeAll(fds[1], out);
                close(fds[1]);
                // _exit runs no exit handlers and flushes nothing, so stdio has to be flushed by
                // hand first.
                std::fflush(nullptr);
                _exit(0);
            }
            // The parent's copy must go before the next fork: a later child would inherit it, and
            // this pipe would not reach its end until that child exited too.
            close(fds[1]);
            running[pid] = Child{next, fds[0], {}};
            ++next;
        }
        if (running.empty()) {
            // No child could be started at all: the rest fail.
            for (; next < count; ++next, ++done)
                if (progress) progress(done + 1, count);
            break;
        }
        std::vector<pollfd> polls;
        std::vector<pid_t> pids;
        for (auto& [pid, child] : running) {
            if (child.fd < 0) continue;
            polls.push_back({child.fd, POLLIN, 0});
            pids.push_back(pid);
        }
        if (!polls.empty() && poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        for (size_t i = 0; i < polls.size(); ++i) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& child = running[pids[i]];
            char buffer[65536];
            const ssize_t n = read(child.fd, buffer, sizeof buffer);
            if (n > 0) {
                child.output.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The end of its output: the child is done (or gone).
            close(child.fd);
            child.fd = -1;
            int status = 0;
            // Waiting comes only after the pipe is drained: a child with more text than the pipe
            // holds blocks in write, and waiting first would hang both.
            while (waitpid(pids[i], &status, 0) < 0 && errno == EINTR) {
            }
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                results[static_cast<size_t>(child.task)] = std::move(child.output);
            running.erase(pids[i]);
            ++done;
            if (progress) progress(done, count);
        }
    }
    return results;
}

}  // namespace solver
