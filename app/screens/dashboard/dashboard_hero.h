#pragma once

#include <QWidget>

namespace zelvanor {

// The dashboard's head: the product name in large type filled with the violet-to-teal
// gradient, and the line about what it does centred under it. Rises in at once over 650 ms.
class DashboardHero : public QWidget
{
    Q_OBJECT
public:
    explicit DashboardHero(QWidget *parent = nullptr);

    static QString name() { return QStringLiteral("زلفانور"); }
    static QString tagline()
    {
        return QStringLiteral("نظام ذكي لإدارة مبيعاتك ومخزونك وديونك — كلشي بمكان وحد");
    }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace zelvanor
