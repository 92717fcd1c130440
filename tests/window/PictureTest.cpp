// PNG pictures: what is written is read back pixel for pixel; failures say what went wrong.

#include <gtest/gtest.h>

#include <fstream>

#include "host/window/Picture.h"
#include "tests/prefs/TempDir.h"

namespace host {
namespace {

TEST(Png, APictureComesBackPixelForPixelWithItsTopRowFirst) {
    TempDir dir;
    // Three columns by two rows, with the set pixels at different places, so swapped axes or rows
    // read back in another order would change the comparison. The blue pixel is half transparent,
    // which shows that alpha survives as well.
    Picture image(3, 2);
    image.Set(0, 0, {255, 0, 0, 255});
    image.Set(2, 0, {0, 0, 255, 128});
    image.Set(1, 1, {10, 200, 30, 255});
    ASSERT_TRUE(WritePng(image, dir.Path() / "p.png"));
    std::string error;
    auto back = ReadPng(dir.Path() / "p.png", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, 3);
    EXPECT_EQ(back->height, 2);
    EXPECT_EQ(back->pixels, image.pixels);
    EXPECT_EQ(back->At(1, 1), (Rgba{10, 200, 30, 255}));
}

TEST(Png, FailuresNameTheFileAndTheReason) {
    TempDir dir;
    std::string error;
    // Nothing creates the folder "missing" under the temp dir, so the file cannot be opened and
    // the system's own reason must reach the error text.
    EXPECT_FALSE(WritePng(Picture(2, 2), dir.Path() / "missing" / "p.png", &error));
    EXPECT_NE(error.find("missing/p.png"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    EXPECT_FALSE(WritePng(Picture(), dir.Path() / "empty.png", &error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;

    std::ofstream(dir.Path() / "text.png") << "not a picture";
    EXPECT_FALSE(ReadPng(dir.Path() / "text.png", &error));
    EXPECT_NE(error.find("is not a PNG file"), std::string::npos) << error;

    // A PNG cut short: libpng's own complaint comes through instead of a crash.
    Picture big(64, 64);
    // The largest values are 63 * 4 = 252, so the colours fit a byte without wrapping.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) big.Set(x, y, {std::uint8_t(x * 4), std::uint8_t(y * 4), std::uint8_t(x ^ y), 255});
    ASSERT_TRUE(WritePng(big, dir.Path() / "big.png"));
    // Half the file still holds the PNG signature at its start, so reading gets past the "is not a
    // PNG file" refusal above and fails on the missing data.
    std::filesystem::resize_file(dir.Path() / "big.png", std::filesystem::file_size(dir.Path() / "big.png") / 2);
    EXPECT_FALSE(ReadPng(dir.Path() / "big.png", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
}  // namespace host
