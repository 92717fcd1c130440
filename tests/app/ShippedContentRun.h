#pragma once
// Runs on the source tree's content with their data and trace in a scratch folder, and the
// trace read back, for the tests that play the shipped game.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RunSettings.h"

// A run's settings with its data in `dataDir`, on the source tree's content; no trace.
inline app::RunSettings ShippedContentSettings(const std::filesystem::path& dataDir) {
    app::RunSettings settings;
    settings.dataDirOption = dataDir.string();
    const char* source = std::getenv("LANCER_SOURCE_DIR");
    settings.contentOption = std::string(source ? source : ".") + "/content";
    return settings;
}

// The same with its data in `dir`/data and its trace in `dir`/trace.jsonl.
inline app::RunSettings ScratchSettings(const std::filesystem::path& dir) {
    app::RunSettings settings = ShippedContentSettings(dir / "data");
    settings.traceFile = (dir / "trace.jsonl").string();
    return settings;
}

// Every record of a trace file, in order; a line that is not JSON fails the test that reads it.
inline std::vector<nlohmann::json> AllTraceRecords(const std::filesystem::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
    return records;
}
