#include "app/screens/admin/admin_messages_screen.h"

#include "app/screens/admin/admin_chat_dialog.h"
#include "app/screens/admin/admin_icons.h"
#include "app/screens/admin/admin_style.h"
#include "app/screens/admin/store_thread_row_delegate.h"
#include "app/screens/admin/store_threads_model.h"
#include "app/services/chat_service.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/hairline_bar.h"
#include "app/widgets/padded_list_view.h"
#include "app/widgets/thin_scroll_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvanor {

AdminMessagesScreen::AdminMessagesScreen(AuthService auth, QString adminName,
                                         std::function<void()> onBack, QWidget *parent)
    : QWidget(parent), m_auth(std::move(auth)), m_adminName(std::move(adminName)),
      m_onBack(std::move(onBack)), m_model(new StoreThreadsModel(this))
{
    setObjectName(QStringLiteral("adminMessages"));
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    const AppPalette &p = AppTheme::of(this);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, p.background);
    setPalette(colours);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    m_pages = new QStackedLayout;
    m_loading = new AppLoading;
    m_empty = makeLabel(QStringLiteral("ماكو محلات بعد"), 13.5, QFont::Normal, p.textSecondary);
    m_empty->setAlignment(Qt::AlignCenter);
    m_list =
        new PaddedListView(StoreThreadRowDelegate::kListPadding,
                           StoreThreadRowDelegate::kListPadding - StoreThreadRowDelegate::kRowGap);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    makeThinScrollBar(m_list, 8, 6);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setUniformItemSizes(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->viewport()->setCursor(Qt::PointingHandCursor);
    m_list->setItemDelegate(new StoreThreadRowDelegate(m_list));
    m_list->setModel(m_model);
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { openThread(index.row()); });
    m_pages->addWidget(m_loading);
    m_pages->addWidget(m_empty);
    m_pages->addWidget(m_list);
    column->addLayout(m_pages, 1);

    QPointer<AdminMessagesScreen> self(this);
    m_stores = m_auth.watchAllStores([self](const QList<Store> &stores) {
        if (self)
            self->storesArrived(stores);
    });
}

// The live counts go before the model they write into.
AdminMessagesScreen::~AdminMessagesScreen()
{
    m_counts.clear();
    m_stores = {};
}

QWidget *AdminMessagesScreen::shownPage() const
{
    return m_pages->currentWidget();
}

QWidget *AdminMessagesScreen::buildHeader()
{
    const AppPalette &p = AppTheme::of(this);
    auto *header = new HairlineBar(HairlineBar::Edge::bottom);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(8);
    m_back =
        makeIconButton(adminIcon(AdminIcon::back, p.textSecondary, 22), QStringLiteral("رجوع"), 36);
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_onBack)
            m_onBack();
    });
    row->addWidget(m_back);
    row->addWidget(makeLabel(QStringLiteral("الرسائل"), 18, QFont::Black, p.textPrimary));
    row->addStretch();
    return header;
}

void AdminMessagesScreen::storesArrived(QList<Store> stores)
{
    std::unordered_map<QString, Subscription> kept;
    QPointer<AdminMessagesScreen> self(this);
    for (const Store &store : stores) {
        if (kept.contains(store.id))
            continue;
        Subscription count;
        if (const auto known = m_counts.find(store.id); known != m_counts.end())
            count = std::move(known->second);
        if (!count.isActive()) {
            const QString id = store.id;
            count = ChatService(id).watchUnreadCount(
                true,
                [self, id](int unread) {
                    if (self)
                        self->m_model->setUnreadCount(id, unread);
                },
                [self, id](const std::exception &) {
                    if (self)
                        self->m_model->unreadCountFailed(id);
                });
        }
        kept.emplace(store.id, std::move(count));
    }
    m_counts = std::move(kept); // the counts of shops no longer listed end here
    m_model->setStores(std::move(stores));
    refreshPage();
}

void AdminMessagesScreen::refreshPage()
{
    switch (m_model->state().page()) {
    case AdminMessagesState::Page::loading:
        m_pages->setCurrentWidget(m_loading);
        break;
    case AdminMessagesState::Page::empty:
        m_pages->setCurrentWidget(m_empty);
        break;
    case AdminMessagesState::Page::list:
        m_pages->setCurrentWidget(m_list);
        break;
    }
}

void AdminMessagesScreen::openThread(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    AdminChatDialog::open(this, m_model->storeAt(row), m_adminName);
}

} // namespace zelvanor
