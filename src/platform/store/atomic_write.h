#pragma once
// Replacing a file so that a crash or power cut never leaves half of it.
#include <filesystem>
#include <string>
#include <string_view>

namespace rv {

/// Writes `bytes` to a temporary file beside `file`, flushes it to the disk and renames it over
/// `file`, creating the folder if missing. Readers see the old contents or the new, never a mix.
/// Returns false with `error` saying what failed; the temporary file is then removed again.
/// The file a path names once symbolic links are followed (the path itself when it is none,
/// or when the links go round in a circle). A save that is a link keeps updating its target.
std::filesystem::path followLinks(const std::filesystem::path& file);

/// `file` is followed through symbolic links first, so the link stays and its target changes.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error);

}  // namespace rv
