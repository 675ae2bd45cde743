/*
 * Builds the catalogue area: a tool row whose search field and two drop-downs write straight into
 * the shared SalesScreenState, above a stack of three pages (loading spinner, empty note, product
 * grid). Nothing here filters or sorts; the state does that and signals catalogueChanged, and
 * refresh then hands the model the state's products with the matching row indices and picks the
 * page. Tile clicks leave as productTapped with the product the model holds at that row. The
 * constructor calls refresh once, so the right page shows before any signal arrives.
 */
#include "app/screens/sales/catalogue_area.h"

#include "app/screens/sales/catalogue_grid_view.h"
#include "app/screens/sales/catalogue_model.h"
#include "app/screens/sales/product_categories.h"
#include "app/screens/sales/product_tile_delegate.h"
#include "app/screens/sales/sales_icons.h"
#include "app/screens/sales/sales_screen_state.h"
#include "app/theme/app_theme.h"
#include "app/widgets/app_loading.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zelvanor::sales {

namespace {
// Each value is a stack index, because the pages are added to m_pages in this same order;
// shownPage reports these numbers.
enum Page { loadingPage, emptyPage, gridPage };
constexpr int kSearchMaxWidth = 260;
constexpr int kSearchMinWidth = 110;
} // namespace

CatalogueArea::CatalogueArea(SalesScreenState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_search(new QLineEdit), m_sort(new QComboBox),
      m_categoryBox(new QComboBox), m_pages(new QStackedWidget),
      m_empty(new QLabel(QStringLiteral("لا توجد منتجات — أضفها من صفحة المخزون"))),
      m_grid(new CatalogueGridView), m_model(new CatalogueModel(this))
{
    const AppPalette &palette = AppTheme::of(this);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new ProductTileDelegate(m_grid, m_model, palette));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    QPalette muted = m_empty->palette();
    muted.setColor(QPalette::WindowText, palette.textSecondary);
    m_empty->setPalette(muted);

    // Added in Page order (loading 0, note 1, grid 2); reordering these lines would shift every
    // setCurrentIndex in refresh.
    m_pages->addWidget(new AppLoading);
    m_pages->addWidget(m_empty);
    m_pages->addWidget(m_grid);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 0);
    layout->setSpacing(12);
    layout->addWidget(buildToolRow());
    layout->addWidget(m_pages, 1);

    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit productTapped(m_model->product(index.row()));
    });
    // refresh runs on every catalogue change and once here, so the loading page shows before the
    // first delivery.
    connect(&m_state, &SalesScreenState::catalogueChanged, this, &CatalogueArea::refresh);
    refresh();
}

QWidget *CatalogueArea::buildToolRow()
{
    const AppPalette &palette = AppTheme::of(this);
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_search->setPlaceholderText(QStringLiteral("دور على منتج..."));
    m_search->setMaximumWidth(kSearchMaxWidth);
    m_search->setMinimumWidth(kSearchMinWidth);
    m_search->setClearButtonEnabled(true);
    m_search->addAction(salesIcon(SalesIcon::search, palette.textSecondary),
                        QLineEdit::LeadingPosition);
    // Seeded before the connection below, so this setText does not write the same query back
    // through setQuery.
    m_search->setText(m_state.query());
    // Every keystroke goes straight to the state; nothing here waits for typing to pause.
    connect(m_search, &QLineEdit::textChanged, &m_state, &SalesScreenState::setQuery);

    m_sort->setIconSize(QSize(16, 16));
    const QIcon swap = salesIcon(SalesIcon::swap, palette.textSecondary);
    // Each item carries its SortMode as data, and the handler reads the mode from that data, not
    // from the item's position.
    for (SortMode mode : sortModesInOrder())
        m_sort->addItem(swap, sortModeLabel(mode), static_cast<int>(mode));
    // Selecting by the enum's integer value relies on sortModesInOrder listing the modes in enum
    // order from 0.
    m_sort->setCurrentIndex(static_cast<int>(m_state.sortMode()));
    // activated fires only on a user's choice, not on setCurrentIndex, so the initial selection
    // never reaches the state; an index below 0 becomes SortMode::none.
    connect(m_sort, &QComboBox::activated, this, [this](int at) {
        m_state.setSortMode(at < 0 ? SortMode::none
                                   : static_cast<SortMode>(m_sort->itemData(at).toInt()));
    });

    m_categoryBox->setIconSize(QSize(16, 16));
    const QIcon category = salesIcon(SalesIcon::category, palette.textSecondary);
    // This first item has no data; its invalid QVariant is what the handler turns into nullopt,
    // meaning every category. The other items carry their name as data.
    m_categoryBox->addItem(category, QStringLiteral("كل التصنيفات"));
    for (const QString &name : productCategories())
        m_categoryBox->addItem(category, name, name);
    connect(m_categoryBox, &QComboBox::activated, this, [this](int at) {
        const QVariant value = m_categoryBox->itemData(at);
        m_state.setCategory(value.isValid() ? std::optional<QString>(value.toString())
                                            : std::nullopt);
    });

    // The search field takes the spare width within its 110 to 260 px bounds; the trailing stretch
    // absorbs the rest.
    layout->addWidget(m_search, 1);
    layout->addWidget(m_sort);
    layout->addWidget(m_categoryBox);
    layout->addStretch();
    return row;
}

void CatalogueArea::refresh()
{
    // Until the first delivery the model is left untouched and only the spinner shows.
    if (!m_state.productsDelivered()) {
        m_pages->setCurrentIndex(loadingPage);
        return;
    }
    const std::vector<int> &rows = m_state.catalogueRows();
    m_model->setRows(m_state.products(), rows);
    // A new search or filter starts at the top; a delivery keeps the cashier's place.
    const QString filter = m_state.query() + QChar(0) + m_state.category().value_or(QString()) +
                           QChar(0) + QString::number(static_cast<int>(m_state.sortMode()));
    // The key joins query, category and sort with NUL separators so that query "ab" with category
    // "c" differs from "a" with "bc"; no category counts as an empty name.
    if (filter != m_shownFilter) {
        m_shownFilter = filter;
        m_grid->scrollToTop();
    }
    m_pages->setCurrentIndex(rows.empty() ? emptyPage : gridPage);
    // The entrance plays only once, the first time any rows exist; m_entered is never reset, so
    // later deliveries and filters do not replay it.
    if (!m_entered && !rows.empty()) {
        m_entered = true;
        m_grid->playEntrance();
    }
}

int CatalogueArea::shownPage() const
{
    return m_pages->currentIndex();
}

} // namespace zelvanor::sales
