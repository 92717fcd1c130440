#pragma once
// A database file that cannot be read is kept, never deleted: it is renamed (with its journal
// files) to "<file>.corrupt-<UTC time>" so a fresh one can start and the old one can be looked at.

#include <filesystem>

namespace host {

// Returns the new name; throws std::filesystem::filesystem_error when it cannot be renamed.
std::filesystem::path MoveDamagedFileAside(const std::filesystem::path& file);

}  // namespace host
