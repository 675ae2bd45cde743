#include "app/screens/inventory/inventory_key_sort.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace zelvanor::inventory_order {

namespace {

struct KeyItem
{
    quint64 key;
    quint32 position;
};

// A text at one level of the sort: `key` holds its four code units from the level's offset.
struct TextItem
{
    quint64 key;
    const char16_t *units;
    quint32 size;
    quint32 position;
};

// Below this many items a comparison sort beats the radix sort's histograms.
constexpr size_t kRadixFrom = 256;
// Below this many texts comparing the rest of each text beats another level of keys.
constexpr size_t kCompareBelow = 24;

// Least significant byte first: each pass is stable, so equal keys keep the order they came
// in. A pass over a byte all keys share changes nothing and is skipped (the units of texts in
// one script share their high bytes, small numbers their high bytes).
template<typename Item> void radixSortByKey(Item *items, Item *scratch, size_t n)
{
    std::array<std::array<quint32, 256>, 8> counts{};
    for (size_t i = 0; i < n; ++i) {
        const quint64 key = items[i].key;
        for (unsigned b = 0; b < 8; ++b)
            ++counts[b][(key >> (8 * b)) & 0xffu];
    }
    Item *from = items;
    Item *to = scratch;
    for (unsigned b = 0; b < 8; ++b) {
        std::array<quint32, 256> &next = counts[b];
        const unsigned shift = 8 * b;
        if (next[(from[0].key >> shift) & 0xffu] == n)
            continue;
        quint32 sum = 0;
        for (quint32 &count : next)
            sum += std::exchange(count, sum);
        for (size_t i = 0; i < n; ++i)
            to[next[(from[i].key >> shift) & 0xffu]++] = from[i];
        std::swap(from, to);
    }
    if (from != items)
        std::copy(from, from + n, items);
}

// Items that arrive in ascending position, sorted by key then position.
template<typename Item> void sortByKey(Item *items, Item *scratch, size_t n)
{
    if (n >= kRadixFrom) {
        radixSortByKey(items, scratch, n);
        return;
    }
    std::sort(items, items + n, [](const Item &a, const Item &b) {
        return a.key != b.key ? a.key < b.key : a.position < b.position;
    });
}

// Four code units from `offset`, the first in the high bits; past the end counts as 0.
quint64 unitsAt(const TextItem &text, size_t offset)
{
    quint64 key = 0;
    for (size_t i = offset; i < offset + 4; ++i)
        key = (key << 16) | (i < text.size ? text.units[i] : 0u);
    return key;
}

// Two texts that share their first `offset` units, by the rest, then by position.
bool restLess(const TextItem &a, const TextItem &b, size_t offset)
{
    const size_t common = std::min(a.size, b.size);
    for (size_t i = offset; i < common; ++i) {
        if (a.units[i] != b.units[i])
            return a.units[i] < b.units[i];
    }
    return a.size != b.size ? a.size < b.size : a.position < b.position;
}

// How many units from `offset` on every text of the run shares with the first: those need
// no level of their own (a shop's names often start with the same words).
size_t sharedUnits(const TextItem *first, const TextItem *last, size_t offset)
{
    size_t shared = first->size > offset ? first->size - offset : 0;
    const char16_t *model = first->units + offset;
    for (const TextItem *it = first + 1; it != last && shared > 0; ++it) {
        const size_t length = it->size > offset ? std::min<size_t>(shared, it->size - offset) : 0;
        const char16_t *units = it->units + offset;
        size_t i = 0;
        while (i < length && units[i] == model[i])
            ++i;
        shared = i;
    }
    return shared;
}

// A run of texts equal in their first `offset` units, in ascending position: sorted by the
// rest four units at a time, each level on integer keys alone.
void sortTextRun(TextItem *first, TextItem *last, TextItem *scratch, size_t offset)
{
    const size_t n = size_t(last - first);
    if (n < kCompareBelow) {
        std::sort(first, last, [offset](const TextItem &a, const TextItem &b) {
            return restLess(a, b, offset);
        });
        return;
    }
    offset += sharedUnits(first, last, offset);
    for (TextItem *it = first; it != last; ++it)
        it->key = unitsAt(*it, offset);
    sortByKey(first, scratch, n);

    const size_t end = offset + 4;
    for (TextItem *run = first; run != last;) {
        TextItem *runEnd = run + 1;
        bool someEnded = run->size <= end;
        for (; runEnd != last && runEnd->key == run->key; ++runEnd)
            someEnded = someEnded || runEnd->size <= end;
        if (runEnd - run > 1) {
            TextItem *longer = run;
            if (someEnded) {
                // A text that ends within these units is a prefix of the run's longer ones (its
                // missing units read as 0): the shorter first, the longer after all of them.
                const auto rank = [end](const TextItem &t) {
                    return t.size <= end ? t.size : end + 1;
                };
                std::sort(run, runEnd, [&rank](const TextItem &a, const TextItem &b) {
                    const size_t ra = rank(a);
                    const size_t rb = rank(b);
                    return ra != rb ? ra < rb : a.position < b.position;
                });
                longer = std::partition_point(run, runEnd,
                                              [end](const TextItem &t) { return t.size <= end; });
            }
            if (runEnd - longer > 1)
                sortTextRun(longer, runEnd, scratch + (longer - first), end);
        }
        run = runEnd;
    }
}

} // namespace

std::vector<int> orderByKeys(const std::vector<quint64> &keys)
{
    const size_t n = keys.size();
    std::vector<KeyItem> items(n);
    for (size_t i = 0; i < n; ++i)
        items[i] = {keys[i], quint32(i)};
    std::vector<KeyItem> scratch(n);
    sortByKey(items.data(), scratch.data(), n);
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = int(items[i].position);
    return order;
}

std::vector<int> orderByTexts(const std::vector<QStringView> &texts)
{
    const size_t n = texts.size();
    std::vector<TextItem> items(n);
    for (size_t i = 0; i < n; ++i)
        items[i] = {0, texts[i].utf16(), quint32(texts[i].size()), quint32(i)};
    std::vector<TextItem> scratch(n);
    if (n > 0)
        sortTextRun(items.data(), items.data() + n, scratch.data(), 0);
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = int(items[i].position);
    return order;
}

} // namespace zelvanor::inventory_order
