#pragma once

#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QString>

class QLabel;

namespace zelvanor {

class CircularProgress;

// A button whose icon and label sit together, centred; while busy it is disabled and shows a
// small spinner and its busy label instead ("جاري الحفظ..."). The caller styles the button's
// surface with a style sheet; icon, spinner and label take `foreground`.
//
//   auto *run = new ProgressButton(lineIcon(LineIcon::backup, Qt::white, 16),
//                                  QStringLiteral("نسخ احتياطي الآن"),
//                                  QStringLiteral("جاري الحفظ..."), Qt::white);
//   run->setBusy(true);
class ProgressButton : public QPushButton
{
    Q_OBJECT
public:
    struct Sizes
    {
        int icon = 16;
        int spinner = 15;
        int height = 44;
        qreal font = 14;
    };

    ProgressButton(const QIcon &icon, const QString &label, const QString &busyLabel,
                   const QColor &foreground, Sizes sizes, QWidget *parent = nullptr);
    ProgressButton(const QIcon &icon, const QString &label, const QString &busyLabel,
                   const QColor &foreground, QWidget *parent = nullptr)
        : ProgressButton(icon, label, busyLabel, foreground, Sizes{}, parent)
    {
    }

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    // The label shown now (the busy one while busy).
    QString shownLabel() const;
    bool spinnerShown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QString m_label;
    QString m_busyLabel;
    bool m_busy = false;
    int m_height;
    QLabel *m_icon;
    CircularProgress *m_spinner;
    QLabel *m_text;
};

} // namespace zelvanor
