#include "app/screens/inventory/inventory_view_order.h"

#include "app/screens/inventory/inventory_key_sort.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace zelvanor::inventory_order {

namespace {

bool isText(InventorySortField field)
{
    return field == InventorySortField::name || field == InventorySortField::category;
}

QStringView textKey(const Product &product, InventorySortField field)
{
    return field == InventorySortField::name ? QStringView(product.name)
                                             : QStringView(product.category);
}

qint64 numericKey(const Product &product, InventorySortField field)
{
    if (field == InventorySortField::quantity)
        return product.quantity;
    // The price's bits in IEEE total order: a NaN cannot break the sort.
    const auto bits = std::bit_cast<qint64>(product.price);
    return bits ^ ((bits >> 63) & std::numeric_limits<qint64>::max());
}

// Equal texts, inline: a new snapshot repeats most texts, so this runs for every product.
bool sameText(const QString &a, const QString &b)
{
    return a.size() == b.size() &&
           (a.constData() == b.constData() ||
            std::memcmp(a.constData(), b.constData(), size_t(a.size()) * sizeof(QChar)) == 0);
}

// Which of the asked sort keys differ between two versions of a product; a key not asked
// about counts as changed, so an order by it is never carried over by mistake.
quint8 changedKeys(const Product &a, const Product &b, quint8 asked)
{
    quint8 same = 0;
    if ((asked & keyBit(InventorySortField::name)) && sameText(a.name, b.name))
        same |= keyBit(InventorySortField::name);
    if ((asked & keyBit(InventorySortField::category)) && sameText(a.category, b.category))
        same |= keyBit(InventorySortField::category);
    if (a.quantity == b.quantity)
        same |= keyBit(InventorySortField::quantity);
    if (numericKey(a, InventorySortField::price) == numericKey(b, InventorySortField::price))
        same |= keyBit(InventorySortField::price);
    return quint8(~(same & asked));
}

// The order of two positions of one list: by key, then by position.
struct PositionLess
{
    const QList<Product> &products;
    InventorySortField field;

    bool operator()(int a, int b) const
    {
        const Product &pa = products[a];
        const Product &pb = products[b];
        if (isText(field)) {
            if (const int c = textKey(pa, field).compare(textKey(pb, field)))
                return c < 0;
        } else {
            const qint64 ka = numericKey(pa, field);
            const qint64 kb = numericKey(pb, field);
            if (ka != kb)
                return ka < kb;
        }
        return a < b;
    }
};

std::vector<int> ascendingByText(const QList<Product> &products, InventorySortField field)
{
    std::vector<QStringView> texts(products.size());
    for (qsizetype i = 0; i < products.size(); ++i)
        texts[i] = textKey(products[i], field);
    return orderByTexts(texts);
}

std::vector<int> ascendingByNumber(const QList<Product> &products, InventorySortField field)
{
    // The signed key as unsigned, order kept: the sign bit flipped.
    constexpr quint64 kSign = quint64(1) << 63;
    std::vector<quint64> keys(products.size());
    for (qsizetype i = 0; i < products.size(); ++i)
        keys[i] = quint64(numericKey(products[i], field)) ^ kSign;
    return orderByKeys(keys);
}

// The distinct categories of a list in the order first seen. A shop has a handful, so a short
// linear search beats hashing every product's category.
class CategorySlots
{
public:
    int slotOf(const QString &category)
    {
        const qsizetype scanned = std::min<qsizetype>(m_categories.size(), kScanned);
        for (qsizetype s = 0; s < scanned; ++s) {
            if (m_categories[s] == category)
                return int(s);
        }
        if (m_categories.size() >= kScanned) {
            if (const auto it = m_overflow.constFind(category); it != m_overflow.cend())
                return *it;
            m_overflow.insert(category, int(m_categories.size()));
        }
        m_categories.append(category);
        return int(m_categories.size() - 1);
    }
    const QList<QString> &categories() const { return m_categories; }

private:
    static constexpr qsizetype kScanned = 16;
    QList<QString> m_categories;
    QHash<QString, int> m_overflow;
};

// How many products may change before sorting afresh beats carrying an order over.
qsizetype carryLimit(qsizetype laterSize)
{
    return laterSize / 4 + 8;
}

} // namespace

std::vector<int> ascending(const QList<Product> &products, InventorySortField field)
{
    if (field == InventorySortField::category)
        return byCategory(products);
    return isText(field) ? ascendingByText(products, field) : ascendingByNumber(products, field);
}

std::vector<int> byCategory(const QList<Product> &products, std::vector<int> *groupOf)
{
    const int n = int(products.size());
    CategorySlots seen;
    std::vector<int> slotOfProduct(n);
    for (int i = 0; i < n; ++i)
        slotOfProduct[i] = seen.slotOf(products[i].category);

    const QList<QString> &categories = seen.categories();
    std::vector<int> bySlot(categories.size());
    for (int s = 0; s < int(bySlot.size()); ++s)
        bySlot[s] = s;
    std::sort(bySlot.begin(), bySlot.end(), [&](int a, int b) {
        return QStringView(categories[a]) < QStringView(categories[b]);
    });
    // Each category's first place in the order, then place by counting, which keeps the
    // list's order inside a category.
    std::vector<int> count(categories.size(), 0);
    for (const int slot : slotOfProduct)
        ++count[slot];
    std::vector<int> offset(categories.size());
    int next = 0;
    for (const int slot : bySlot) {
        offset[slot] = next;
        next += count[slot];
    }
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i)
        order[offset[slotOfProduct[i]]++] = i;
    if (groupOf) {
        std::vector<int> rankOfSlot(categories.size());
        for (int r = 0; r < int(bySlot.size()); ++r)
            rankOfSlot[bySlot[r]] = r;
        groupOf->resize(n);
        for (int i = 0; i < n; ++i)
            (*groupOf)[i] = rankOfSlot[slotOfProduct[i]];
    }
    return order;
}

std::optional<SnapshotMatch> matchSnapshots(const QList<Product> &earlier,
                                            const QList<Product> &later, quint8 keys)
{
    // A new snapshot mostly holds the same products in the same order, with a few added,
    // removed or edited: a short look-ahead finds where the two lists line up again.
    constexpr qsizetype kLookahead = 8;
    const qsizetype limit = carryLimit(later.size());
    const qsizetype earlierSize = earlier.size();
    const qsizetype laterSize = later.size();
    SnapshotMatch match;
    match.laterOf.assign(earlierSize, -1);
    match.changedKeys.assign(earlierSize, 0);
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < earlierSize && j < laterSize) {
        if (sameText(earlier[i].id, later[j].id)) {
            match.changedKeys[i] = changedKeys(earlier[i], later[j], keys);
            match.laterOf[i++] = int(j++);
            continue;
        }
        qsizetype added = 0;
        qsizetype removed = 0;
        for (qsizetype k = 1; k <= kLookahead && !added && !removed; ++k) {
            if (j + k < laterSize && sameText(earlier[i].id, later[j + k].id))
                added = k;
            else if (i + k < earlierSize && sameText(earlier[i + k].id, later[j].id))
                removed = k;
        }
        if (!added && !removed)
            added = removed = 1; // replaced, or moved further than the look-ahead
        for (; added > 0; --added)
            match.unmatched.push_back(int(j++));
        i += removed;
        if (qsizetype(match.unmatched.size()) > limit)
            return std::nullopt;
    }
    while (j < laterSize)
        match.unmatched.push_back(int(j++));
    if (qsizetype(match.unmatched.size()) > limit)
        return std::nullopt;
    return match;
}

std::optional<std::vector<int>> carryAscending(const std::vector<int> &earlierOrder,
                                               const QList<Product> &later,
                                               const SnapshotMatch &match,
                                               InventorySortField field)
{
    const size_t earlierSize = match.laterOf.size();
    if (earlierOrder.size() != earlierSize || match.changedKeys.size() != earlierSize)
        return std::nullopt;
    const size_t limit = size_t(carryLimit(later.size()));
    // Matched products keep their relative order, so those whose key is unchanged are still
    // sorted by key and then position in the later list.
    const quint8 bit = keyBit(field);
    std::vector<int> changed = match.unmatched;
    std::vector<int> kept;
    kept.reserve(later.size());
    for (const int e : earlierOrder) {
        const int l = match.laterOf[e];
        if (l < 0)
            continue;
        if (!(match.changedKeys[e] & bit))
            kept.push_back(l);
        else if (changed.push_back(l); changed.size() > limit)
            return std::nullopt;
    }
    if (changed.size() > limit)
        return std::nullopt;

    const PositionLess less{later, field};
    std::sort(changed.begin(), changed.end(), less);
    std::vector<int> order;
    order.reserve(later.size());
    auto from = kept.cbegin();
    for (const int c : changed) {
        const auto to = std::lower_bound(from, kept.cend(), c, less);
        order.insert(order.end(), from, to);
        order.push_back(c);
        from = to;
    }
    order.insert(order.end(), from, kept.cend());
    return order;
}

} // namespace zelvanor::inventory_order
