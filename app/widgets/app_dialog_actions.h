#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace zelvanor {

class CircularProgress;

// The two buttons at the end of a dialog form: the violet primary button (on the right) and
// the outlined "إلغاء". setBusy(true) while the dialog's write runs: both buttons are disabled
// and the primary one shows a small white spinner in place of its label.
//
//   auto *actions = new AppDialogActions(QStringLiteral("حفظ"), [=] { save(); });
//   // onCancel left empty: closeDialog(actions).
//   actions->setBusy(true); ... actions->setBusy(false);
class AppDialogActions : public QWidget
{
    Q_OBJECT
public:
    AppDialogActions(const QString &primaryLabel, std::function<void()> onPrimary,
                     std::function<void()> onCancel = {}, QWidget *parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QPushButton *primaryButton() const { return m_primary; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void restyle();
    void placeSpinner();

    QString m_primaryLabel;
    std::function<void()> m_onPrimary;
    std::function<void()> m_onCancel;
    bool m_busy = false;
    QPushButton *m_primary;
    QPushButton *m_cancel;
    CircularProgress *m_spinner;
};

} // namespace zelvanor
