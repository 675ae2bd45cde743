#pragma once

#include <QWidget>

namespace zelvanor {

// A person's square teal tile with the first letter of his name (see nameInitial).
class LetterTile : public QWidget
{
    Q_OBJECT
public:
    LetterTile(QString letter, int side, qreal radius, qreal letterSize, QWidget *parent = nullptr);

    const QString &letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_letter;
    qreal m_radius;
    qreal m_letterSize;
};

} // namespace zelvanor
