/*
 * Checks that the inventory's fast ascending order matches a plain std::stable_sort over the same
 * keys, and so does the screen state's order after one and two taps on a column. Fixed key sets
 * aimed at hard cases (shared prefixes, NUL and surrogate units, extreme integers, signed zeros
 * and NaNs) are run as given. They are also repeated into shuffled lists of 600 and 5000, and one
 * large random list covers all four fields. Product ids record each product's input position, so
 * comparing id lists also checks that ties keep their input order.
 */
#include "app/screens/inventory/inventory_screen_state.h"
#include "app/screens/inventory/inventory_view_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

using namespace zelvanor;

namespace {

// The plain rules, written without the fast sort's tricks: texts by UTF-16 code units, a proper
// prefix first; quantities as integers; prices in IEEE total order (-NaN < -inf < -0 < +0 <
// +inf < NaN).
bool textLess(const QString &a, const QString &b)
{
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                        b.utf16() + b.size());
}

// Sign comes first, so every negative value, even -NaN or -0, sorts before every positive one.
// Within a sign, the bits without the sign are compared as integers, and for doubles these grow
// with magnitude, so negatives compare reversed. A positive NaN has larger magnitude bits than
// +inf, so it lands after it.
bool totalOrderLess(double a, double b)
{
    const bool negativeA = std::signbit(a);
    const bool negativeB = std::signbit(b);
    if (negativeA != negativeB)
        return negativeA;
    const auto magnitudeA = std::bit_cast<quint64>(a) & ~(quint64(1) << 63);
    const auto magnitudeB = std::bit_cast<quint64>(b) & ~(quint64(1) << 63);
    return negativeA ? magnitudeA > magnitudeB : magnitudeA < magnitudeB;
}

bool keyLess(const Product &a, const Product &b, InventorySortField field)
{
    switch (field) {
    case InventorySortField::name:
        return textLess(a.name, b.name);
    case InventorySortField::category:
        return textLess(a.category, b.category);
    case InventorySortField::quantity:
        return a.quantity < b.quantity;
    case InventorySortField::price:
        return totalOrderLess(a.price, b.price);
    }
    // Reached only with a value outside the four fields.
    return false;
}

// Sorts indices rather than products, so equal keys keep their input positions under the stable
// sort.
std::vector<int> referenceOrder(const QList<Product> &products, InventorySortField field)
{
    std::vector<int> order(products.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return keyLess(products[a], products[b], field); });
    return order;
}

QStringList idsOf(const QList<Product> &products, const std::vector<int> &order)
{
    QStringList ids;
    for (const int i : order)
        ids << products[i].id;
    return ids;
}

QStringList shown(const InventoryScreenState &state)
{
    QStringList ids;
    for (const InventoryEntry &entry : state.entries())
        ids << entry.product->id;
    return ids;
}

// The fast order, and the screen's after one tap (descending: ties reversed) and a second
// (ascending), all against the plain sort.
void expectPlainOrder(const QList<Product> &products, InventorySortField field)
{
    const std::vector<int> expected = referenceOrder(products, field);
    EXPECT_EQ(inventory_order::ascending(products, field), expected);

    InventoryScreenState state;
    state.setProducts(products);
    // One tap sorts descending, which must be the exact reverse of the stable ascending order,
    // ties included.
    state.toggleSort(field);
    QStringList descending = idsOf(products, expected);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(shown(state), descending);
    state.toggleSort(field);
    EXPECT_EQ(shown(state), idsOf(products, expected));
}

// Builds a string unit by unit, so NUL units and lone surrogates can be placed exactly.
QString units(std::initializer_list<char16_t> list)
{
    QString text;
    for (const char16_t unit : list)
        text.append(QChar(unit));
    return text;
}

struct KeyCase
{
    const char *name;
    InventorySortField field;
    QList<QString> texts;
    QList<qint64> quantities;
    QList<double> prices;
};

// Repeated twice to give a long shared start. The cases cut it with left(61), and the random names
// with prefixes of up to 39 units.
const QString kLongPrefix = QString("راوتر TP-Link Archer C6 AC1200 ").repeated(2);
constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

const KeyCase kKeyCases[] = {
    {"equalInTheFirstFourUnits",
     InventorySortField::name,
     {"abcdX", "abcdA", "abcd", "abcdAA", "abcdefgh1", "abcdefgh0", "abce", "abcc"},
     {},
     {}},
    {"prefixesOfEachOther",
     InventorySortField::name,
     {"abcdefghi", "abcde", "abcd", "abc", "ab", "a", "", "abcdefgh", "abcdefg"},
     {},
     {}},
    {"emptyNames", InventorySortField::name, {"", "x", "", " ", ""}, {}, {}},
    {"nulUnits",
     InventorySortField::name,
     {units({0}), "", units({0, 0}), units({'a', 0}), "a", units({'a', 0, 0, 0, 0, 'b'}),
      units({0, 0, 0, 0, 0}), units({'a', 0, 0, 0})},
     {},
     {}},
    {"surrogatesAndHighUnits",
     InventorySortField::name,
     {units({0xD83D, 0xDE00}), units({0xE000}), units({0xFFFF}), units({0xFFFD}), units({0xD800}),
      units({0xDBFF, 0xDFFF}), units({'a', 0xD83D, 0xDE00}), units({'a', 0xFFFF}), "z"},
     {},
     {}},
    {"sharedWordsAndNumbers",
     InventorySortField::name,
     {"راوتر TP-Link 1", "راوتر TP-Link 10", "راوتر TP-Link 2", "راوتر", "راوتر ", "راوت",
      "راوتر TP-Link", "Samsung Samsung 12345", "Samsung Samsung 1234"},
     {},
     {}},
    {"longSharedPrefix",
     InventorySortField::name,
     {kLongPrefix + "b", kLongPrefix + "a", kLongPrefix, kLongPrefix + "ab", kLongPrefix.left(61),
      kLongPrefix + units({0})},
     {},
     {}},
    {"categories",
     InventorySortField::category,
     {"", "راوترات", "موبايل", units({0}), units({0xD83D, 0xDE00}), units({0xE000}), "راوتر"},
     {},
     {}},
    {"quantities",
     InventorySortField::quantity,
     {},
     {0, -1, 1, kMin, kMax, -kMax, qint64(1) << 40, -(qint64(1) << 40), 255, 256, -256, 0},
     {}},
    {"prices",
     InventorySortField::price,
     {},
     {},
     {kNaN, -kNaN, -0.0, 0.0, kInf, -kInf, kTiny, -kTiny, 1e308, -1e308, 2500.5, 2500.75, 0.1,
      -0.0}},
};

void PrintTo(const KeyCase &c, std::ostream *os)
{
    *os << c.name;
}

// The key comes from the case at index while the id records position, so copies of one key in a
// shuffled list stay distinguishable. A text key goes to the name or the category according to the
// case's field. Otherwise the name stays "name", so category cases tie on it.
Product withKey(const KeyCase &c, int index, int position)
{
    Product p;
    p.id = "p" + QString::number(position);
    p.name = "name";
    if (!c.texts.isEmpty()) {
        (c.field == InventorySortField::name ? p.name : p.category) = c.texts[index];
    }
    if (!c.quantities.isEmpty())
        p.quantity = c.quantities[index];
    if (!c.prices.isEmpty())
        p.price = c.prices[index];
    return p;
}

class KeyOrderTest : public ::testing::TestWithParam<KeyCase>
{
};

} // namespace

// Each set of keys as given, then repeated in a shuffled list long enough for the integer
// sorts and the levels of the text sort, where equal keys form long runs.
TEST_P(KeyOrderTest, EqualsThePlainSortAtEverySize)
{
    const KeyCase &c = GetParam();
    // The number of distinct keys is the length of the longest list; each case fills only one of
    // them.
    const int count = int(std::max({c.texts.size(), c.quantities.size(), c.prices.size()}));
    QList<Product> given;
    for (int i = 0; i < count; ++i)
        given.append(withKey(c, i, i));
    SCOPED_TRACE("as given");
    expectPlainOrder(given, c.field);

    // The fixed seed makes the shuffled lists the same on every run.
    std::mt19937 random(7);
    for (const int size : {600, 5000}) {
        SCOPED_TRACE(size);
        QList<Product> shuffled;
        for (int i = 0; i < size; ++i)
            shuffled.append(withKey(c, int(random() % unsigned(count)), i));
        expectPlainOrder(shuffled, c.field);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOrderTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Random texts over a few units chosen to tie often (and a long shared start on some), random
// integers and random bit patterns as prices (NaNs of both signs included).
TEST(KeyOrder, RandomKeysEqualThePlainSort)
{
    // A handful of units, so random names tie often. They include NUL, Arabic letters, both halves
    // of a surrogate pair and 0xFFFF in any order, so lone surrogates occur as well.
    static const char16_t alphabet[] = {0, 'a', 'b', 0x0627, 0x0631, 0xD83D, 0xDE00, 0xFFFF};
    std::mt19937_64 random(11);
    QList<Product> products;
    for (int i = 0; i < 20000; ++i) {
        Product p;
        p.id = "p" + QString::number(i);
        if (random() % 3 == 0)
            p.name = kLongPrefix.left(qsizetype(random() % 40));
        for (int length = int(random() % 13); length > 0; --length)
            p.name.append(QChar(alphabet[random() % std::size(alphabet)]));
        // The last two units of the name make short categories, many of them equal.
        p.category = p.name.right(2);
        // An arithmetic right shift by a random amount spreads quantities over every width, with
        // both signs.
        p.quantity = qint64(random()) >> (random() % 64);
        // Either a full 64-bit pattern, which can be any double including infinities and NaNs of
        // both signs, or one shifted right by 50. The shifted one leaves only 14 low bits: small
        // positive subnormals that tie often.
        p.price = std::bit_cast<double>(random() >> (random() % 2 ? 0 : 50));
        products.append(p);
    }
    for (const auto field : {InventorySortField::name, InventorySortField::category,
                             InventorySortField::quantity, InventorySortField::price}) {
        SCOPED_TRACE(int(field));
        expectPlainOrder(products, field);
    }
}
