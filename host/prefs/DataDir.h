#pragma once
// The data directory (the preference and event stores): made on first use and proven writable
// before anything is stored, so a read-only mount or a file in its place is a clear error at
// start rather than a failed first write.

#include <filesystem>

#include "host/prefs/DataDirError.h"

namespace host {

// Creates the directory as needed; throws DataDirError naming it and the reason when it is not
// a directory or cannot take new files. Leaves no file behind, even when the process is killed.
void EnsureWritableDataDir(const std::filesystem::path& dir);

}  // namespace host
