#pragma once

#include "app/widgets/panel_frame.h"
#include "app/widgets/text_label.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace zelvanor {

class AppDialogFrame;
class CircularProgress;
struct AppPalette;

// A flat square button with an icon and its tooltip.
QToolButton *makeIconButton(const QIcon &icon, const QString &toolTip, int side = 34,
                            QWidget *parent = nullptr);

// A close icon at the end of the dialog's title row.
QToolButton *addCloseIcon(AppDialogFrame *frame);

// A button that shows a small white spinner in place of its label while busy.
class BusyButton : public QPushButton
{
public:
    enum class Look { primary, danger, outlined, dangerOutlined };

    BusyButton(const QString &label, Look look, int spinnerSide = 16, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeSpinner();

    QString m_label;
    bool m_busy = false;
    CircularProgress *m_spinner;
};

} // namespace zelvanor
