#include "host/prefs/DataDir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

void EnsureWritableDataDir(const fs::path& dir) {
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec))
        throw DataDirError("the data directory " + dir.string() + " is a file, not a directory; choose another with --data-dir DIR");
    fs::create_directories(dir, ec);
    if (ec && !fs::is_directory(dir))
        throw DataDirError("the data directory " + dir.string() + " cannot be created: " + ec.message());
    // An unnamed file in the directory proves it takes new files and vanishes with its
    // descriptor, so a kill at any moment leaves nothing behind. Filesystems without unnamed
    // files are asked for write permission instead.
    int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    if (err == EOPNOTSUPP || err == EISDIR || err == EINVAL) err = ::access(dir.c_str(), W_OK) == 0 ? 0 : errno;
    if (err != 0)
        throw DataDirError("the data directory " + dir.string() + " is not writable (" + std::strerror(err) +
                           "); choose another with --data-dir DIR");
}

}  // namespace host
