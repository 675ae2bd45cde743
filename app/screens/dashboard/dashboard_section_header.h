#pragma once

#include <QIcon>
#include <QWidget>

namespace zelvanor {

// A section's heading on the dashboard: a small violet icon, the title in bold and a thin rule
// filling the rest of the line.
class DashboardSectionHeader : public QWidget
{
    Q_OBJECT
public:
    DashboardSectionHeader(const QIcon &icon, const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    QString m_title;
};

} // namespace zelvanor
