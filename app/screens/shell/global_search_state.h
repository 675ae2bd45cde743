#pragma once

#include "app/models/app_user.h"
#include "app/models/customer.h"
#include "app/models/product.h"

#include <QList>
#include <QString>

namespace zelvanor {

// The quick search over the shop's products, customers and, for managers, employees.
class GlobalSearchState
{
public:
    static constexpr int kMaxPerGroup = 5;

    explicit GlobalSearchState(AppRole role) : m_role(role) {}

    // An employee's search never reads the employees list.
    bool includeEmployees() const { return m_role != AppRole::employee; }

    void setProducts(QList<Product> products) { m_allProducts = std::move(products); }
    void setCustomers(QList<Customer> customers) { m_allCustomers = std::move(customers); }
    void setEmployees(QList<AppUser> employees) { m_allEmployees = std::move(employees); }
    void setQuery(const QString &text) { m_query = text; }

    // The query as matched: trimmed, lower case; empty matches nothing.
    QString normalizedQuery() const;
    // The first five matches of each group, in the order of its live list.
    QList<Product> matchedProducts() const;
    QList<Customer> matchedCustomers() const;
    QList<AppUser> matchedEmployees() const;
    bool hasMatches() const;

    // The detail at the end of a result row.
    static QString productDetail(const Product &product);
    static QString customerDetail(const Customer &customer);

private:
    AppRole m_role;
    QString m_query;
    QList<Product> m_allProducts;
    QList<Customer> m_allCustomers;
    QList<AppUser> m_allEmployees;
};

} // namespace zelvanor
