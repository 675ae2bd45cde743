#pragma once

#include <QWidget>

namespace zelvanor {

// The short note of a success: a rounded card with a teal tick and the message.
//
//   showAppToast(this, QStringLiteral("تم الحفظ"));
//
// The toast lies over the window that holds `context`, 26 px above its bottom edge, centred,
// and goes away 2200 ms after the call. Toasts are not queued: a second one lies on top of the
// first and each keeps its own 2200 ms. Returns the toast (owned by the window).
class AppToast;
AppToast *showAppToast(QWidget *context, const QString &message);

inline constexpr int kToastLifetimeMs = 2200;
inline constexpr int kToastBottomGap = 26;

class AppToast : public QWidget
{
    Q_OBJECT
public:
    explicit AppToast(const QString &message, QWidget *parent = nullptr);

    QString message() const { return m_message; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont messageFont() const;

    QString m_message;
};

} // namespace zelvanor
