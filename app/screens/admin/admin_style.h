#pragma once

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

// A label in the UI font at a size in logical pixels, weight and colour.
QLabel *makeLabel(const QString &text, qreal pixelSize, QFont::Weight weight, const QColor &colour,
                  QWidget *parent = nullptr);
// A value written left to right (phones, user names, codes) inside right-to-left rows.
void writeLeftToRight(QLabel *label);

// A flat square button with an icon and its tooltip.
QToolButton *makeIconButton(const QIcon &icon, const QString &toolTip, int side = 34,
                            QWidget *parent = nullptr);

// A close icon at the end of the dialog's title row.
QToolButton *addCloseIcon(AppDialogFrame *frame);

// A rounded panel with a fill and a one-pixel border.
class PanelFrame : public QWidget
{
public:
    PanelFrame(QColor fill, QColor border, qreal radius = 14, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    qreal m_radius;
};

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
