/*
 * Writes an RGBA picture to a PNG file and reads one back through libpng, turning libpng's errors
 * into a failed result with a reason. Both functions work in the same order: check what can be
 * checked, create the libpng structs, set the jump target, then make the calls that may fail. The
 * file closes itself on return, but the libpng structs have to be destroyed by hand on the error
 * paths as well as on success.
 */
#include "host/window/Picture.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace host {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors through a longjmp back into the function that set it up; these carry
// its message out.
void OnPngError(png_structp png, png_const_charp message) {
    // The error pointer is the caller's local string, handed over when the struct was created, so
    // the message outlives the jump. An error callback must not return to libpng, hence the jump
    // that follows.
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    if (text) *text = message;
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

void Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

bool WritePng(const Picture& image, const std::filesystem::path& file, std::string* error) {
    // The product is computed in std::size_t, so a large picture does not overflow int. A 2 x 2
    // picture needs exactly 16 bytes.
    if (image.width < 1 || image.height < 1 || image.pixels.size() != std::size_t(image.width) * image.height * 4) {
        Fail(error, "cannot write " + file.string() + ": the picture is empty or its size does not match its pixels");
        return false;
    }
    File out(std::fopen(file.c_str(), "wb"));
    if (!out) {
        Fail(error, "cannot write " + file.string() + ": " + std::strerror(errno));
        return false;
    }
    std::string message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        Fail(error, "cannot write " + file.string() + ": out of memory");
        return false;
    }
    // Each entry points into the picture's own buffer, so no pixels are copied: at width 2, row 1
    // starts at byte 8.
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; ++y)
        rows[y] = const_cast<png_bytep>(&image.pixels[std::size_t(y) * image.width * 4]);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Fail(error, "cannot write " + file.string() + ": " + message);
        return false;
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Screenshots are taken while the game runs: a quick compression keeps the frame short.
    png_set_compression_level(png, 3);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at this flush, so a full disk can show up after
    // libpng has finished.
    if (std::fflush(out.get()) != 0 || std::ferror(out.get())) {
        Fail(error, "cannot write " + file.string() + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

std::optional<Picture> ReadPng(const std::filesystem::path& file, std::string* error) {
    File in(std::fopen(file.c_str(), "rb"));
    if (!in) {
        Fail(error, "cannot read " + file.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    unsigned char signature[8] = {};
    if (std::fread(signature, 1, 8, in.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        Fail(error, file.string() + " is not a PNG file");
        return std::nullopt;
    }
    std::string message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        Fail(error, "cannot read " + file.string() + ": out of memory");
        return std::nullopt;
    }
    Picture image;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        Fail(error, "cannot read " + file.string() + ": " + message);
        return std::nullopt;
    }
    png_init_io(png, in.get());
    // The signature check has already consumed these eight bytes; without this call libpng would
    // look for them again.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    // Palette and low-bit grey are expanded, 16-bit samples cut to 8, grey spread to RGB and a
    // missing alpha filled with 255. All this must be requested before png_read_update_info,
    // because the rows below have room for exactly four bytes a pixel.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    image = Picture(static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info)));
    rows.resize(image.height);
    for (int y = 0; y < image.height; ++y) rows[y] = &image.pixels[std::size_t(y) * image.width * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return image;
}

}  // namespace host
