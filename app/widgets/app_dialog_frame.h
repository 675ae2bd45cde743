#pragma once

#include "app/widgets/modal_layer.h"

#include <QIcon>

class QHBoxLayout;
class QScrollArea;

namespace zelvanor {

// The card every dialog is drawn in: a modal layer over the whole window (a click outside the
// card, Escape or closeDialog closes it), the card at most `width` x 640, right to left, with a
// violet icon tile and the title above `child`. The frame deletes itself once closed.
//
//   auto *body = new QWidget;
//   auto *form = new QVBoxLayout(body);
//   form->setContentsMargins(0, 0, 0, 0);
//   form->setSpacing(0);
//   auto *name = new AppDialogField(QStringLiteral("الاسم"), requiredFieldValidator);
//   form->addWidget(name);
//   auto *actions = new AppDialogActions(QStringLiteral("حفظ"), [=] {
//       if (!validateFields({name}))
//           return;
//       actions->setBusy(true);
//       ... on success: closeDialog(actions); showAppToast(screen, ...);
//   });
//   form->addWidget(actions);
//   (new AppDialogFrame(screen, icon, QStringLiteral("زبون جديد"), body))->open();
//
// It lies inside the window that holds `context` (as the toasts do), so a toast shown from a
// dialog outlives it. `finished` / `rejected` tell when it closes.
class AppDialogFrame : public ModalLayer
{
    Q_OBJECT
public:
    AppDialogFrame(QWidget *context, const QIcon &icon, const QString &title, QWidget *child,
                   int width = 420);
    ~AppDialogFrame() override;

    QWidget *child() const { return m_child; }
    QString title() const { return m_title; }
    // Puts `action` (a close icon, say) at the end of the title row.
    void addTitleAction(QWidget *action);

    static constexpr int kMaxHeight = 640;
    static constexpr int kPadding = 26;

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void relayout() override;

private:
    QWidget *buildHeader(const QIcon &icon, const QString &title);

    QString m_title;
    QWidget *m_child;
    int m_maxWidth;
    QScrollArea *m_scroll;
    QHBoxLayout *m_titleRow = nullptr;
};

// Closes the dialog that `context` lies in; from a screen's widget, the dialog open on top of
// that screen's window. Passes no result (the dialog is rejected).
void closeDialog(QWidget *context);

// The topmost open dialog frame of the window holding `context`, or nullptr.
AppDialogFrame *topDialogOf(QWidget *context);

} // namespace zelvanor
