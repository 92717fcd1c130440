/*
 * Exercises PrefsStore on real SQLite files: typed reads and writes, durability, sharing between
 * connections and processes, recovery from damaged files, directory errors and trace records.
 * App() and Os() are two domains kept in separate tables of one prefs.db. Where persistence
 * matters, a test writes through one store and checks through a newly opened one, a second
 * connection or plain sqlite3, so a value held only in memory cannot pass. The corruption tests
 * also collect error lines through the process-wide log sink, which is set before and cleared
 * after each of them.
 */
#include "host/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "host/core/Log.h"
#include "host/core/Trace.h"
#include "tests/prefs/TempDir.h"

namespace fs = std::filesystem;
using host::PrefsDomain;
using host::PrefsStore;
using host::PrefsValue;

namespace {

class PrefsStoreTest : public ::testing::Test {
protected:
    // May be called several times in a test: the directory outlives the stores, so a later call
    // reopens the same prefs.db.
    std::unique_ptr<PrefsStore> Open() { return PrefsStore::Open(dir.Path(), nullptr); }
    TempDir dir;
};

// Runs `body` in a forked child that then dies by SIGKILL, so nothing is flushed or closed.
template <class Body>
void InKilledChild(Body body) {
    // SIGKILL cannot be caught, so no destructor or exit handler runs in the child. Data already
    // handed to the kernel survives, which makes this a test of a process crash, not of a power
    // loss. A failed ASSERT returns from this helper only; the calling test goes on to its own
    // checks.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        raise(SIGKILL);
        // Reached only if the signal did not end the child. The parent then sees a normal exit and
        // fails the WIFSIGNALED check.
        _exit(99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child did not die by signal, status " << status;
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

// A reader that re-reads a key only when the write count moves must see every write that went
// through, and may skip reads and refused writes.
TEST_F(PrefsStoreTest, TheWriteCountMovesWithEachWriteThatWentThrough) {
    auto store = Open();
    PrefsDomain& prefs = store->App();
    struct Step {
        const char* name;
        std::function<void()> run;
        // How far Writes() has to move during the step, taken as a difference so the starting
        // count does not matter.
        std::uint64_t counted;
    };
    // The steps run in order and build on each other. Setting the same value again still counts.
    // By the last step Level_ is deleted and Volume was refused, so DeleteAll runs on an empty
    // table and still counts as one write.
    const Step steps[] = {
        {"an int set", [&] { prefs.SetInt("Level_", 3); }, 1},
        {"the same value set again", [&] { prefs.SetInt("Level_", 3); }, 1},
        {"a read", [&] { prefs.GetInt("Level_"); }, 0},
        {"a key looked for", [&] { prefs.HasKey("Level_"); }, 0},
        {"a NaN refused", [&] { prefs.SetFloat("Volume", std::nanf("")); }, 0},
        {"an absent key deleted", [&] { prefs.DeleteKey("Nothing"); }, 0},
        {"a key deleted", [&] { prefs.DeleteKey("Level_"); }, 1},
        {"everything deleted", [&] { prefs.DeleteAll(); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::uint64_t before = prefs.Writes();
        step.run();
        EXPECT_EQ(prefs.Writes() - before, step.counted);
    }
}

TEST_F(PrefsStoreTest, ValuesOfEachTypeReadBackAfterReopen) {
    {
        // This store is closed at the end of the block, so the values checked below have to come
        // from the file.
        auto store = Open();
        PrefsDomain& prefs = store->App();
        EXPECT_TRUE(prefs.SetInt("Level_", 7));
        EXPECT_TRUE(prefs.SetInt("Min", std::numeric_limits<std::int32_t>::min()));
        EXPECT_TRUE(prefs.SetFloat("_Sound", 0.1f));
        EXPECT_TRUE(prefs.SetFloat("Big", std::numeric_limits<float>::max()));
        EXPECT_TRUE(prefs.SetString("Name", "ünïcode\nline"));
        EXPECT_TRUE(prefs.SetString("Empty", ""));
    }
    auto store = Open();
    PrefsDomain& prefs = store->App();
    EXPECT_EQ(prefs.GetInt("Level_"), 7);
    EXPECT_EQ(prefs.GetInt("Min"), std::numeric_limits<std::int32_t>::min());
    // Exact comparison is right here: widening a float to the double that SQLite stores and
    // narrowing it again gives back the same float.
    EXPECT_EQ(prefs.GetFloat("_Sound"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("Big"), std::numeric_limits<float>::max());
    EXPECT_EQ(prefs.GetString("Name"), "ünïcode\nline");
    // HasKey, together with a default that must not be returned, tells a stored empty string from
    // an absent key.
    EXPECT_TRUE(prefs.HasKey("Empty"));
    EXPECT_EQ(prefs.GetString("Empty", "default"), "");
}

TEST_F(PrefsStoreTest, AbsentKeyGivesDefault) {
    auto store = Open();
    EXPECT_FALSE(store->App().HasKey("Level_"));
    EXPECT_EQ(store->App().GetInt("Level_", 5), 5);
    EXPECT_EQ(store->App().GetFloat("_Music", 1.0f), 1.0f);
    EXPECT_EQ(store->App().GetString("Name", "none"), "none");
    EXPECT_FALSE(store->App().Get("Level_").has_value());
}

TEST_F(PrefsStoreTest, AKeyHoldsOneTypeAndOtherGettersGiveTheDefault) {
    auto store = Open();
    PrefsDomain& prefs = store->App();
    prefs.SetInt("K", 3);
    prefs.SetFloat("K", 2.5f);  // replaces the int
    // Getters do not convert: the int getter gives its default for 2.5f, and further down for the
    // string "3" as well.
    EXPECT_EQ(prefs.GetInt("K", -1), -1);
    EXPECT_EQ(prefs.GetFloat("K", -1), 2.5f);
    EXPECT_EQ(prefs.GetString("K", "d"), "d");
    prefs.SetString("K", "3");
    EXPECT_EQ(prefs.GetInt("K", -1), -1);
    EXPECT_EQ(prefs.GetFloat("K", -1), -1);
    prefs.SetInt("K", 4);
    EXPECT_EQ(prefs.GetInt("K", -1), 4);
    // Four sets under three types leave one row, so the type is not part of a row's identity.
    ASSERT_EQ(prefs.List().size(), 1u);
    // A whole-number float stays a float.
    prefs.SetFloat("F", 3.0f);
    // 3.0 is the delicate value: in a column with INTEGER or NUMERIC affinity SQLite would store
    // it as the integer 3, and the type would be lost.
    EXPECT_EQ(prefs.GetInt("F", -1), -1);
    EXPECT_EQ(host::TypeOf(*prefs.Get("F")), host::PrefsType::Float);
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAll) {
    auto store = Open();
    PrefsDomain& prefs = store->App();
    prefs.SetInt("A", 1);
    prefs.SetInt("B", 2);
    // The same key in both tables makes a delete that reaches the wrong one visible.
    store->Os().SetInt("A", 9);
    EXPECT_TRUE(prefs.DeleteKey("A"));
    // The result tells whether a key was removed, so deleting it a second time gives false.
    EXPECT_FALSE(prefs.DeleteKey("A"));
    EXPECT_FALSE(prefs.HasKey("A"));
    EXPECT_TRUE(prefs.HasKey("B"));
    EXPECT_TRUE(store->Os().HasKey("A")) << "the OS store is a separate table";
    EXPECT_TRUE(prefs.DeleteAll());
    EXPECT_TRUE(prefs.List().empty());
    EXPECT_EQ(store->Os().GetInt("A"), 9);
}

TEST_F(PrefsStoreTest, ListIsOrderedByKeyWithTypes) {
    auto store = Open();
    PrefsDomain& prefs = store->App();
    // Inserted as c, a, b, so the order expected below can only come from sorting.
    prefs.SetString("c", "x");
    prefs.SetInt("a", 1);
    prefs.SetFloat("b", 0.5f);
    auto entries = prefs.List();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Key, "a");
    EXPECT_EQ(entries[0].Value, PrefsValue{1});
    EXPECT_EQ(entries[1].Key, "b");
    EXPECT_EQ(entries[1].Value, PrefsValue{0.5f});
    EXPECT_EQ(entries[2].Key, "c");
    EXPECT_EQ(entries[2].Value, PrefsValue{std::string("x")});
}

TEST_F(PrefsStoreTest, OsStoreHoldsConsentValuesApartFromTheGame) {
    {
        auto store = Open();
        store->Os().SetInt("IABTCF_gdprApplies", 1);
        store->Os().SetString("IABTCF_PurposeConsents", "11111111111");
    }
    auto store = Open();
    EXPECT_EQ(store->Os().GetInt("IABTCF_gdprApplies"), 1);
    EXPECT_EQ(store->Os().GetString("IABTCF_PurposeConsents"), "11111111111");
    EXPECT_FALSE(store->App().HasKey("IABTCF_gdprApplies"));
}

// Keys go to SQLite as bound parameters: text that looks like SQL is just a key.
TEST_F(PrefsStoreTest, KeysThatLookLikeSqlAreOrdinaryKeys) {
    auto store = Open();
    // Covers a quote that would end an SQL literal, double quotes, both LIKE wildcards and an
    // embedded NUL. The last key needs its explicit length of 6; built from the pointer alone it
    // would stop at "nul".
    const std::string keys[] = {"x'); DROP TABLE app_prefs; --", "\"quoted\"", "a%", "_", std::string("nul\0in", 6)};
    for (const auto& key : keys) EXPECT_TRUE(store->App().SetString(key, key));
    for (const auto& key : keys) EXPECT_EQ(store->App().GetString(key), key);
    EXPECT_FALSE(store->App().HasKey("ab")) << "LIKE wildcards must not match";
    EXPECT_EQ(store->App().List().size(), std::size(keys));
    EXPECT_TRUE(store->App().DeleteKey("a%"));
    EXPECT_EQ(store->App().List().size(), std::size(keys) - 1);
}

TEST_F(PrefsStoreTest, NanIsRefusedAndTheOldValueKept) {
    auto store = Open();
    store->App().SetFloat("F", 1.5f);
    // SQLite turns a bound NaN into NULL, which could not be read back as a float. The refusal
    // comes without touching the row, so 1.5 stays. Infinity has no such problem and is stored.
    EXPECT_FALSE(store->App().SetFloat("F", std::nanf("")));
    EXPECT_EQ(store->App().GetFloat("F"), 1.5f);
    EXPECT_TRUE(store->App().SetFloat("Inf", std::numeric_limits<float>::infinity()));
    EXPECT_EQ(store->App().GetFloat("Inf"), std::numeric_limits<float>::infinity());
}

TEST_F(PrefsStoreTest, WriteSurvivesAProcessKilledRightAfterIt) {
    InKilledChild([&] {
        // The child opens its own store, because an SQLite connection must not be carried across a
        // fork.
        auto store = PrefsStore::Open(dir.Path(), nullptr);
        store->App().SetInt("Level_", 42);
        store->App().SetFloat("_Music", 0.25f);
        store->Os().SetString("IABTCF_PurposeConsents", "1011");
        store.release();  // never closed: the kill comes first
    });
    auto store = Open();
    EXPECT_EQ(store->App().GetInt("Level_"), 42);
    EXPECT_EQ(store->App().GetFloat("_Music"), 0.25f);
    EXPECT_EQ(store->Os().GetString("IABTCF_PurposeConsents"), "1011");
}

TEST_F(PrefsStoreTest, DeleteSurvivesAProcessKilledRightAfterIt) {
    // The temporary store is closed at the end of this statement, so no open connection is
    // inherited by the child forked next.
    Open()->App().SetInt("RemoveAds", 1);
    InKilledChild([&] {
        auto store = PrefsStore::Open(dir.Path(), nullptr);
        store->App().DeleteKey("RemoveAds");
        store.release();
    });
    EXPECT_FALSE(Open()->App().HasKey("RemoveAds"));
}

// The game and `lancer prefs` may write the same file at once; neither write may be lost.
TEST_F(PrefsStoreTest, TwoProcessesWritingTogetherLoseNothing) {
    constexpr int COUNT = 300;
    Open();  // create the file first so both sides open an existing database
    // The fork comes before the parent opens its long-lived store, so each process has a
    // connection of its own.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto store = PrefsStore::Open(dir.Path(), nullptr);
        bool ok = true;
        // The set stands before `&& ok`, so the child keeps writing after a failure; the other way
        // round, short-circuiting would skip the remaining keys.
        for (int i = 0; i < COUNT; ++i) ok = store->App().SetInt("child" + std::to_string(i), i) && ok;
        // The exit status carries the result, since a gtest failure recorded in the child would
        // not reach the parent. _exit also keeps the child from running on into the rest of the
        // test program.
        _exit(ok ? 0 : 1);
    }
    auto store = Open();
    int failed = 0;
    for (int i = 0; i < COUNT; ++i) failed += store->App().SetInt("parent" + std::to_string(i), i) ? 0 : 1;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child writes failed";
    EXPECT_EQ(failed, 0);
    // The prefixes keep the two key sets apart, so 300 from each side must make 600 rows; a lost
    // write lowers the count.
    EXPECT_EQ(store->App().List().size(), 2u * COUNT);
    EXPECT_EQ(store->App().GetInt("child" + std::to_string(COUNT - 1)), COUNT - 1);
}

TEST_F(PrefsStoreTest, SecondConnectionSeesCommittedWrites) {
    // Both connections stay open throughout. The set goes from first to second and the delete from
    // second to first, so values cached by one connection and not checked against the file would
    // fail in either direction.
    auto first = Open();
    auto second = Open();
    first->App().SetInt("SeasionNumber", 3);
    EXPECT_EQ(second->App().GetInt("SeasionNumber"), 3);
    second->App().DeleteKey("SeasionNumber");
    EXPECT_FALSE(first->App().HasKey("SeasionNumber"));
}

TEST_F(PrefsStoreTest, FileIsReadableWithTheSqliteToolsTypes) {
    Open()->App().SetFloat("_Sound", 0.5f);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / "prefs.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT typeof(value), value FROM app_prefs WHERE key = '_Sound'", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // The file has to hold a REAL, not text or a blob. The returned pointer belongs to the
    // statement, so it is used before sqlite3_finalize.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "real");
    // 0.5 is exact in binary, so it can be compared without a tolerance.
    EXPECT_EQ(sqlite3_column_double(statement, 1), 0.5);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Adds a log sink to the store fixture, so that tests can check both what happened to the damaged
// file and what was reported about it.
class PrefsCorruptionTest : public PrefsStoreTest {
protected:
    void SetUp() override {
        host::Log::SetEnabled(true);
        host::Log::SetEchoEnabled(false);
        // The sink captures `this`, so TearDown has to remove it before the fixture dies. Only
        // errors are kept, which lets tests demand exactly one whatever else is logged. The text
        // is copied because a string_view owns nothing.
        host::Log::SetSink([this](host::LogLevel level, std::string_view text) {
            if (level == host::LogLevel::Error) errors.emplace_back(text);
        });
    }
    void TearDown() override { host::Log::SetSink(nullptr); }

    // Finds the copies by name prefix. Directory iteration has no fixed order, so with several
    // copies only their number can be relied on.
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) copies.push_back(entry.path());
        }
        return copies;
    }
    static std::string ReadAll(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> errors;
};

TEST_F(PrefsCorruptionTest, NonDatabaseFileIsKeptAsideAndAFreshStoreStarts) {
    // The text does not start with SQLite's file header, so SQLite cannot take the file for a
    // database.
    const std::string garbage = "this is not a database, but it is the user's file\n" + std::string(4096, 'x');
    std::ofstream(dir.Path() / "prefs.db", std::ios::binary) << garbage;

    auto store = Open();
    EXPECT_TRUE(store->App().List().empty());
    EXPECT_TRUE(store->App().SetInt("Level_", 1));

    auto copies = CorruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadAll(copies[0]), garbage) << "the damaged file is kept byte for byte";
    ASSERT_EQ(errors.size(), 1u);
    // The error has to name the copy, so that the log tells where the old data went.
    EXPECT_NE(errors[0].find(copies[0].string()), std::string::npos) << errors[0];
}

TEST_F(PrefsCorruptionTest, DamagedPagesAreDetectedToo) {
    {
        auto store = Open();
        // 500 values of 100 bytes are at least 50000 bytes, so the table spreads over many pages
        // and the noise written below lands in space that is in use.
        for (int i = 0; i < 500; ++i) store->App().SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // Overwrite a stretch inside the b-tree pages, past the header.
    {
        std::fstream file(dir.Path() / "prefs.db", std::ios::in | std::ios::out | std::ios::binary);
        // The noise covers offsets 4196 to 7195. With SQLite's default page size of 4096 that lies
        // within the second page, so the header and schema on the first stay intact. The file
        // still looks like a database, and the damage has to be found by examining its contents.
        file.seekp(4096 + 100);
        std::string noise(3000, '\xA5');
        file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    auto store = Open();
    EXPECT_EQ(CorruptCopies().size(), 1u);
    // Nothing is salvaged from the damaged file: the new store starts empty even though part of
    // the old rows were untouched.
    EXPECT_TRUE(store->App().List().empty());
    EXPECT_TRUE(store->App().SetInt("Level_", 2));
}

TEST_F(PrefsCorruptionTest, AValidDatabaseWithOtherColumnsIsKeptAsideToo) {
    for (const char* table : {"app_prefs", "os_default_prefs"}) {
        // Each round starts from an empty directory, so the single copy expected below belongs to
        // this table's round. The store of the round before was destroyed at the end of the loop
        // body.
        fs::remove_all(dir.Path());
        fs::create_directories(dir.Path());
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((dir.Path() / "prefs.db").c_str(), &db), SQLITE_OK);
            // The table has the right name but the wrong columns. CREATE TABLE IF NOT EXISTS would
            // accept it silently, so only a look at the columns can reveal the mismatch.
            const std::string sql = std::string("CREATE TABLE ") + table + " (name TEXT, amount INTEGER);" +
                                    "INSERT INTO " + table + " VALUES ('coins', 5);";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        errors.clear();
        auto store = Open();
        // Both domains must be writable afterwards although just one table was wrong, because the
        // file is set aside as a whole.
        EXPECT_TRUE(store->App().SetInt("Level_", 3)) << table;
        EXPECT_TRUE(store->Os().SetString("consent", "yes")) << table;
        EXPECT_EQ(CorruptCopies().size(), 1u) << table;
        ASSERT_EQ(errors.size(), 1u) << table;
        EXPECT_NE(errors[0].find(std::string(table) + " has the columns \"name amount\""), std::string::npos) << errors[0];
    }
}

TEST_F(PrefsCorruptionTest, EachCorruptionKeepsItsOwnCopy) {
    for (int round = 0; round < 2; ++round) {
        // Opening for output truncates, so the second round overwrites the fresh database left by
        // the first. The rounds follow each other at once, and still the second copy must not
        // replace the first.
        std::ofstream(dir.Path() / "prefs.db", std::ios::binary) << "garbage round " << round << std::string(1000, '#');
        Open();
    }
    EXPECT_EQ(CorruptCopies().size(), 2u);
}

TEST(PrefsDataDir, UnwritableDirectoryIsAClearErrorAtOpen) {
    TempDir dir;
    std::ofstream(dir.Path() / "file") << "x";
    try {
        // The data directory cannot be created here because its parent is a regular file. The last
        // check passes the regular file itself as the data directory.
        PrefsStore::Open(dir.Path() / "file" / "data", nullptr);
        FAIL() << "opened a store under a regular file";
    } catch (const host::DataDirError& error) {
        EXPECT_NE(std::string(error.what()).find((dir.Path() / "file" / "data").string()), std::string::npos)
            << error.what();
    }
    EXPECT_THROW(PrefsStore::Open(dir.Path() / "file", nullptr), host::DataDirError);
}

TEST(PrefsDataDir, ReadOnlyDirectoryIsAClearErrorAtOpen) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes through directory permissions";
    TempDir dir;
    fs::path data = dir.Path() / "data";
    fs::create_directory(data);
    // Read and search permission without write: the directory exists and can be entered, but no
    // file can be made in it.
    chmod(data.c_str(), 0500);
    EXPECT_THROW(PrefsStore::Open(data, nullptr), host::DataDirError);
    // Restored before TempDir removes the tree, since deleting anything inside the directory needs
    // write permission on it.
    chmod(data.c_str(), 0700);
}

// A kill can come between making a file and removing it, so proving the directory writable
// must not make a named file at all: every name created there belongs to the store.
TEST(PrefsDataDir, OpeningNamesNoFileButTheStores) {
    TempDir dir;
    // IN_NONBLOCK ends the read loop below: once the queue is drained, read returns -1 instead of
    // waiting for more events.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch is in place before Open, so the kernel queues a file's creation even if the file
    // is gone again before the events are read.
    ASSERT_GE(inotify_add_watch(watch, dir.Path().c_str(), IN_CREATE), 0);
    PrefsStore::Open(dir.Path(), nullptr);
    alignas(inotify_event) char buffer[8192];
    std::vector<std::string> created;
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) created.emplace_back(event->name);
            // One read can return several events of different sizes. Each is a fixed header
            // followed by `len` bytes of padded name, so both parts are added to reach the next.
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    // Without this, a watch that saw nothing would let the loop below pass with no names to check.
    EXPECT_FALSE(created.empty());
    // The prefix also admits the side files SQLite puts next to a database, such as
    // prefs.db-journal.
    for (const std::string& name : created) EXPECT_TRUE(name.starts_with("prefs.db")) << name;
}

TEST(PrefsDataDir, MissingDirectoriesAreCreated) {
    TempDir dir;
    auto store = PrefsStore::Open(dir.Path() / "a" / "b", nullptr);
    EXPECT_TRUE(fs::exists(dir.Path() / "a" / "b" / "prefs.db"));
}

TEST(PrefsTrace, EachWriteEmitsOneRecord) {
    TempDir dir;
    // Declared before the store and so destroyed after it, as the store writes to it through a
    // plain pointer.
    host::Trace trace;
    trace.SetKeepInMemory(true);
    auto store = PrefsStore::Open(dir.Path(), &trace);
    store->App().SetInt("Level_", 3);
    store->App().SetFloat("_Sound", 0.1f);
    store->Os().SetString("IABTCF_PurposeConsents", "10");
    store->App().DeleteKey("Level_");
    store->App().DeleteKey("Level_");  // nothing removed, nothing to report
    store->App().GetInt("_Sound");     // reads are not reported

    auto records = trace.Records("prefs");
    ASSERT_EQ(records.size(), 4u);
    // Removes the envelope fields, so the comparisons cover just what the store adds. The record
    // is taken by value and the original stays whole.
    auto fields = [](nlohmann::json record) {
        for (const char* envelope : {"f", "t", "rt", "k"}) record.erase(envelope);
        return record;
    };
    EXPECT_EQ(fields(records[0]), (nlohmann::json{{"op", "set"}, {"key", "Level_"}, {"value", 3}}));
    EXPECT_EQ(fields(records[1]), (nlohmann::json{{"op", "set"}, {"key", "_Sound"}, {"value", 0.1}}));
    // The "store" field marks a write to the OS domain; the app records around it carry none.
    EXPECT_EQ(fields(records[2]),
              (nlohmann::json{{"op", "set"}, {"key", "IABTCF_PurposeConsents"}, {"value", "10"}, {"store", "os"}}));
    EXPECT_EQ(fields(records[3]), (nlohmann::json{{"op", "delete"}, {"key", "Level_"}}));
}

}  // namespace
