/*
 * For each DPI, sets the user's LogPixels and starts zelvanor.exe with the test engine told to
 * hold its first frame back. It then checks that the top-level window exists but is hidden, at the
 * scaled position and size. Next it sends the registered release message, which the engine answers
 * with kZelvanorTestFrameReleased, waits for the frame callback and checks that the window is now
 * shown. After the program closes, the record must hold exactly one dpi line, a first frame drawn
 * while hidden, a visible window after the callback, a view as large as it was created, and the
 * same geometry.
 */
#include "host_test_support.h"
#include "tests/host/windows/stand_ins/test_engine_probe.h"

#include <gtest/gtest.h>

using namespace zelvanor::testing;

namespace {

struct DpiCase
{
    DWORD dpi;
    // right and bottom hold the width and height, not edges; every value grows by dpi/96, e.g. at
    // 144 (×1.5) 10,10,1280,720 becomes 15,15,1920,1080.
    RECT expected; // left, top, right, bottom
};

class HostWindowAtDpi : public ::testing::TestWithParam<DpiCase>
{
};

// Screenshots go to ZELVANOR_SCREENSHOT_DIR when it is set.
void saveScreenshotIfAsked(HWND window, DWORD dpi)
{
    wchar_t folder[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"ZELVANOR_SCREENSHOT_DIR", folder, MAX_PATH);
    // Zero means the variable is unset; a result of MAX_PATH or more is the size the value would
    // need, so such a value is skipped rather than cut short.
    if (length == 0 || length >= MAX_PATH)
        return;
    // RDW_UPDATENOW paints before returning, so the capture below sees the engine's frame rather
    // than an unpainted area.
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(500); // lets the X server draw what Wine sent it; nothing is measured
    const std::wstring path =
        joinPath(folder, L"zelvanor-window-" + std::to_wstring(dpi) + L"dpi.bmp");
    EXPECT_TRUE(saveWindowScreenshot(window, path));
}

} // namespace

TEST_P(HostWindowAtDpi, IsCreatedHiddenAtTheScaledGeometryAndShownOnTheEnginesFirstFrame)
{
    const DpiCase &c = GetParam();
    ScopedUserValue logPixels(L"Control Panel\\Desktop", L"LogPixels", c.dpi);
    HostProcess host({.environment = {{L"ZELVANOR_TEST_ENGINE_HOLD_FIRST_FRAME", L"1"}}});
    ASSERT_TRUE(host.started());

    // The engine has been asked for a frame and holds it back: the window must still be hidden.
    ASSERT_TRUE(host.waitForRecord("frame-held"));
    HWND window = host.waitForWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, c.expected.left);
    EXPECT_EQ(frame.top, c.expected.top);
    EXPECT_EQ(frame.right - frame.left, c.expected.right);
    EXPECT_EQ(frame.bottom - frame.top, c.expected.bottom);

    // Both processes get the same message number for the same string, which is how the test and
    // the engine's handler agree on it.
    const UINT releaseFrame = RegisterWindowMessageW(kZelvanorTestReleaseFrameMessage);
    // Offered to the engine first, which answers it itself.
    EXPECT_EQ(SendMessageW(window, releaseFrame, 0, 0), kZelvanorTestFrameReleased);
    ASSERT_TRUE(host.waitForRecord("after-frame-callback"));
    EXPECT_TRUE(IsWindowVisible(window));
    saveScreenshotIfAsked(window, c.dpi);

    host.close();
    EXPECT_EQ(host.waitForExit(), 0u);

    const auto record = host.record();
    EXPECT_EQ(linesStartingWith(record, "dpi"),
              std::vector<std::string>{"dpi\t" + std::to_string(c.dpi)});
    EXPECT_EQ(linesStartingWith(record, "frame\t1"),
              std::vector<std::string>{"frame\t1\tvisible=0"});
    EXPECT_EQ(linesStartingWith(record, "after-frame-callback"),
              std::vector<std::string>{"after-frame-callback\tvisible=1"});
    // The view is made for the client area and fills it.
    const auto created = linesStartingWith(record, "create");
    const auto viewSize = linesStartingWith(record, "view-size");
    ASSERT_EQ(created.size(), 1u);
    ASSERT_EQ(viewSize.size(), 1u);
    // Compares everything after the first tab: the width and height the view was created with
    // against the client size recorded on the first frame.
    EXPECT_EQ(created[0].substr(created[0].find('\t')), viewSize[0].substr(viewSize[0].find('\t')));
    // Recorded by the engine on its first frame as left, top, width, height and title, so it must
    // match the geometry read back above.
    EXPECT_EQ(linesStartingWith(record, "window"),
              std::vector<std::string>{"window\t" + std::to_string(c.expected.left) + "\t" +
                                       std::to_string(c.expected.top) + "\t" +
                                       std::to_string(c.expected.right) + "\t" +
                                       std::to_string(c.expected.bottom) + "\tzelvanor"});
}

INSTANTIATE_TEST_SUITE_P(Dpi, HostWindowAtDpi,
                         ::testing::Values(DpiCase{96, {10, 10, 1280, 720}},
                                           DpiCase{120, {12, 12, 1600, 900}},
                                           DpiCase{144, {15, 15, 1920, 1080}}),
                         [](const auto &info) { return "dpi" + std::to_string(info.param.dpi); });
