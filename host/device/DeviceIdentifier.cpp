#include "host/device/DeviceIdentifier.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "host/core/Log.h"

namespace host {

std::string NewUuid() {
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    unsigned char bytes[16];
    for (auto& b : bytes) b = static_cast<unsigned char>(byte(device));
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0], bytes[1],
                  bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

namespace {

std::string ReadStored(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string stored;
    if (in) std::getline(in, stored);
    return stored;
}

}  // namespace

std::string LoadOrCreateDeviceIdentifier(const std::filesystem::path& dataDir) {
    const auto file = dataDir / DEVICE_IDENTIFIER_FILE;
    if (std::string stored = ReadStored(file); !stored.empty()) return stored;

    std::string id = NewUuid();
    // Written whole to a side file, then linked into place: a crash never leaves half an
    // identifier, and when two processes start at once the first link wins for both.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    auto partial = file;
    partial += ".tmp-" + std::to_string(::getpid());
    std::string failure;
    {
        std::ofstream out(partial, std::ios::trunc);
        out << id << "\n";
        out.flush();
        if (!out) failure = "cannot write " + partial.string();
    }
    if (failure.empty()) {
        // An empty identifier file (a crash of an older writer) is replaced.
        if (std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0) {
            std::filesystem::remove(file, ec);
        }
        if (::link(partial.c_str(), file.c_str()) != 0) {
            if (errno == EEXIST) {
                if (std::string stored = ReadStored(file); !stored.empty()) id = stored;
            } else {
                failure = std::strerror(errno);
            }
        }
    }
    std::filesystem::remove(partial, ec);
    if (!failure.empty()) {
        Log::Error("Device identifier could not be stored in " + file.string() + " (" + failure +
                   "); this run uses one that will not be kept");
    }
    return id;
}

}  // namespace host
