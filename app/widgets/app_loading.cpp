/*
 * Centres one CircularProgress in a margin-free grid, so the spinner sits in the middle of
 * whatever space the widget gets.
 */
#include "app/widgets/app_loading.h"

#include "app/widgets/circular_progress.h"

#include <QGridLayout>

namespace zelvanor {

AppLoading::AppLoading(QWidget *parent) : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new CircularProgress(this, 36, 2.4), 0, 0, Qt::AlignCenter);
}

} // namespace zelvanor
