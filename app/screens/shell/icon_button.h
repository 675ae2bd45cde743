#pragma once

#include <QAbstractButton>

namespace zelvanor {

// A square button that shows one of the shell's line icons, with an optional count badge.
class IconButton : public QAbstractButton
{
    Q_OBJECT
public:
    IconButton(const QString &iconName, int side, QWidget *parent = nullptr);

    void setIconName(const QString &name);
    const QString &iconName() const { return m_iconName; }
    void setBadgeCount(int count);
    int badgeCount() const { return m_badgeCount; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_iconName;
    int m_side;
    int m_badgeCount = 0;
    bool m_hovered = false;
};

} // namespace zelvanor
