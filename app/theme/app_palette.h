#pragma once

#include <QColor>

namespace zelvanor {

// The one dark theme's colours.
struct AppPalette
{
    QColor background;   // page background
    QColor surface;      // cards and panels
    QColor surfaceHigh;  // raised surfaces and input fields
    QColor border;       // thin borders
    QColor accent;       // violet: primary buttons, selection
    QColor accentSoft;   // violet tint behind icons and badges
    QColor accent2;      // indigo, the second colour of the violet gradients
    QColor success;      // teal: success, rises, positive amounts
    QColor successSoft;  // teal tint behind icons
    QColor textPrimary;  // main text
    QColor textSecondary;
    QColor danger;       // rose: danger, falls, debts, low stock
    QColor dangerSoft;
    QColor onAccent;     // text on accent buttons
    bool isDark = true;
    QColor glowViolet;
    QColor glowTeal;

    static AppPalette dark();
    bool operator==(const AppPalette &) const = default;
};

inline AppPalette AppPalette::dark()
{
    auto argb = [](quint32 value) { return QColor::fromRgba(value); };
    return AppPalette{
        argb(0xFF0A0A14), argb(0xFF131320), argb(0xFF1C1C2E), argb(0x14FFFFFF),
        argb(0xFF8B5CF6), argb(0x298B5CF6), argb(0xFF6366F1), argb(0xFF2DD4BF),
        argb(0x292DD4BF), argb(0xFFF2F1FA), argb(0xFF9295AE), argb(0xFFFB7185),
        argb(0x29FB7185), argb(0xFFFFFFFF), true,             argb(0x2E8B5CF6),
        argb(0x2E2DD4BF),
    };
}

} // namespace zelvanor
