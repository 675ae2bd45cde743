#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The hosts' platform-free rules, shared by the Linux and the Win32 host. Plain C++: the Win32
// host is built with a toolchain that has no Qt.
namespace zelvanor::host {

// One argument's bytes as UTF-8 text; bytes that are not valid UTF-8 give the empty text.
std::string utf8ArgumentToText(std::string_view argument);

// The arguments after the program path, in order, each through `convert` (any argument type: the
// Linux host passes bytes, the Win32 host wide texts).
template<typename Argument, typename Convert>
std::vector<std::string> forwardedArguments(int count, const Argument *const *arguments,
                                            Convert convert)
{
    std::vector<std::string> forwarded;
    for (int i = 1; i < count; ++i)
        forwarded.push_back(convert(arguments[i]));
    return forwarded;
}

struct WindowPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const WindowPoint &) const = default;
};

struct WindowSize
{
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize &) const = default;
};

struct WindowGeometry
{
    WindowPoint origin;
    WindowSize size;
    bool operator==(const WindowGeometry &) const = default;
};

// The factor a monitor's DPI gives: 96 DPI is 1.0.
double scaleForDpi(double dpi);

// Origin and size times dpi / 96, each with the fraction cut off.
WindowGeometry scaleWindowGeometry(WindowPoint origin, WindowSize size, double dpi);

// The user's "AppsUseLightTheme" value as the title bar's dark flag: 0 is dark, any other value
// light; no value (missing or unreadable) leaves the title bar as the system draws it.
std::optional<bool> darkTitleBarForThemeValue(std::optional<std::uint32_t> appsUseLightTheme);

// The plug-ins' fixed names in registration order: the backend core builds on the first two.
inline constexpr std::array<std::string_view, 4> kBuiltInPluginOrder = {
    "document_db", "identity", "backend_core", "url_opener"};

inline constexpr int kWindowX = 10;
inline constexpr int kWindowY = 10;
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 720;
inline constexpr const char *kWindowTitle = "zelvanor";

} // namespace zelvanor::host
