#pragma once

#include <QIcon>
#include <QWidget>

namespace zelvanor {

class CountUpAnimation;

// A figure card: the label and a 34 x 34 icon tile on top, the number below counting up to
// `value` (grouped with "," and followed by `suffix`). Teal or violet accent; grows a little
// under the pointer and rises in after `delayMs`. No tap action.
//
//   auto *card = new StatCard(QStringLiteral("المبلغ المستلم بالفترة"), received,
//                             currencySuffix(), true, moneyIcon, 0);
//   card->setValue(newReceived); // later figures show at once
class StatCard : public QWidget
{
    Q_OBJECT
public:
    StatCard(const QString &label, double value, const QString &suffix, bool teal,
             const QIcon &icon, int delayMs = 0, QWidget *parent = nullptr);

    void setValue(double value);
    // The number as shown now.
    QString numberText() const;
    bool countFinished() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kMinWidth = 210;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;
    QFont numberFont() const;

    QString m_label;
    QString m_suffix;
    bool m_teal;
    QIcon m_icon;
    CountUpAnimation *m_count;
};

} // namespace zelvanor
