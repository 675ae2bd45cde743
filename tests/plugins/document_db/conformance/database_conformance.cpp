/*
 * Runs the per-test lifecycle of the conformance suite. SetUp makes a temporary folder, builds an
 * engine in it with the parameter's maker, and picks a random root. collection and document put
 * that root in front of every path, e.g. "products" becomes "conformance/<id>/products". TearDown
 * drops the database handle before removing the folder.
 */
#include "tests/plugins/document_db/conformance/database_conformance.h"

#include <QTemporaryDir>

namespace zelvanor::docdb::conformance {

void DatabaseConformance::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    m_db = Database(GetParam().make(m_dir->path()));
    ASSERT_TRUE(m_db.isValid());
    // autoId gives each test a root of its own, so tests never see one another's documents.
    m_root = QStringLiteral("conformance/") + autoId();
}

void DatabaseConformance::TearDown()
{
    // The handle goes first, so the folder is still there while the handle is released.
    m_db = Database();
    m_dir.reset();
}

CollectionReference DatabaseConformance::collection(const QString &path) const
{
    return m_db.collection(m_root + QLatin1Char('/') + path);
}

DocumentReference DatabaseConformance::document(const QString &path) const
{
    return m_db.document(m_root + QLatin1Char('/') + path);
}

std::string engineMakerName(const ::testing::TestParamInfo<EngineMaker> &info)
{
    return info.param.name;
}

} // namespace zelvanor::docdb::conformance
