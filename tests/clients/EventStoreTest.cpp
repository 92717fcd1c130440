// The event store: batches in, filtered rows out, readers beside a writer.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "host/clients/EventStore.h"
#include "tests/prefs/TempDir.h"

using host::clients::EventFilter;
using host::clients::EventRecord;
using host::clients::EventStore;

namespace {
// Args and thread are fixed here and read back by the call-order test; change them together.
EventRecord Row(double time, std::int64_t seq, const char* client, const char* op, const char* name = "") {
    return {time, seq, client, op, name, R"({"k":1})", "main"};
}
}  // namespace

class EventStoreTest : public ::testing::Test {
protected:
    // Appended out of order on purpose for the ordering test: neither the times nor the sequence
    // numbers rise from row to row.
    void SetUp() override {
        store = EventStore::Open(dir.Path());
        std::vector<EventRecord> rows = {
            Row(100, 3, "adjust", "trackEvent", "tok"),  Row(100, 1, "firebase", "logEvent", "Level_Finished"),
            Row(50, 9, "appmetrica", "reportEvent", "GameData"), Row(200, 4, "appmetrica", "reportEvent", "Extras"),
            Row(300, 5, "appmetrica", "reportAdRevenue", "AppLovin"),
        };
        ASSERT_TRUE(store->Append(rows));
    }
    // Each seq occurs once in the fixture's rows, so a list of them shows both which rows were
    // selected and in which order.
    std::vector<std::int64_t> Seqs(const EventFilter& f) {
        std::vector<std::int64_t> out;
        for (const auto& r : store->Query(f)) out.push_back(r.Seq);
        return out;
    }
    TempDir dir;
    std::unique_ptr<EventStore> store;
};

TEST_F(EventStoreTest, RowsComeBackInCallOrder) {
    // Sorted by time, then by seq: 9 comes first because its time is 50, and 1 goes before 3
    // because both are at 100. Sorting by seq alone would put 9 last.
    EXPECT_EQ(Seqs({}), (std::vector<std::int64_t>{9, 1, 3, 4, 5}));
    auto rows = store->Query({});
    EXPECT_EQ(rows[1].Client, "firebase");
    EXPECT_EQ(rows[1].Name, "Level_Finished");
    EXPECT_EQ(rows[1].Args, R"({"k":1})");
    EXPECT_EQ(rows[1].Thread, "main");
}

struct FilterCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // case to case.
    const char* Name;
    // Filled in the order client, operation, name, earliest time; an empty pair of braces leaves
    // that condition out.
    EventFilter Filter;
    std::vector<std::int64_t> Seqs;
};

class EventStoreFilterTest : public EventStoreTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(EventStoreFilterTest, Selects) { EXPECT_EQ(Seqs(GetParam().Filter), GetParam().Seqs); }

// Conditions are combined with "and", and the earliest time is inclusive: 100.0 keeps both rows at
// exactly 100. In "All" the limit of 150 still lets through Extras at 200. The "Injection" text
// would match every row if it were pasted into the query, but as a value it equals no client's
// name.
INSTANTIATE_TEST_SUITE_P(
    Filters, EventStoreFilterTest,
    ::testing::Values(FilterCase{"Client", {"appmetrica", {}, {}, {}}, {9, 4, 5}},
                      FilterCase{"ClientAndOp", {"appmetrica", "reportEvent", {}, {}}, {9, 4}},
                      FilterCase{"Name", {{}, {}, "Extras", {}}, {4}},
                      FilterCase{"Since", {{}, {}, {}, 100.0}, {1, 3, 4, 5}},
                      FilterCase{"All", {"appmetrica", "reportEvent", "Extras", 150.0}, {4}},
                      // Filters are values, never SQL.
                      FilterCase{"Injection", {"x' OR '1'='1", {}, {}, {}}, {}},
                      FilterCase{"NoMatch", {"adjust", "logEvent", {}, {}}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EventStoreTest, ReaderSeesWhatTheWriterCommittedWhileBothAreOpen) {
    auto reader = EventStore::OpenReadOnly(store->File());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Query({}).size(), 5u);
    ASSERT_TRUE(store->Append(std::vector<EventRecord>{Row(400, 6, "adjust", "start")}));
    // The same reader, opened before the append, sees the sixth row without being reopened.
    EXPECT_EQ(reader->Query({}).size(), 6u);
    std::string error;
    // Writing through a reader is refused with false and a message, not with an exception.
    EXPECT_FALSE(reader->Append(std::vector<EventRecord>{Row(1, 1, "a", "b")}, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(EventStoreTest, SurvivesReopening) {
    store->Checkpoint();
    // The first store is closed before the next one opens, so the five rows can only come from
    // disk.
    store.reset();
    auto again = EventStore::Open(dir.Path());
    EXPECT_EQ(again->Query({}).size(), 5u);
    auto reader = EventStore::OpenReadOnly(again->File());
    EXPECT_EQ(reader->Query({}).size(), 5u);
}

TEST(EventStoreOpen, MissingFileReadsAsNothing) {
    TempDir dir;
    // No file gives a null pointer, while a file that is no database throws, so callers have to
    // handle the two apart.
    EXPECT_EQ(EventStore::OpenReadOnly(dir.Path() / "events.db"), nullptr);
}

TEST(EventStoreOpen, NotADatabaseIsAnError) {
    TempDir dir;
    {
        // The inner block closes the stream, which puts the text on disk before the store looks at
        // it.
        std::ofstream junk(dir.Path() / "events.db");
        junk << "this is not a database, just some text that is long enough to be looked at by SQLite";
    }
    // A reader throws on the damaged file; opening for writing, as in the next test, replaces it
    // instead.
    EXPECT_THROW(EventStore::OpenReadOnly(dir.Path() / "events.db"), std::runtime_error);
}

// A damaged store must not keep the game from starting: it is kept aside, byte for byte, and
// a fresh one takes its place.
TEST(EventStoreOpen, ADamagedStoreIsKeptAsideAndAFreshOneStarts) {
    TempDir dir;
    const std::string junk = "this is not a database, just some text that is long enough to be looked at by SQLite";
    { std::ofstream(dir.Path() / "events.db") << junk; }
    auto store = EventStore::Open(dir.Path());
    ASSERT_TRUE(store);
    const std::vector<EventRecord> rows{Row(1, 1, "firebase", "logEvent", "x")};
    // The fresh store has to take rows, not merely open.
    EXPECT_TRUE(store->Append(rows));
    EXPECT_EQ(store->Query({}).size(), 1u);
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 can match only at the start, so this tests for a prefix and passes
        // over the new database and its side files.
        if (name.rfind("events.db.corrupt-", 0) != 0) continue;
        ++kept;
        std::ifstream in(entry.path());
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, junk);
    }
    // Exactly one copy: none would mean the old bytes are lost.
    EXPECT_EQ(kept, 1);
}

TEST(EventStoreOpen, UnwritableDirectoryIsAnError) {
    TempDir dir;
    { std::ofstream file(dir.Path() / "plain-file"); }
    // A plain file as the parent makes creating the directory fail for root as well, which
    // permission bits would not.
    EXPECT_THROW(EventStore::Open(dir.Path() / "plain-file" / "sub"), std::runtime_error);
}

TEST(EventStoreWriters, ConcurrentBatchesAllLand) {
    TempDir dir;
    auto store = EventStore::Open(dir.Path());
    // 4 threads of 50 batches of 20 rows make 4000 rows.
    constexpr int THREADS = 4, BATCHES = 50, ROWS = 20;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int b = 0; b < BATCHES; ++b) {
                std::vector<EventRecord> batch;
                // The time is the thread's number and seq runs from 0 to 49 * 20 + 19 = 999, so no
                // two rows share both.
                for (int r = 0; r < ROWS; ++r) batch.push_back(Row(t, b * ROWS + r, "c", "op"));
                // A fatal assertion returns from this thread's function only; the other writers go
                // on and the count at the end comes out short.
                ASSERT_TRUE(store->Append(batch));
            }
        });
    // The threads use store by reference, so all of them must end before the query and before the
    // store is destroyed.
    for (auto& th : threads) th.join();
    EXPECT_EQ(store->Query({}).size(), static_cast<std::size_t>(THREADS * BATCHES * ROWS));
}
