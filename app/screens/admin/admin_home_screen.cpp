#include "app/screens/admin/admin_home_screen.h"

#include "app/screens/admin/account_details_dialog.h"
#include "app/screens/admin/admin_icons.h"
#include "app/screens/admin/admin_messages_screen.h"
#include "app/screens/admin/admin_style.h"
#include "app/screens/admin/create_store_dialog.h"
#include "app/screens/admin/employees_dialog.h"
#include "app/screens/admin/publish_update_dialog.h"
#include "app/screens/admin/store_row.h"
#include "app/screens/shell/shell_icons.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_loading.h"
#include "app/widgets/rise_in.h"
#include "app/widgets/settled_task.h"
#include "app/widgets/stat_card.h"
#include "app/widgets/style_sheet_colour.h"
#include "app/widgets/thin_scroll_area.h"
#include "app/widgets/ui_font.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvanor {

namespace {

// The violet tile with the service's letter.
class BrandTile : public QWidget
{
public:
    BrandTile() { setFixedSize(38, 38); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppPalette &p = AppTheme::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, width(), height());
        fill.setColorAt(0, p.accent);
        fill.setColorAt(1, p.accent2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 11, 11);
        painter.setPen(Qt::white);
        painter.setFont(uiFont(font(), 19, QFont::Black));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("ز"));
    }
};

// The header bar's background with its thin line underneath.
class HeaderBar : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppPalette &p = AppTheme::of(this);
        QPainter painter(this);
        painter.fillRect(rect(), p.surface);
        painter.fillRect(QRect(0, height() - 1, width(), 1), p.border);
    }
};

QLabel *columnTitle(const QString &text, const AppPalette &p)
{
    return makeLabel(text, 12.5, QFont::Bold, p.textSecondary);
}

} // namespace

AdminHomeScreen::AdminHomeScreen(AppUser admin, QWidget *parent)
    : QWidget(parent), m_admin(std::move(admin))
{
    setObjectName(QStringLiteral("adminHome"));
    setLayoutDirection(Qt::RightToLeft);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, AppTheme::of(this).background);
    setPalette(colours);

    m_pages = new QStackedLayout(this);
    auto *console = new QWidget;
    m_pages->addWidget(console);
    auto *column = new QVBoxLayout(console);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    m_bodyStack = new QStackedLayout;
    m_loading = new AppLoading;
    m_body = buildBody();
    m_bodyStack->addWidget(m_loading);
    m_bodyStack->addWidget(m_body);
    column->addLayout(m_bodyStack, 1);

    QPointer<AdminHomeScreen> self(this);
    m_stores = m_auth.watchAllStores([self](const QList<Store> &stores) {
        if (self)
            self->storesArrived(stores);
    });
}

QList<StoreRow *> AdminHomeScreen::rows() const
{
    QList<StoreRow *> shown;
    for (int i = 0; i < m_rowsColumn->count(); ++i) {
        if (auto *row = qobject_cast<StoreRow *>(m_rowsColumn->itemAt(i)->widget()))
            shown.append(row);
    }
    return shown;
}

bool AdminHomeScreen::isLoading() const
{
    return m_bodyStack->currentWidget() == m_loading;
}

QWidget *AdminHomeScreen::buildHeader()
{
    const AppPalette &p = AppTheme::of(this);
    auto *header = new HeaderBar;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(26, 14, 26, 14);
    row->setSpacing(12);
    row->addWidget(new BrandTile);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(makeLabel(QStringLiteral("لوحة تحكم زلفانور"), 17, QFont::Black,
                                p.textPrimary));
    titles->addWidget(makeLabel(QStringLiteral("إدارة حسابات الشركات المشتركة"), 12.5,
                                QFont::Normal, p.textSecondary));
    row->addLayout(titles);
    row->addStretch();
    m_messagesButton = makeIconButton(adminIcon(AdminIcon::forum, p.textSecondary, 20),
                                      QStringLiteral("الرسائل"), 40);
    connect(m_messagesButton, &QToolButton::clicked, this, [this] { openMessages(); });
    row->addWidget(m_messagesButton);
    m_publishButton = makeIconButton(adminIcon(AdminIcon::rocket, p.textSecondary, 20),
                                     QStringLiteral("نشر تحديث جديد"), 40);
    connect(m_publishButton, &QToolButton::clicked, this,
            [this] { PublishUpdateDialog::open(this); });
    row->addWidget(m_publishButton);
    m_signOut = makeIconButton(shellIcon(QStringLiteral("logout"), p.danger, 20),
                               QStringLiteral("تسجيل خروج"), 40);
    connect(m_signOut, &QToolButton::clicked, this,
            [this] { whenSettled(m_auth.logout(), this, [](const Settled<void> &) {}); });
    row->addWidget(m_signOut);
    return header;
}

QWidget *AdminHomeScreen::buildBody()
{
    const AppPalette &p = AppTheme::of(this);
    auto *scroll = new QScrollArea;
    makeThinScrollArea(scroll, 8, 6);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(26, 26, 26, 26);
    column->setSpacing(20);

    m_total = new StatCard(QStringLiteral("إجمالي الحسابات"), 0, QString(), true,
                           shellIcon(QStringLiteral("wallet"), Qt::white), 180);
    m_total->setFixedWidth(220);
    column->addWidget(m_total, 0, Qt::AlignAbsolute | Qt::AlignRight);

    auto *tools = new QHBoxLayout;
    m_search = new QLineEdit;
    m_search->setFixedWidth(260);
    m_search->setPlaceholderText(QStringLiteral("دور بالاسم أو اليوزر..."));
    m_search->addAction(shellIcon(QStringLiteral("search"), p.textSecondary, 18),
                        QLineEdit::LeadingPosition);
    m_search->setFont(uiFont(m_search->font(), 13.5));
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px "
                                           "solid %3; border-radius: 12px; padding: 9px 8px; }"
                                           "QLineEdit:focus { border-color: %4; }")
                                .arg(styleSheetColour(p.surface), styleSheetColour(p.textPrimary),
                                     styleSheetColour(p.border), styleSheetColour(p.accent)));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state.setSearchText(text);
        rebuildRows();
    });
    tools->addWidget(m_search);
    tools->addStretch();
    auto *create = new BusyButton(QStringLiteral("إنشاء حساب جديد"), BusyButton::Look::primary);
    create->setIcon(adminIcon(AdminIcon::plus, p.onAccent, 18));
    m_create = create;
    connect(m_create, &QPushButton::clicked, this, [this] { showCreateDialog(); });
    tools->addWidget(m_create);
    column->addLayout(tools);
    column->addWidget(buildTable());
    column->addStretch();
    scroll->setWidget(content);
    return scroll;
}

QWidget *AdminHomeScreen::buildTable()
{
    const AppPalette &p = AppTheme::of(this);
    auto *panel = new PanelFrame(p.surface, p.border, 16);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(0);
    auto *titles = new QHBoxLayout;
    titles->setContentsMargins(18, 10, 18, 10);
    titles->setSpacing(12);
    titles->addWidget(columnTitle(QStringLiteral("المحل"), p), StoreRow::kShopStretch);
    titles->addWidget(columnTitle(QStringLiteral("صاحب المحل"), p), StoreRow::kOwnerStretch);
    titles->addWidget(columnTitle(QStringLiteral("الموظفين"), p), StoreRow::kEmployeesStretch);
    column->addLayout(titles);
    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setSpacing(0);
    column->addLayout(m_rowsColumn);
    m_empty = makeLabel(QStringLiteral("ما عندك محلات لحد الآن"), 13.5, QFont::Normal,
                        p.textSecondary);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setContentsMargins(0, 30, 0, 30);
    column->addWidget(m_empty);
    return panel;
}

void AdminHomeScreen::openMessages()
{
    if (m_messages)
        return;
    m_messages = new AdminMessagesScreen(m_auth, m_admin.fullName, [this] { closeMessages(); });
    m_pages->addWidget(m_messages);
    m_pages->setCurrentWidget(m_messages);
}

// Back to the console; the page's shop list and every row's count end with it.
void AdminHomeScreen::closeMessages()
{
    if (!m_messages)
        return;
    m_pages->setCurrentIndex(0);
    m_pages->removeWidget(m_messages);
    m_messages->hide();
    m_messages->deleteLater();
    m_messages = nullptr;
}

void AdminHomeScreen::showCreateDialog()
{
    CreateStoreDialog::open(this, m_auth, m_admin.id);
}

void AdminHomeScreen::storesArrived(QList<Store> stores)
{
    m_state.setStores(std::move(stores));
    m_total->setValue(double(m_state.totalAccounts()));
    m_bodyStack->setCurrentWidget(m_body);
    rebuildRows();
}

void AdminHomeScreen::rebuildRows()
{
    const QList<Store> visible = m_state.visibleStores();
    QHash<QString, StoreRow *> kept;
    while (QLayoutItem *item = m_rowsColumn->takeAt(0))
        delete item;
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const Store &store = visible.at(i);
        StoreRow *row = m_rowsById.take(store.id);
        if (row) {
            row->setStore(store);
        } else {
            row = new StoreRow(
                store, m_auth,
                [this](const Store &shop) { EmployeesDialog::open(this, shop, m_auth); },
                [this](const Store &shop) { AccountDetailsDialog::open(this, shop, m_auth); });
            new RiseIn(row, AdminHomeState::rowEntranceDelayMs(i), 400);
        }
        kept.insert(store.id, row);
        m_rowsColumn->addWidget(row);
    }
    // Rows of shops that left the list or the search.
    qDeleteAll(m_rowsById);
    m_rowsById = std::move(kept);
    m_empty->setVisible(visible.isEmpty());
}

} // namespace zelvanor
