/*
 * Shows one shop's chat thread in a fixed-size card centred on a modal layer over the given
 * widget. A header bar above the thread carries the shop's name and a close button.
 */
#include "app/screens/admin/admin_chat_dialog.h"

#include "app/screens/admin/admin_icons.h"
#include "app/screens/admin/admin_style.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_dialog_frame.h"
#include "app/widgets/chat_thread_view.h"
#include "app/widgets/hairline_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvanor {

AdminChatDialog::AdminChatDialog(QWidget *context, const Store &store, const QString &adminName)
    : ModalLayer(context), m_store(store), m_thread(new ChatThreadView(store.id, true, adminName))
{
    const AppPalette &p = AppTheme::of(context);
    auto *column = new QVBoxLayout(card());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new HairlineBar(HairlineBar::Edge::bottom);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(18, 14, 18, 14);
    QLabel *name = makeLabel(store.storeName, 15, QFont::Black, p.textPrimary);
    // Stretch 1 gives the name the row's free width and pushes the close button to the end.
    row->addWidget(name, 1);
    QToolButton *close = makeIconButton(adminIcon(AdminIcon::close, p.textSecondary, 18),
                                        QStringLiteral("إغلاق"), 32);
    connect(close, &QToolButton::clicked, this, [this] { closeDialog(this); });
    row->addWidget(close);
    column->addWidget(bar);
    column->addWidget(m_thread, 1);
    keepReturnOffButtons();
}

AdminChatDialog *AdminChatDialog::open(QWidget *context, const Store &store,
                                       const QString &adminName)
{
    auto *dialog = new AdminChatDialog(context, store, adminName);
    // Qualified because the static open() declared in this class hides the inherited
    // QDialog::open(); this form calls the base one.
    dialog->QDialog::open();
    return dialog;
}

void AdminChatDialog::setVisible(bool visible)
{
    ModalLayer::setVisible(visible);
    // Each time the layer becomes visible, focus goes to the thread's input field.
    if (visible)
        m_thread->field()->setFocus(Qt::PopupFocusReason);
}

void AdminChatDialog::relayout()
{
    // Integer division centres the card: with a layer 1000 wide and a card 600 wide, the card's
    // left edge is at 200. A layer smaller than the card gives a negative offset.
    card()->setGeometry((width() - kWidth) / 2, (height() - kHeight) / 2, kWidth, kHeight);
}

} // namespace zelvanor
