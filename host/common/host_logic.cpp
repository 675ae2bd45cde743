/*
 * Host helpers that make no platform calls: a strict UTF-8 check for command-line arguments,
 * scaling of window geometry given in 96-dpi units, and turning the apps-use-light-theme setting
 * into a dark title bar choice.
 */
#include "host/common/host_logic.h"

#include <cmath>

namespace zelvanor::host {

namespace {

// The length of the well-formed UTF-8 sequence at `i`, or 0 (overlong forms, surrogates and
// values past U+10FFFF are not well formed).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The default bounds hold for any continuation byte; the cases below narrow the second byte
    // only. ED A0 80 fails because A0 is above 9F.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is rejected.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

std::string utf8ArgumentToText(std::string_view argument)
{
    for (std::size_t i = 0; i < argument.size();) {
        const std::size_t length = utf8SequenceLength(argument, i);
        // One malformed sequence rejects the whole argument as an empty string, not just the bad
        // part.
        if (length == 0)
            return {};
        i += length;
    }
    return std::string(argument);
}

double scaleForDpi(double dpi)
{
    return dpi / 96.0;
}

WindowGeometry scaleWindowGeometry(WindowPoint origin, WindowSize size, double dpi)
{
    const double scale = scaleForDpi(dpi);
    // Truncates toward zero: at 144 dpi the scale is 1.5, so a width of 801 becomes 1,201.
    auto cut = [scale](int value) { return int(std::trunc(value * scale)); };
    return {{cut(origin.x), cut(origin.y)}, {cut(size.width), cut(size.height)}};
}

std::optional<bool> darkTitleBarForThemeValue(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    // A stored 0 means dark and any other value means light; an absent value gives no choice at
    // all.
    return *appsUseLightTheme == 0;
}

} // namespace zelvanor::host
