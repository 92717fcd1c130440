/*
 * Gives the core tests their fixture, a temporary content folder, a log capture and a Probe
 * component that reports its hooks. HostTest empties the shared journal and installs its trace,
 * Start writes the scenes to the folder and builds a host over it, and Frames steps that host.
 * While it runs, Probe hooks append to the one journal and then call the action a test hung on
 * them. On the way out the host goes first, while the trace is still current.
 */
#include "CoreTestSupport.h"

#include <atomic>
#include <fstream>
#include <random>
#include <unistd.h>

namespace coretest {

// Scenes name component types as text, such as {"type": "Probe"}, so a type has to be registered
// before content can use it.
HOST_REGISTER_COMPONENT(Probe);
HOST_REGISTER_COMPONENT(Other);
HOST_REGISTER_ASSET(ProbeData);

// Counts ProbeData objects constructed since HostTest last set it to 0; destroying one does not
// lower it.
int ProbeData::Made = 0;

std::vector<std::string>& Journal() {
    // One list for the whole process, built on first use. Entries would carry over between tests
    // if HostTest did not clear it.
    static std::vector<std::string> journal;
    return journal;
}

std::vector<std::string> JournalOf(const std::string& hook) {
    std::vector<std::string> out;
    // The hook must be a whole word after the last dot. For "Update", "On.Update" matches, while
    // "On.FixedUpdate" has a 'd' before the suffix and is left out. The strict size test keeps the
    // index of the dot from wrapping below zero.
    for (auto& e : Journal())
        if (e.size() > hook.size() && e.compare(e.size() - hook.size(), hook.size(), hook) == 0 &&
            e[e.size() - hook.size() - 1] == '.')
            out.push_back(e);
    return out;
}

// ---------------------------------------------------------------- ContentDir

ContentDir::ContentDir() {
    // The counter separates folders made within one process, the process id those of processes
    // running side by side.
    static std::atomic<int> counter{0};
    std::random_device rd;
    root = std::filesystem::temp_directory_path() /
           ("lancer-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(root);
}

ContentDir::~ContentDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

// Creates the parent folders and replaces an earlier file of the same name. The stream closes on
// return, so a host can read the text straight away.
void ContentDir::Write(const std::string& relative, const std::string& text) const {
    const auto file = root / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// ---------------------------------------------------------------- LogCapture

LogCapture::LogCapture() {
    host::Log::SetEchoEnabled(false);
    // The sink holds this, so the capture must stay in place until its destructor takes the sink
    // out. The text is copied because a string_view does not own it.
    host::Log::SetSink([this](host::LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() {
    host::Log::SetSink(nullptr);
    host::Log::SetEchoEnabled(true);
}

std::vector<std::string> LogCapture::Matching(std::initializer_list<std::string> pieces) const {
    std::vector<std::string> out;
    for (auto& l : lines) {
        // An empty list of pieces leaves this true, so it matches every line.
        bool all = true;
        for (auto& p : pieces) all = all && l.text.find(p) != std::string::npos;
        if (all) out.push_back(l.text);
    }
    return out;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.level == host::LogLevel::Error) out.push_back(l.text);
    return out;
}

// ---------------------------------------------------------------- Probe

void Probe::Fields(host::FieldVisitor& v) {
    v("Label", Label);
    v("AccessToken", AccessToken);
    v("Count", Count);
    v("Speed", Speed);
    v("Flag", Flag);
    v("Offset", Offset);
    v("Mode", Mode);
    v("Numbers", Numbers);
    v("Limit", Limit);
    v("Stats", Stats);
    v("Target", Target);
    v("Buddy", Buddy);
    v("Anchor", Anchor);
    v("Targets", Targets);
    v("Data", Data);
    v("Spawn", Spawn);
    v("OnHit", OnHit);
}

void Probe::Operations(host::OperationVisitor& v) {
    v("Ping", std::function<void()>([this] { Mark("Ping"); }));
    v("Say", std::function<void(std::string)>([this](std::string s) { Mark("Say:" + s); }));
    v("Add", std::function<void(int)>([this](int n) { Count += n; Mark("Add:" + std::to_string(n)); }));
}

void Probe::Mark(const std::string& what) const { Journal().push_back(gameObject().name + "." + what); }

void Probe::Awake() {
    // Taken before onAwake runs, so a test's action cannot alter what Awake found.
    countAtAwake = Count;
    buddyAtAwake = Buddy.Get() != nullptr;
    Mark("Awake");
    if (onAwake) onAwake(*this);
}
// In these hooks the mark comes before the action, so entries the action causes follow the hook's
// own.
void Probe::OnEnable() { Mark("OnEnable"); if (onEnable) onEnable(*this); }
void Probe::Start() { Mark("Start"); if (onStart) onStart(*this); }
void Probe::FixedUpdate() { Mark("FixedUpdate"); if (onFixedUpdate) onFixedUpdate(*this); }
void Probe::Update() { Mark("Update"); if (onUpdate) onUpdate(*this); }
void Probe::LateUpdate() { Mark("LateUpdate"); if (onLateUpdate) onLateUpdate(*this); }
void Probe::OnDisable() { Mark("OnDisable"); if (onDisable) onDisable(*this); }
void Probe::OnDestroy() { Mark("OnDestroy"); if (onDestroy) onDestroy(*this); }
void Probe::OnApplicationPause(bool paused) { pausedSeen = paused; ++pauseCalls; Mark(paused ? "Pause" : "Resume"); }
void Probe::OnApplicationQuit() { ++quitCalls; Mark("Quit"); }

// ---------------------------------------------------------------- HostTest

HostTest::HostTest() {
    Journal().clear();
    ProbeData::Made = 0;
    trace.SetKeepInMemory(true);
    host::Trace::SetCurrent(&trace);
}

HostTest::~HostTest() {
    // Done by hand because members are destroyed only after this body, when the trace would no
    // longer be current and records from the shut-down would be lost.
    hostPtr.reset();
    host::Trace::SetCurrent(nullptr);
}

host::Host& HostTest::Start(std::vector<std::pair<std::string, std::string>> scenes, host::HostOptions options) {
    if (!scenes.empty()) {
        std::string list;
        for (auto& [name, text] : scenes) {
            // Scenes A and B give "A", "B". A scene's place in this list is the index LoadSceneNow
            // takes.
            list += (list.empty() ? "\"" : ", \"") + name + "\"";
            dir.Write("scenes/" + name + ".json", text);
        }
        dir.Write("scenes/build.json", "{\"scenes\": [" + list + "]}");
    }
    // Replaces any content root the caller put in the options.
    options.contentRoot = dir.Root();
    hostPtr = std::make_unique<host::Host>(std::move(options));
    return *hostPtr;
}

void HostTest::Frames(int n, double dt) {
    for (int i = 0; i < n; ++i) hostPtr->Step(dt);
}

host::Object& HostTest::Find(const std::string& path) {
    host::Object* o = hostPtr->Find(path);
    // Throwing fails the running test with the path in the message and spares callers a null
    // check.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

}  // namespace coretest
