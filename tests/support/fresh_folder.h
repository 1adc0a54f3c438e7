#pragma once
// A folder of the system's temporary folder for one test's files, empty at the start.
#include <filesystem>
#include <string>

namespace rv::test {

/// The folder `name` ("rivulet-session-notice") in the temporary folder, made empty: what an
/// earlier run left there goes first.
inline std::filesystem::path freshFolder(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace rv::test
