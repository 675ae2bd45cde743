#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace zelvanor::reports {

// One card of the reports page: the surface with its hairline border, 20 px of padding, a
// vertical column of parts and an optional title line; rises in after `delayMs`.
class ReportCard : public QWidget
{
    Q_OBJECT
public:
    explicit ReportCard(int delayMs, QWidget *parent = nullptr);

    QVBoxLayout *column() const { return m_column; }
    // A bold title; the returned row holds it, for parts beside it.
    QWidget *addTitle(const QString &title, QLabel **label = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_column;
};

// A plain label in a palette colour, at a size in pixels.
QLabel *reportLabel(const QString &text, const QColor &color, qreal pixels, bool bold = false,
                    QWidget *parent = nullptr);

} // namespace zelvanor::reports
