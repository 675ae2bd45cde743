#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace zelvanor {

// A person's square tile with the first letter of his name (see nameInitial): teal unless
// given other colours.
class LetterTile : public QWidget
{
    Q_OBJECT
public:
    LetterTile(QString letter, int side, qreal radius, qreal letterSize, QWidget *parent = nullptr);

    const QString &letter() const { return m_letter; }
    void setColours(const QColor &fill, const QColor &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_letter;
    qreal m_radius;
    qreal m_letterSize;
    std::optional<QColor> m_fill;
    std::optional<QColor> m_text;
};

} // namespace zelvanor
