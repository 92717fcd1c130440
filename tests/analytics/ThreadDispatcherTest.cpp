// The main-thread dispatch queue.

#include <atomic>
#include <stdexcept>
#include <thread>

#include "analytics/ThreadDispatcher.h"
#include "tests/analytics/AnalyticsFixture.h"

using KestrelvaneMediation::ThreadDispatcher;

// Queues callbacks from the main thread and from service threads, steps the host by a frame and
// checks what ran, in which order and on which thread. SetUp creates the dispatcher after the base
// fixture is ready, so the tests start with an initialised one. Callbacks run inside the host's
// Step, which is why plain vectors can collect results without a lock. Further tests cover a
// second Initialize, a disabled dispatcher, a throwing callback and a host that is replaced.
class ThreadDispatcherTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        ThreadDispatcher::Initialize();
    }
};

TEST_F(ThreadDispatcherTest, InitializeMakesOneSurvivingObject) {
    // The second call after the one in SetUp; it must leave the existing object in place, which
    // the count over the roots confirms.
    ThreadDispatcher::Initialize();
    host::Object* object = host->Find("Thread Dispatcher");
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<ThreadDispatcher>(), nullptr);
    EXPECT_TRUE(object->SurvivesSceneLoad());
    int dispatchers = 0;
    for (host::Object* root : host->Roots())
        if (root->GetComponent<ThreadDispatcher>()) ++dispatchers;
    EXPECT_EQ(dispatchers, 1);
}

TEST_F(ThreadDispatcherTest, DisablingAllowsANewOne) {
    // Deactivating the object is enough to give up the dispatcher's place; without that, the next
    // Initialize would have nothing to create.
    host->Find("Thread Dispatcher")->SetActive(false);
    EXPECT_FALSE(ThreadDispatcher::IsInitialized());
    ThreadDispatcher::Initialize();
    EXPECT_TRUE(ThreadDispatcher::IsInitialized());
}

TEST_F(ThreadDispatcherTest, CallbackFromAnotherThreadRunsAfterTheFrameOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> ran;
    std::thread::id ranOn;
    std::thread service([&] {
        for (int i = 0; i < 3; ++i)
            ThreadDispatcher::Enqueue([&, i] {
                ran.push_back(i);
                ranOn = std::this_thread::get_id();
            });
    });
    // After the join the three callbacks are known to be queued, so an empty list shows that they
    // wait for the frame and not that the thread was slow.
    service.join();
    EXPECT_TRUE(ran.empty());  // nothing runs before the frame's drain
    host->Step(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(ThreadDispatcherTest, ReentrantEnqueueRunsInTheSameDrain) {
    std::vector<std::string> ran;
    // The queue holds first and second when the drain starts. Running first appends a third entry
    // behind second, and the same Step still reaches it.
    ThreadDispatcher::Enqueue([&] {
        ran.push_back("first");
        ThreadDispatcher::Enqueue([&] { ran.push_back("queued by first"); });
    });
    ThreadDispatcher::Enqueue([&] { ran.push_back("second"); });
    host->Step(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued by first"}));
}

TEST_F(ThreadDispatcherTest, ThrowingCallbackIsReportedAndTheDrainGoesOn) {
    // With Firebase off and GameAnalytics on, the one exception is expected to give exactly two
    // recorded calls.
    Ready(false, true);
    std::vector<int> ran;
    ThreadDispatcher::Enqueue([&] { ran.push_back(1); });
    ThreadDispatcher::Enqueue([] { throw std::runtime_error("boom \"quoted\""); });
    ThreadDispatcher::Enqueue(nullptr);  // an empty callback is skipped
    ThreadDispatcher::Enqueue([&] { ran.push_back(3); });
    host->Step(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
    auto calls = clients.Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The prefix and the exception text are joined with no separator between them.
    EXPECT_EQ(calls[0].Args["message"], "all_try_catch_errosboom \"quoted\"");
    // The quotes in the message test the escaping: the argument has to parse as JSON and give back
    // the original text.
    EXPECT_EQ(nlohmann::json::parse(calls[1].Args["json"].get<std::string>())["all_try_catch_erros"],
              "boom \"quoted\"");
}

TEST_F(ThreadDispatcherTest, QueuedCallbacksOfAnEndedRunNeverRun) {
    bool ran = false;
    ThreadDispatcher::Enqueue([&] { ran = true; });
    // Ends the run with the callback still waiting. A leftover would run in the new host's first
    // frame and set ran.
    host.reset();
    host = std::make_unique<host::Host>();
    ThreadDispatcher::Initialize();
    host->Step(1.0 / 60);
    EXPECT_FALSE(ran);
}

// Eight service threads enqueue while the main thread runs frames: nothing is lost and each
// thread's callbacks run in the order it queued them.
TEST_F(ThreadDispatcherTest, StressEightThreadsWhileTheMainThreadDrains) {
    constexpr int THREADS = 8, PER_THREAD = 5000;
    std::vector<std::vector<int>> seen(THREADS);  // touched by the drain only (main thread)
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < PER_THREAD; ++i) ThreadDispatcher::Enqueue([&seen, t, i] { seen[t].push_back(i); });
            // Counted after the thread's last Enqueue, so once the count reaches THREADS
            // everything is in the queue.
            finished.fetch_add(1);
        });
    int frames = 0;
    while (finished.load() < THREADS) {
        host->Step(1.0 / 60);
        ++frames;
    }
    // Picks up callbacks queued after the loop's last drain but before its final look at the
    // counter.
    host->Step(1.0 / 60);
    for (auto& th : threads) th.join();
    for (int t = 0; t < THREADS; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(PER_THREAD)) << "thread " << t;
        for (int i = 0; i < PER_THREAD; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    EXPECT_GT(frames, 0);
}
