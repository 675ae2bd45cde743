/*
 * Installs the application-wide look and resolves each widget's palette. AppTheme is a margin-free
 * wrapper that holds a ThemeController reference and hosts one child. of() and controllerOf() walk
 * up the parent chain to the nearest such wrapper; of() falls back to the shared singleton
 * controller, while controllerOf() throws. applyTo() runs once on the QApplication and sets the
 * style, then a QPalette mapped from the AppPalette, then the UI font.
 */
#include "app/theme/app_theme.h"

#include "app/theme/app_style.h"
#include "app/theme/theme_controller.h"

#include <QApplication>
#include <QFontDatabase>
#include <QVBoxLayout>

#include <stdexcept>

namespace zelvanor {

ThemeController &ThemeController::instance()
{
    // Created on the first call and not deleted here, so the reference handed out stays valid for
    // the rest of the run, and later calls return the same object.
    static ThemeController *controller = new ThemeController(AppPalette::dark());
    return *controller;
}

AppTheme::AppTheme(ThemeController &controller, QWidget *child, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    // The layout is parented to this wrapper, and the zero margins let the child fill it exactly,
    // so wrapping a screen does not shift it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

namespace {

// Starts at the context widget itself, so a wrapper passed directly is found; a null context
// returns nullptr at once.
const AppTheme *themeAbove(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *theme = qobject_cast<const AppTheme *>(w))
            return theme;
    }
    return nullptr;
}

void loadUiFont(QApplication &application)
{
    // Files that fail to load are skipped, so any subset of these may contribute families.
    static const char *const kFiles[] = {
        "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
        "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
    };
    QStringList families;
    for (const char *file : kFiles) {
        // A negative id means the file could not be added, for example because it is absent.
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id < 0)
            continue;
        // One file can register several families; a family seen from an earlier file is kept once,
        // so the list stays in file order.
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families.append(family);
        }
    }
    // Without the font packages the system's default stays, which still shapes Arabic.
    if (families.isEmpty())
        return;
    QFont font = application.font();
    // The previous family goes last, as the fallback for characters none of the loaded families
    // cover.
    families.append(font.family());
    font.setFamilies(families);
    // 10 pt replaces whatever size the platform default had.
    font.setPointSizeF(10);
    application.setFont(font);
}

} // namespace

const AppPalette &AppTheme::of(const QWidget *context)
{
    // The palette comes from the nearest wrapper's controller, so a subtree under its own AppTheme
    // can read a different palette than the singleton.
    if (const AppTheme *theme = themeAbove(context))
        return theme->m_controller.value();
    return ThemeController::instance().value();
}

ThemeController &AppTheme::controllerOf(const QWidget *context)
{
    if (const AppTheme *theme = themeAbove(context))
        return theme->m_controller;
    // Unlike of(), there is no fallback to the singleton: a widget that needs the controller must
    // sit under a wrapper.
    throw std::logic_error("no AppTheme above this widget");
}

QPalette AppTheme::qtPalette(const AppPalette &p)
{
    QPalette palette;
    // setColor without a group sets the role in every group; the three Disabled lines at the end
    // then override only the text roles for disabled widgets.
    palette.setColor(QPalette::Window, p.background);
    palette.setColor(QPalette::WindowText, p.textPrimary);
    palette.setColor(QPalette::Base, p.surfaceHigh);
    palette.setColor(QPalette::AlternateBase, p.surface);
    palette.setColor(QPalette::Text, p.textPrimary);
    palette.setColor(QPalette::PlaceholderText, p.textSecondary);
    palette.setColor(QPalette::Button, p.surface);
    palette.setColor(QPalette::ButtonText, p.textPrimary);
    palette.setColor(QPalette::BrightText, p.onAccent);
    palette.setColor(QPalette::Highlight, p.accent);
    palette.setColor(QPalette::HighlightedText, p.onAccent);
    palette.setColor(QPalette::ToolTipBase, p.surfaceHigh);
    palette.setColor(QPalette::ToolTipText, p.textPrimary);
    palette.setColor(QPalette::Link, p.accent);
    palette.setColor(QPalette::Light, p.surfaceHigh);
    palette.setColor(QPalette::Midlight, p.surfaceHigh);
    palette.setColor(QPalette::Mid, p.surface);
    palette.setColor(QPalette::Dark, p.background);
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Text, p.textSecondary);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, p.textSecondary);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, p.textSecondary);
    return palette;
}

void AppTheme::applyTo(QApplication &application, const AppPalette &palette)
{
    // The style goes first because switching the application style resets the palette; setting the
    // palette afterwards keeps this one. QApplication takes ownership of the style object.
    application.setStyle(new AppStyle);
    application.setPalette(qtPalette(palette));
    loadUiFont(application);
}

} // namespace zelvanor
