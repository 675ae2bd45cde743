/*
 * Checks that the host sets title-bar attribute 20 from the user's AppsUseLightTheme value. Each
 * case writes that value as a DWORD, leaves it unset, or stores it as text. It then runs a copy of
 * zelvanor.exe in a temporary folder beside the recording dwmapi.dll and waits until the engine's
 * first frame callback has run. After closing the program, it compares the recorded dwm-attribute
 * lines. A stored 0 must give value=1, a stored 1 must give value=0, and an unset or text value
 * must give no line.
 */
#include "host_test_support.h"

#include <gtest/gtest.h>

using namespace zelvanor::testing;

namespace {

constexpr const wchar_t *kPersonalize =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

struct ThemeCase
{
    const char *name;
    std::optional<DWORD> value;
    bool asText; // the value stored as a string, which the host does not read
    std::vector<std::string> expected;
};

class HostTitleBar : public ::testing::TestWithParam<ThemeCase>
{
};

} // namespace

TEST_P(HostTitleBar, FollowsAppsUseLightTheme)
{
    const ThemeCase &c = GetParam();
    // An optional, so that either ScopedUserValue constructor can be chosen per case while the
    // value lives until the program has exited.
    std::optional<ScopedUserValue> value;
    if (c.asText)
        value.emplace(kPersonalize, L"AppsUseLightTheme", std::wstring(L"0"));
    else
        value.emplace(kPersonalize, L"AppsUseLightTheme", c.value);

    // A copy of the program beside the recording dwmapi.dll, which Wine is told to prefer.
    TempFolder folder;
    folder.copyFromBin({L"zelvanor.exe", L"zelvanor_engine.dll", L"document_db_plugin.dll",
                        L"identity_plugin.dll", L"backend_core_plugin.dll",
                        L"url_opener_plugin.dll", L"theme_probe\\dwmapi.dll"});
    HostProcess host({.program = joinPath(folder.path(), L"zelvanor.exe"),
                      .environment = {{L"WINEDLLOVERRIDES", L"dwmapi=n,b"}},
                      .workingFolder = folder.path()});
    // The record only gets this line after the engine has drawn its first frame and run the host's
    // callback, so the host has created its window by then.
    ASSERT_TRUE(host.waitForRecord("after-frame-callback"));
    host.close();
    EXPECT_EQ(host.waitForExit(), 0u);
    EXPECT_EQ(linesStartingWith(host.record(), "dwm-attribute"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Theme, HostTitleBar,
    ::testing::Values(
        ThemeCase{"dark", 0u, false, {"dwm-attribute\t20\tsize=4\tvalue=1\twindow=zelvanor"}},
        ThemeCase{"light", 1u, false, {"dwm-attribute\t20\tsize=4\tvalue=0\twindow=zelvanor"}},
        ThemeCase{"missing", std::nullopt, false, {}},
        ThemeCase{"notADword", std::nullopt, true, {}}),
    [](const auto &info) { return std::string(info.param.name); });
