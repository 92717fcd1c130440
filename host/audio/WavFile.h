#pragma once
// Reading the small WAV files that clips may be made from: PCM 8, 16, 24 or 32 bit, or 32-bit
// float, any channel count, converted to interleaved floats in [-1, 1].

#include <filesystem>
#include <string>
#include <vector>

namespace host {

struct WavData {
    std::vector<float> samples;  // interleaved
    int frequency = 0;
    int channels = 0;
};

// False with a reason when the file is missing, truncated or of a format this reader does not know.
bool ReadWav(const std::filesystem::path& file, WavData& out, std::string& error);

}  // namespace host
