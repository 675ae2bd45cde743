#pragma once

#include <QWidget>

namespace zelvanor {

// The violet spinner, centred in the space it is given: shown while a live list has no value.
//
//   stack->addWidget(new AppLoading);  // or layout->addWidget(new AppLoading, 1);
class AppLoading : public QWidget
{
    Q_OBJECT
public:
    explicit AppLoading(QWidget *parent = nullptr);
};

} // namespace zelvanor
