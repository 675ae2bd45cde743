#pragma once

#include <QStringView>

#include <QtGlobal>

#include <vector>

// Sorting positions of a list by keys first copied into flat arrays: the sort itself then never
// reads the list's records, which lie scattered in memory.
namespace zelvanor::inventory_order {

// The positions 0..n-1 in ascending order of their keys; equal keys in ascending position.
std::vector<int> orderByKeys(const std::vector<quint64> &keys);

// The positions 0..n-1 in ascending order of their texts, compared by UTF-16 code units (a
// proper prefix first); equal texts in ascending position.
std::vector<int> orderByTexts(const std::vector<QStringView> &texts);

} // namespace zelvanor::inventory_order
