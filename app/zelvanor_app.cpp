/*
 * Builds the application's root widget and sets up the process-wide UI. The constructor fills the
 * window edge to edge with one AppTheme that wraps a new AuthGate, with no layout margins.
 * initializeUi sets the default locale to Arabic and the layout direction to right to left. It
 * installs Qt's Arabic translations when they are found and applies the theme's current value.
 * compiledOptions gathers the deployment constants into backend options.
 */
#include "app/zelvanor_app.h"

#include "app/auth_gate.h"
#include "app/theme/app_theme.h"
#include "app/theme/theme_controller.h"
#include "plugins/backend_core/backend_options.h"

#include "zelvanor/deployment_config.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QVBoxLayout>

namespace zelvanor {

ZelvanorApp::ZelvanorApp(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("زلفانور"));
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppTheme(ThemeController::instance(), new AuthGate));
}

void ZelvanorApp::initializeUi(QApplication &application)
{
    QLocale::setDefault(QLocale(QLocale::Arabic));
    application.setLayoutDirection(Qt::RightToLeft);
    // Qt's own Arabic texts for its built-in dialogs and controls, where installed.
    auto *translator = new QTranslator(&application);
    // The translator is parented to the application, so it lives as long as the application even
    // when loading fails and it is never installed.
    if (translator->load(QLocale(QLocale::Arabic), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(translator);
    // Reads the theme controller's value once, at startup.
    AppTheme::applyTo(application, ThemeController::instance().value());
}

backend::BackendOptions ZelvanorApp::compiledOptions()
{
    using namespace deployment;
    // The fields are filled by position, so this order must follow BackendOptions' declaration
    // order. qEnvironmentVariable gives an empty string when ZELVANOR_DATA_DIR is unset.
    backend::BackendOptions options{
        QString::fromUtf8(kApiKey),        QString::fromUtf8(kAppId),
        QString::fromUtf8(kMessagingSenderId), QString::fromUtf8(kProjectId),
        QString::fromUtf8(kAuthDomain),    QString::fromUtf8(kStorageBucket),
        QString::fromUtf8(kMeasurementId), qEnvironmentVariable("ZELVANOR_DATA_DIR"),
    };
    return options;
}

} // namespace zelvanor
