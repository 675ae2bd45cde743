/*
 * Checks the dark palette's values, the lookup of a widget's palette and controller through its
 * parent widgets, and the QPalette built from a palette. The lookup test sets an AppTheme on a
 * label with a ThemeController. It also shows what happens for a widget with no theme above it.
 */
#include "app/theme/app_palette.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_controller.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace zelvanor;

TEST(AppPalette, HoldsTheSeventeenValuesOfTheDarkTheme)
{
    const AppPalette p = AppPalette::dark();
    // Values are written as 0xAARRGGBB, the format QColor::rgba returns. The soft and glow colours
    // have an alpha below FF. The 16 colours plus isDark make the seventeen values.
    const QList<QPair<QColor, quint32>> colours = {
        {p.background, 0xFF0A0A14},   {p.surface, 0xFF131320},     {p.surfaceHigh, 0xFF1C1C2E},
        {p.border, 0x14FFFFFF},       {p.accent, 0xFF8B5CF6},      {p.accentSoft, 0x298B5CF6},
        {p.accent2, 0xFF6366F1},      {p.success, 0xFF2DD4BF},     {p.successSoft, 0x292DD4BF},
        {p.textPrimary, 0xFFF2F1FA},  {p.textSecondary, 0xFF9295AE}, {p.danger, 0xFFFB7185},
        {p.dangerSoft, 0x29FB7185},   {p.onAccent, 0xFFFFFFFF},    {p.glowViolet, 0x2E8B5CF6},
        {p.glowTeal, 0x2E2DD4BF},
    };
    for (qsizetype i = 0; i < colours.size(); ++i)
        EXPECT_EQ(colours[i].first.rgba(), colours[i].second) << "colour " << i + 1;
    EXPECT_TRUE(p.isDark);
}

TEST(AppTheme, LooksThePaletteUpThroughTheTree)
{
    ThemeController controller(AppPalette::dark());
    auto *label = new QLabel;
    AppTheme theme(controller, label);
    EXPECT_EQ(&AppTheme::controllerOf(label), &controller);
    EXPECT_EQ(AppTheme::of(label).background.rgba(), 0xFF0A0A14u);

    QLabel orphan;
    // With no AppTheme above the widget, asking for the controller throws. Asking for the palette
    // gives the dark palette instead.
    EXPECT_THROW(AppTheme::controllerOf(&orphan), std::logic_error);
    EXPECT_EQ(AppTheme::of(&orphan), AppPalette::dark());
}

TEST(AppTheme, DerivesTheQtPalette)
{
    const QPalette palette = AppTheme::qtPalette(AppPalette::dark());
    // Window, Highlight and WindowText come from background, accent and textPrimary.
    EXPECT_EQ(palette.color(QPalette::Window).rgba(), 0xFF0A0A14u);
    EXPECT_EQ(palette.color(QPalette::Highlight).rgba(), 0xFF8B5CF6u);
    EXPECT_EQ(palette.color(QPalette::WindowText).rgba(), 0xFFF2F1FAu);
}
