#include "host/common/host_logic.h"

#include <gtest/gtest.h>

using namespace zelvanor::host;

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

INSTANTIATE_TEST_SUITE_P(Dpi, WindowGeometryTest,
                         ::testing::Values(GeometryCase{96, {{10, 10}, {1280, 720}}},
                                           GeometryCase{120, {{12, 12}, {1600, 900}}},
                                           GeometryCase{144, {{15, 15}, {1920, 1080}}},
                                           // 1280 x 100 / 96 = 1333.33: the fraction is cut.
                                           GeometryCase{100, {{10, 10}, {1333, 750}}}),
                         [](const auto &info) { return "dpi" + std::to_string(int(info.param.dpi)); });

TEST(ForwardedArguments, DropsTheProgramPathAndKeepsBlanksInsideAnArgument)
{
    EXPECT_EQ(forwardedArguments({"/opt/zelvanor/zelvanor", "a", "b c"}),
              QStringList({"a", "b c"}));
    EXPECT_TRUE(forwardedArguments({"/opt/zelvanor/zelvanor"}).isEmpty());
    EXPECT_TRUE(forwardedArguments({}).isEmpty());
}

TEST(ForwardedArguments, ConvertsUtf8AndEmptiesWhatIsNotUtf8)
{
    const QByteArray arabic = QStringLiteral("زلفانور").toUtf8();
    const QByteArray broken("\xff\xfe\x80", 3);
    EXPECT_EQ(forwardedArguments({"prog", arabic, broken, "z"}),
              QStringList({QStringLiteral("زلفانور"), QString(), "z"}));
}
