/*
 * Replaces a file in one step by way of a temporary neighbour. Links are resolved first, so the
 * temporary lands in the real file's folder. The bytes are then written, synced and closed before
 * the rename exposes them, and the folder is synced last.
 */
#include "platform/store/atomic_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace rv {
namespace {

std::string errnoText(int code) {
    return std::generic_category().message(code);
}

// write() may take fewer bytes than asked: if 4 of 10 go out, the loop carries on with the
// remaining 6.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The rename is only durable once the folder's entry is on the disk too. Some file systems
// refuse to sync a folder; the new contents are already safe in the file then, so this is
// best-effort.
void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path followLinks(const std::filesystem::path& file) {
    std::filesystem::path p = file;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        // A path that does not exist yet is no link either, so a first save gets its own path
        // back.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec)) || ec) return p;
        const std::filesystem::path target = std::filesystem::read_symlink(p, ec);
        if (ec) return p;
        // A relative target counts from the link's folder: "saves/a" pointing to "b" gives
        // "saves/b".
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return file;
}

bool writeFileAtomically(const std::filesystem::path& link, std::string_view bytes,
                         std::string& error) {
    const std::filesystem::path file = followLinks(link);
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot create the folder " + folder.string() + ": " + ec.message();
            return false;
        }
    }

    // Same folder as the target, so the rename never crosses file systems.
    std::string temporary = file.string() + ".tmp-XXXXXX";
    // Fills in the X's in place, so `temporary` then holds the real name.
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        error = "cannot create a temporary file beside it: " + errnoText(errno);
        return false;
    }

    // The error code arrives by value, before close and unlink can overwrite errno.
    auto fail = [&](const char* what, int code) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        error = std::string(what) + ": " + errnoText(code);
        return false;
    };

    if (!writeAll(fd, bytes)) return fail("cannot write the temporary file", errno);
    // Must come before the rename, or a power cut could leave the final name on incomplete data.
    if (::fsync(fd) != 0) return fail("cannot flush the temporary file", errno);
    int closed = ::close(fd);
    // Keeps fail() from closing the descriptor a second time.
    fd = -1;
    if (closed != 0) return fail("cannot close the temporary file", errno);
    if (::rename(temporary.c_str(), file.c_str()) != 0)
        return fail("cannot rename the temporary file over it", errno);

    syncFolder(folder);
    return true;
}

}  // namespace rv
