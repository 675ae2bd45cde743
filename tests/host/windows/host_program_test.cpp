/*
 * Starts the built zelvanor.exe through HostProcess and checks the lines of its record file. The
 * tests cover what the program hands the engine, the order of its start-up steps, and how a close,
 * a font change and a failing view end a run. They also check that a copy missing one library
 * exits with 1 before recording anything. Most tests run the program to its first frame, close its
 * window, then read the whole record.
 */
#include "host_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zelvanor::testing;

namespace {

// Started, shown, and its record once it was closed; the exit code is checked on the way.
std::vector<std::string> recordOfAClosedRun(HostOptions options = {})
{
    // Each step waits up to the shared timeout, so a program that never draws still returns, with
    // the expectations failed.
    HostProcess host(std::move(options));
    EXPECT_TRUE(host.started());
    EXPECT_TRUE(host.waitForRecord("after-frame-callback"));
    host.close();
    EXPECT_EQ(host.waitForExit(), 0u);
    return host.record();
}

std::size_t count(const std::vector<std::string> &lines, std::string_view prefix)
{
    // Counts by prefix, so "frame" also counts any longer event name starting with it.
    return linesStartingWith(lines, prefix).size();
}

} // namespace

TEST(HostProgram, HandsTheEngineTheDataFolderAndTheArgumentsAfterTheProgramPath)
{
    // The third argument holds a lone high surrogate; the fourth a well-formed pair (U+1F600).
    const auto record = recordOfAClosedRun({.arguments = L"a \"b c\" \xD800"
                                                         L"x \xD83D\xDE00"});
    // Paths use Windows separators and the entry point is empty, as the data-folder project
    // describes.
    EXPECT_EQ(
        linesStartingWith(record, "project-"),
        (std::vector<std::string>{"project-assets\tdata\\assets", "project-icu\tdata\\icudtl.dat",
                                  "project-application\tdata\\app.so", "project-entry\t"}));
    // The third argument is a high surrogate followed by x, which is not valid UTF-16 and arrives
    // empty. The pair in the fourth arrives as the four UTF-8 bytes F0 9F 98 80. The quoted
    // program path is not counted, leaving four.
    EXPECT_EQ(linesStartingWith(record, "argument"),
              (std::vector<std::string>{"argument-count\t4", "argument\ta", "argument\tb c",
                                        "argument\t", "argument\t\xF0\x9F\x98\x80"}));
}

TEST(HostProgram, RegistersThePluginsInOrderThenEmbedsTheViewAndAsksForAFrame)
{
    const auto record = recordOfAClosedRun();
    std::vector<std::string> startUp;
    for (const std::string &line : record) {
        // rfind at position 0 tests for a prefix; the tab after "register" keeps registrar lines
        // out of that branch.
        if (line.rfind("registrar", 0) == 0 || line.rfind("register\t", 0) == 0 ||
            line == "native-window" || line == "next-frame-callback" || line == "force-redraw")
            startUp.push_back(line);
    }
    // For each plugin, its registrar line comes right before its register line, in the fixed
    // plugin order. The window is embedded only after all four.
    EXPECT_EQ(startUp, (std::vector<std::string>{
                           "registrar\tdocument_db", "register\tdocument_db\tdocument_db",
                           "registrar\tidentity", "register\tidentity\tidentity",
                           "registrar\tbackend_core", "register\tbackend_core\tbackend_core",
                           "registrar\turl_opener", "register\turl_opener\turl_opener",
                           "native-window", "next-frame-callback", "force-redraw"}));
}

TEST(HostProgram, ClosingTheWindowReleasesTheEngineWhileTheLoopRunsAndReturnsZero)
{
    const auto record = recordOfAClosedRun();
    // Released before the quit message was posted, so before the message loop ended.
    EXPECT_EQ(linesStartingWith(record, "release"),
              std::vector<std::string>{"release\tquit-pending=0\tvisible-windows=0"});
    // The final event of the run is a font change sent when no controller remained.
    EXPECT_EQ(recordedEvents(record).back(), "font-change-sent-without-controller");
}

TEST(HostProgram, FontChangeReachesTheEngineOnlyWhileAViewControllerExists)
{
    HostProcess host;
    ASSERT_TRUE(host.waitForRecord("after-frame-callback"));
    HWND window = host.waitForWindow();
    ASSERT_NE(window, nullptr);
    // SendMessageW returns only after the window procedure has handled the message, so it is dealt
    // with before the close is posted.
    SendMessageW(window, WM_FONTCHANGE, 0, 0);
    host.close();
    EXPECT_EQ(host.waitForExit(), 0u);

    const auto record = host.record();
    // The stand-in also sends it while it creates the controller and while it is released.
    const auto sent = linesStartingWith(record, "font-change-sent-without-controller");
    ASSERT_EQ(sent.size(), 2u);
    for (const std::string &line : sent)
        EXPECT_NE(line, "font-change-sent-without-controller\t0");
    // Only the message sent while the controller existed made the fonts reload.
    EXPECT_EQ(count(record, "reload-fonts"), 1u);
}

TEST(HostProgram, AFailingViewReturnsOneAndShowsNoWindow)
{
    HostProcess host({.environment = {{L"ZELVANOR_TEST_ENGINE_FAIL_VIEW", L"1"}}});
    ASSERT_TRUE(host.started());
    EXPECT_EQ(host.waitForExit(), 1u);
    const auto record = host.record();
    EXPECT_EQ(count(record, "view-failed"), 1u);
    // No plugin registrar, native window, frame callback or frame follows a failed view.
    EXPECT_EQ(count(record, "registrar"), 0u);
    EXPECT_EQ(count(record, "native-window"), 0u);
    EXPECT_EQ(count(record, "next-frame-callback"), 0u);
    EXPECT_EQ(count(record, "frame"), 0u);
    // Released as the window object goes, and forgotten first.
    EXPECT_EQ(count(record, "reload-fonts"), 0u);
    EXPECT_EQ(linesStartingWith(record, "release"),
              std::vector<std::string>{"release\tquit-pending=0\tvisible-windows=0"});
}

class HostWithoutLibrary : public ::testing::TestWithParam<const wchar_t *>
{
};

TEST_P(HostWithoutLibrary, ReturnsOneAndStartsNothing)
{
    std::vector<std::wstring> files = {
        L"zelvanor.exe",        L"zelvanor_engine.dll",     L"document_db_plugin.dll",
        L"identity_plugin.dll", L"backend_core_plugin.dll", L"url_opener_plugin.dll"};
    // Each case removes one library from the copy and keeps every other file.
    std::erase(files, std::wstring(GetParam()));
    TempFolder folder;
    folder.copyFromBin(files);
    // Started from the folder that does hold the libraries: the program must not look there.
    HostProcess host(
        {.program = joinPath(folder.path(), L"zelvanor.exe"), .workingFolder = binFolder()});
    ASSERT_TRUE(host.started());
    EXPECT_EQ(host.waitForExit(), 1u);
    // Nothing was recorded at all, so the program ended before any step that writes the record.
    EXPECT_TRUE(host.record().empty());
}

INSTANTIATE_TEST_SUITE_P(Missing, HostWithoutLibrary,
                         ::testing::Values(L"zelvanor_engine.dll", L"url_opener_plugin.dll"),
                         [](const auto &info) {
                             // Gives the two cases readable test names; the second covers the
                             // url_opener plugin.
                             return std::wstring_view(info.param) == L"zelvanor_engine.dll"
                                        ? std::string("engine")
                                        : std::string("linkOpeningPlugin");
                         });
