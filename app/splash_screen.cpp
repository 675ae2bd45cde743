/*
 * Builds the splash page: a grid layout holding one CircularProgress, centred, on a widget named
 * "splash".
 */
#include "app/splash_screen.h"

#include "app/widgets/circular_progress.h"

#include <QGridLayout>

namespace zelvanor {

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splash"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(new CircularProgress(this), 0, 0, Qt::AlignCenter);
}

} // namespace zelvanor
