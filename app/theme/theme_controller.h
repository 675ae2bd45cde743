#pragma once

#include "app/theme/app_palette.h"

#include <QObject>

namespace zelvanor {

// Holds the palette and tells its listeners when it changes.
class ThemeController : public QObject
{
    Q_OBJECT
public:
    explicit ThemeController(AppPalette value, QObject *parent = nullptr)
        : QObject(parent), m_value(std::move(value))
    {
    }

    const AppPalette &value() const { return m_value; }
    void setValue(const AppPalette &value)
    {
        if (value == m_value)
            return;
        m_value = value;
        emit changed();
    }

    // The application's one controller, created on first use with the dark palette.
    static ThemeController &instance();

signals:
    void changed();

private:
    AppPalette m_value;
};

} // namespace zelvanor
