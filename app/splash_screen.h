#pragma once

#include <QWidget>

namespace zelvanor {

// A page with a centred circular progress indicator.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);
};

} // namespace zelvanor
