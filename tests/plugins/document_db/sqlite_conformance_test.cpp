/*
 * Runs the shared DatabaseConformance suite against the SQLite engine, each instance on a file
 * "zelvanor.sqlite" inside the directory the suite supplies.
 */
#include "plugins/document_db/engines/sqlite/sqlite_engine.h"
#include "tests/plugins/document_db/conformance/database_conformance.h"

#include <QDir>

namespace zelvanor::docdb::conformance {

INSTANTIATE_TEST_SUITE_P(
    Sqlite, DatabaseConformance,
    ::testing::Values(EngineMaker{"Sqlite",
                                  [](const QString &dir) -> std::shared_ptr<DatabaseEngine> {
                                      // forFile is given the file's full path, so every test
                                      // directory gets its own engine.
                                      return sqlite::SqliteEngine::forFile(
                                          QDir(dir).filePath("zelvanor.sqlite"));
                                  }}),
    engineMakerName);

} // namespace zelvanor::docdb::conformance
