#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace zelvanor {

class SalesScreenState;
struct Product;

namespace sales {

class CatalogueGridView;
class CatalogueModel;

// The catalogue: the search field and the two drop-downs above the product grid, which shows
// the loading spinner before the first delivery and a note when nothing matches.
class CatalogueArea : public QWidget
{
    Q_OBJECT
public:
    explicit CatalogueArea(SalesScreenState &state, QWidget *parent = nullptr);

    CatalogueGridView *grid() const { return m_grid; }
    CatalogueModel *model() const { return m_model; }
    QLineEdit *searchField() const { return m_search; }
    QComboBox *sortDropdown() const { return m_sort; }
    QComboBox *categoryDropdown() const { return m_categoryBox; }
    // What the grid area shows now: 0 loading, 1 the empty note, 2 the grid.
    int shownPage() const;

signals:
    void productTapped(const zelvanor::Product &product);

private:
    QWidget *buildToolRow();
    void refresh();

    SalesScreenState &m_state;
    QLineEdit *m_search;
    QComboBox *m_sort;
    QComboBox *m_categoryBox;
    QStackedWidget *m_pages;
    QLabel *m_empty;
    CatalogueGridView *m_grid;
    CatalogueModel *m_model;
    bool m_entered = false;
    QString m_shownFilter;
};

} // namespace sales
} // namespace zelvanor
