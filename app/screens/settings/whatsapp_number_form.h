#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>

namespace zelvanor {

// The WhatsApp number dialog's rules: the number is required (spaces count), is saved exactly
// as typed, and while the save runs the dialog is busy. A failed save leaves the dialog open
// with a reason and its actions usable again.
class WhatsappNumberForm : public QObject
{
    Q_OBJECT
public:
    using Save = std::function<QCoro::Task<void>(QString number)>;
    enum class Result {
        invalid, // fieldError() says why
        ignored, // a save is already running
        saved,   // the dialog closes
        failed,  // failure() says what happened
    };

    explicit WhatsappNumberForm(Save save, QObject *parent = nullptr);

    bool busy() const { return m_busy; }
    const QString &fieldError() const { return m_fieldError; }
    const QString &failure() const { return m_failure; }

    QCoro::Task<Result> submit(QString number);

    static inline const QString kSaveFailed =
        QStringLiteral("تعذر حفظ الرقم — تأكد من الإنترنت وحاول مرة ثانية");

signals:
    void changed();

private:
    Save m_save;
    bool m_busy = false;
    QString m_fieldError;
    QString m_failure;
};

} // namespace zelvanor
