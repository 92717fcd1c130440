/*
 * Decodes a WAV file, read whole into memory, into interleaved floats. ReadWav checks the RIFF
 * header, then walks the chunks to note the format fields and where the sample bytes lie.
 * Conversion starts only after the walk, so the fmt and data chunks may come in either order. Each
 * failure sets the error and returns before the output is touched.
 */
#include "host/audio/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace host {

namespace {

// WAV fields are little-endian; reading them byte by byte works at any alignment and host byte
// order. The top byte is widened to unsigned first, because 128 or more shifted by 24 does not fit
// a signed int.
std::uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_FLOAT = 3;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

}  // namespace

bool ReadWav(const std::filesystem::path& file, WavData& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = file.string() + " is not a RIFF WAVE file";
        return false;
    }

    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        std::size_t size = U32(chunk + 4);
        std::size_t body = pos + 8;
        // The loop condition keeps body within the buffer, so this subtraction cannot wrap around.
        if (size > bytes.size() - body) size = bytes.size() - body;  // a truncated last chunk: take what is there
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = U16(bytes.data() + body);
            channels = U16(bytes.data() + body + 2);
            rate = U32(bytes.data() + body + 4);
            bits = U16(bytes.data() + body + 14);
            // The extensible layout keeps the real format code in the first two bytes of its
            // SubFormat GUID, at offset 24.
            if (format == FORMAT_EXTENSIBLE && size >= 26) format = U16(bytes.data() + body + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = size;
        }
        pos = body + size + (size & 1);  // chunks are padded to an even length
    }
    if (!channels || !rate) {
        error = file.string() + " has no usable fmt chunk";
        return false;
    }
    if (!data) {
        error = file.string() + " has no data chunk";
        return false;
    }
    const bool pcm = format == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == FORMAT_FLOAT && bits == 32;
    if (!pcm && !flt) {
        error = file.string() + ": unsupported sample format " + std::to_string(format) + " with " +
                std::to_string(bits) + " bits";
        return false;
    }

    const std::size_t width = bits / 8;
    // The checks above rule out a zero width or channel count. For example, 11 bytes of 16-bit
    // stereo hold 5 samples, hence 2 frames, and count is 4.
    const std::size_t count = dataSize / width / channels * channels;  // whole frames only
    out.samples.resize(count);
    out.frequency = static_cast<int>(rate);
    out.channels = channels;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + i * width;
        float v = 0;
        if (flt) {
            std::uint32_t raw = U32(p);
            std::memcpy(&v, &raw, sizeof v);
        } else if (bits == 8) {
            v = (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
        } else if (bits == 16) {
            v = static_cast<std::int16_t>(U16(p)) / 32768.0f;
        } else if (bits == 24) {
            std::int32_t s = p[0] | (p[1] << 8) | (p[2] << 16);
            // Sign-extends from 24 bits: FF FF FF reads as 16777215, and minus 16777216 that is
            // -1.
            if (s & 0x800000) s -= 0x1000000;
            v = s / 8388608.0f;
        } else {
            // Divided as a double, since a float cannot hold every 32-bit integer exactly; the
            // result is rounded once.
            v = static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
        }
        out.samples[i] = v;
    }
    return true;
}

}  // namespace host
