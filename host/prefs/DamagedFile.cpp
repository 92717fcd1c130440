/*
 * Renames a file and its side files to a free name stamped with the UTC second, the main file
 * first, and returns the main file's new name.
 */
#include "host/prefs/DamagedFile.h"

#include <chrono>
#include <ctime>
#include <string>

namespace host {

namespace fs = std::filesystem;

namespace {
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}
}  // namespace

fs::path MoveDamagedFileAside(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    // A second call within the same second finds the plain name taken and tries "-2", then "-3". A
    // leftover "-wal" also counts as taken, since the rename below would overwrite it.
    for (int n = 2; fs::exists(target) || fs::exists(target.string() + "-wal"); ++n) target = base + "-" + std::to_string(n);
    fs::rename(file, target);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const fs::path side = file.string() + suffix;
        std::error_code ec;
        if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix);
    }
    return target;
}

}  // namespace host
