#pragma once
// Replacing a file so that a crash or power cut never leaves half of it.
#include <filesystem>
#include <string>
#include <string_view>

namespace rv {

/// Writes `bytes` to a temporary file beside `file`, flushes it to the disk and renames it over
/// `file`, creating the folder if missing. Readers see the old contents or the new, never a mix.
/// Returns false with `error` saying what failed; the temporary file is then removed again.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         std::string& error);

}  // namespace rv
