#pragma once
// The persistent preference store: <dataDir>/prefs.db, one SQLite file holding two sets of
// preferences in separate tables, the game's own and the operating system's default
// application preferences (where a consent platform writes its IAB values).

#include <filesystem>
#include <memory>

#include "host/prefs/DataDirError.h"
#include "host/prefs/PrefsDomain.h"

struct sqlite3;

namespace host {

class Trace;

class PrefsStore {
public:
    static constexpr const char* FILE_NAME = "prefs.db";

    // Opens <dataDir>/prefs.db, creating the directory and the file as needed. A file that is
    // not a valid database, or whose tables have other columns, is moved aside
    // (prefs.db.corrupt-<UTC time>), logged, and a fresh
    // store starts. Throws DataDirError when the directory cannot be written or the database
    // cannot be opened. trace may be null.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& dataDir, Trace* trace);

    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;
    // Unbinds PlayerPrefs and DefaultPreferences if they still point into this store.
    ~PrefsStore();

    PrefsDomain& App() { return *app; }
    PrefsDomain& Os() { return *os; }

    const std::filesystem::path& File() const { return file; }

private:
    PrefsStore(std::filesystem::path file, sqlite3* db, Trace* trace);

    std::filesystem::path file;
    sqlite3* db;
    // Released before db closes, so their statements are finalised first.
    std::unique_ptr<PrefsDomain> app;
    std::unique_ptr<PrefsDomain> os;
};

}  // namespace host
