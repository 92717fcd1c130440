/*
 * Checks the text form of preference values and the mapping between type names and PrefsType.
 */
#include "host/prefs/PrefsValue.h"

#include <gtest/gtest.h>

namespace {

struct FormatCase {
    host::PrefsValue Value;
    const char* Text;
};

class PrefsValueFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PrefsValueFormat, ShortestTextThatReadsBack) { EXPECT_EQ(host::FormatPrefsValue(GetParam().Value), GetParam().Text); }

// Floats use the fewest digits that read back as the same float. 1.0f prints as "1", so the text
// alone does not tell its type. The smallest int is written as a subtraction because 2147483648
// does not fit an int.
INSTANTIATE_TEST_SUITE_P(Values, PrefsValueFormat,
                         ::testing::Values(FormatCase{host::PrefsValue{0.1f}, "0.1"},
                                           FormatCase{host::PrefsValue{1.0f}, "1"},
                                           FormatCase{host::PrefsValue{-2.5e-7f}, "-2.5e-07"},
                                           FormatCase{host::PrefsValue{-2147483647 - 1}, "-2147483648"},
                                           FormatCase{host::PrefsValue{std::string("a b")}, "a b"}));

TEST(PrefsValueType, NamesRoundTrip) {
    for (auto type : {host::PrefsType::Int, host::PrefsType::Float, host::PrefsType::String}) {
        EXPECT_EQ(host::ParsePrefsType(host::PrefsTypeName(type)), type);
    }
    EXPECT_FALSE(host::ParsePrefsType("double").has_value());
}

}  // namespace
