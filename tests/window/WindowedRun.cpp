#include "tests/window/WindowedRun.h"

#include <cstdlib>
#include <fstream>
#include <unordered_set>

app::RunSettings ScratchSettings(const std::filesystem::path& dir) {
    app::RunSettings settings;
    settings.dataDirOption = (dir / "data").string();
    const char* source = std::getenv("LANCER_SOURCE_DIR");
    settings.contentOption = std::string(source ? source : ".") + "/content";
    settings.traceFile = (dir / "trace.jsonl").string();
    return settings;
}

std::vector<nlohmann::json> TraceRecords(const std::filesystem::path& file, const std::string& kind) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto r = nlohmann::json::parse(line, nullptr, false);
        if (!r.is_discarded() && r["k"] == kind) records.push_back(std::move(r));
    }
    return records;
}

std::size_t DistinctColours(const host::Picture& p) {
    std::unordered_set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < p.pixels.size(); i += 4)
        colours.insert(std::uint32_t(p.pixels[i]) << 16 | std::uint32_t(p.pixels[i + 1]) << 8 | p.pixels[i + 2]);
    return colours.size();
}
