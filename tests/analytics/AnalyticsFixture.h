#pragma once
// A fresh run for analytics tests: a host, a preference store bound to PlayerPrefs, recording
// clients bound to Services, and the host log captured.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/core/Host.h"
#include "host/core/Log.h"
#include "host/prefs/PlayerPrefs.h"
#include "host/prefs/PrefsStore.h"
#include "services/SDKManager.h"
#include "tests/analytics/RecordingClients.h"
#include "tests/prefs/TempDir.h"

class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        prefs = host::PrefsStore::Open(dir.Path(), nullptr);
        host::PlayerPrefs::Bind(&prefs->App());
        host::Log::SetEchoEnabled(false);
        host::Log::SetSink([this](host::LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex);
            lines.emplace_back(line);
        });
    }
    void TearDown() override {
        host::Log::SetSink(nullptr);
        host.reset();  // run-end resets
        host::PlayerPrefs::Unbind(&prefs->App());
    }

    // Logging on (testing build) or off.
    void Logging(bool on) { KestrelvaneMediation::SDKManager::SetInTestingMode(on); }
    void Ready(bool firebase, bool gameAnalytics) {
        KestrelvaneMediation::SDKManager::FirebaseInitialized = firebase;
        KestrelvaneMediation::SDKManager::GameAnalyticsInitialization = gameAnalytics;
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(logMutex);
        return lines;
    }
    void ClearLines() {
        std::lock_guard lock(logMutex);
        lines.clear();
    }

    TempDir dir;
    std::unique_ptr<host::Host> host = std::make_unique<host::Host>();
    std::unique_ptr<host::PrefsStore> prefs;
    RecordingClients clients;
    std::mutex logMutex;
    std::vector<std::string> lines;
};

// {client, op, args} from a JSON text, for tables of expected calls.
inline RecordedCall Call(const char* client, const char* op, const char* args = "{}") {
    return {client, op, nlohmann::json::parse(args)};
}
