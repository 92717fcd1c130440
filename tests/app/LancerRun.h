#pragma once
// Runs the built `lancer` program (named by $LANCER_PROGRAM) with arguments and collects its exit
// code and both output streams.

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

struct LancerRun {
    int exitCode = -1;
    std::string out, err;

    // Output and errors together, for failure messages.
    std::string Both() const { return "stdout:\n" + out + "stderr:\n" + err; }
    // The frame count of `lancer sim`'s summary line, or -1.
    long FramesRun() const {
        std::smatch m;
        if (!std::regex_search(out, m, std::regex("lancer sim: (\\d+) frames"))) return -1;
        return std::stol(m[1]);
    }
};

// The whole content of a file; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

// `scratch` holds the captured streams while the program runs.
LancerRun RunLancer(const std::vector<std::string>& args, const std::filesystem::path& scratch);
