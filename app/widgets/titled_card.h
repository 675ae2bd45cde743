#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace zelvanor {

// The surface card that charts and lists sit on: rounded, hairline border, 20 px of
// padding, a title line (an optional violet icon, the title in bold, an optional note at the
// end) above the content added to body().
class TitledCard : public QWidget
{
    Q_OBJECT
public:
    TitledCard(const QIcon &icon, const QString &title, const QString &note = {},
               QWidget *parent = nullptr);

    QVBoxLayout *body() const { return m_body; }
    QString title() const;

    static constexpr int kPadding = 20;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_title;
    QVBoxLayout *m_body;
};

} // namespace zelvanor
