// Plain C++: this file is built into the Linux host's tests and, with the Win32 toolchain, run
// under Wine.
#include "host/common/host_logic.h"

#include <gtest/gtest.h>

using namespace zelvanor::host;

namespace {

// Runs forwardedArguments over a C-style argument array, converting each argument with
// utf8ArgumentToText.
std::vector<std::string> forwardBytes(std::vector<const char *> argv)
{
    return forwardedArguments(int(argv.size()), argv.data(),
                              [](const char *argument) { return utf8ArgumentToText(argument); });
}

} // namespace

// One DPI value and the geometry that the default window position and size should scale to at it.
struct GeometryCase
{
    double dpi;
    WindowGeometry expected;
};

class WindowGeometryTest : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(WindowGeometryTest, ScalesOriginAndSizeByDpiOver96)
{
    const auto &c = GetParam();
    EXPECT_EQ(scaleWindowGeometry({kWindowX, kWindowY}, {kWindowWidth, kWindowHeight}, c.dpi),
              c.expected);
}

// Each value is scaled by dpi/96 and the fraction is cut. At 120 the factor is 1.25, so 10 becomes
// 12.5 then 12, and 1280 by 720 becomes 1600 by 900. At 144 the factor is 1.5, giving 15 and 1920
// by 1080.
INSTANTIATE_TEST_SUITE_P(Dpi, WindowGeometryTest,
                         ::testing::Values(GeometryCase{96, {{10, 10}, {1280, 720}}},
                                           GeometryCase{120, {{12, 12}, {1600, 900}}},
                                           GeometryCase{144, {{15, 15}, {1920, 1080}}},
                                           // 1280 x 100 / 96 = 1333.33: the fraction is cut.
                                           GeometryCase{100, {{10, 10}, {1333, 750}}}),
                         [](const auto &info) {
                             // Names each case after its DPI, such as dpi120.
                             return "dpi" + std::to_string(int(info.param.dpi));
                         });

TEST(ForwardedArguments, DropsTheProgramPathAndKeepsBlanksInsideAnArgument)
{
    EXPECT_EQ(forwardBytes({"/opt/zelvanor/zelvanor", "a", "b c"}),
              (std::vector<std::string>{"a", "b c"}));
    EXPECT_TRUE(forwardBytes({"/opt/zelvanor/zelvanor"}).empty());
    // An empty array, without even a program path, also yields nothing.
    EXPECT_TRUE(forwardBytes({}).empty());
}

TEST(ForwardedArguments, ConvertsUtf8AndEmptiesWhatIsNotUtf8)
{
    const std::string arabic = "زلفانور";
    // An argument that is not UTF-8 keeps its place as an empty string instead of being removed,
    // so later arguments keep their positions.
    EXPECT_EQ(forwardBytes({"prog", arabic.c_str(), "\xff\xfe\x80", "z"}),
              (std::vector<std::string>{arabic, "", "z"}));
}

TEST(Utf8ArgumentToText, KeepsWellFormedTextAndEmptiesEveryMalformedForm)
{
    const std::string emoji = "\xF0\x9F\x98\x80"; // U+1F600
    EXPECT_EQ(utf8ArgumentToText(emoji), emoji);
    // U+FFFF is a noncharacter but still well-formed UTF-8, so it is kept.
    EXPECT_EQ(utf8ArgumentToText("\xEF\xBF\xBF"), "\xEF\xBF\xBF"); // U+FFFF
    for (const char *malformed : {
             "\xC0\xAF",         // overlong "/"
             "\xE0\x80\xAF",     // overlong "/" in three bytes
             "\xED\xA0\x80",     // a surrogate encoded on its own
             "\xF4\x90\x80\x80", // past U+10FFFF
             "ab\xE2\x82",       // cut short
             "\x80",             // a continuation byte alone
         }) {
        // Streaming the input adds the failing bytes to the failure message.
        EXPECT_EQ(utf8ArgumentToText(malformed), "") << malformed;
    }
}

TEST(DarkTitleBar, FollowsTheLightThemeValue)
{
    // Zero turns the dark title bar on, any other value turns it off, and a missing value gives no
    // decision.
    EXPECT_EQ(darkTitleBarForThemeValue(0u), true);
    EXPECT_EQ(darkTitleBarForThemeValue(1u), false);
    EXPECT_EQ(darkTitleBarForThemeValue(7u), false);
    EXPECT_EQ(darkTitleBarForThemeValue(std::nullopt), std::nullopt);
}

TEST(BuiltInPluginOrder, DocumentDatabaseIdentityBackendCoreThenUrlOpener)
{
    // Copied into a vector so the whole sequence compares at once.
    const std::vector<std::string_view> order(kBuiltInPluginOrder.begin(),
                                              kBuiltInPluginOrder.end());
    EXPECT_EQ(order, (std::vector<std::string_view>{"document_db", "identity", "backend_core",
                                                    "url_opener"}));
}
