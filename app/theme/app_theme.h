#pragma once

#include "app/theme/app_palette.h"

#include <QWidget>

class QApplication;

namespace zelvanor {

class ThemeController;

// Carries the theme controller down the widget tree; screens look the palette up through it.
class AppTheme : public QWidget
{
    Q_OBJECT
public:
    AppTheme(ThemeController &controller, QWidget *child, QWidget *parent = nullptr);

    ThemeController &controller() const { return m_controller; }

    // The palette for a widget (the dark palette wherever it sits).
    static const AppPalette &of(const QWidget *context);
    // The controller above a widget; throws std::logic_error when there is none.
    static ThemeController &controllerOf(const QWidget *context);

    // The Qt palette, the Fusion style and the UI font derived from the theme.
    static void applyTo(QApplication &application, const AppPalette &palette);
    static QPalette qtPalette(const AppPalette &palette);

private:
    ThemeController &m_controller;
};

} // namespace zelvanor
