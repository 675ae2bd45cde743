#include "app/auth_gate.h"

#include "app/splash_screen.h"

#include <QStackedLayout>

namespace zelvanor {

AuthGate::AuthGate(QWidget *parent) : QWidget(parent)
{
    // Until the session routing lands, the gate stays on the splash.
    auto *layout = new QStackedLayout(this);
    layout->addWidget(new SplashScreen(this));
}

} // namespace zelvanor
