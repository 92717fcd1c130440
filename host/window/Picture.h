#pragma once
// A picture in memory, 8-bit RGBA, top row first, and its PNG file form: the window's
// screenshots are written with it and tests read them back.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, rows from the top

    Picture() = default;
    Picture(int width, int height) : width(width), height(height), pixels(std::size_t(width) * height * 4, 0) {}

    // (x, y) from the top-left corner; the caller keeps them inside.
    Rgba At(int x, int y) const {
        const std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void Set(int x, int y, Rgba c) {
        std::uint8_t* p = &pixels[(std::size_t(y) * width + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
};

// False, with the reason, when the file cannot be written (the folder is missing, the disk full).
bool WritePng(const Picture& image, const std::filesystem::path& file, std::string* error = nullptr);
// Any PNG libpng reads (palette, grey, 16-bit, with or without alpha) comes back as RGBA.
std::optional<Picture> ReadPng(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace host
