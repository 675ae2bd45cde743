#pragma once

#include "plugins/document_db/database.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zelvanor::docdb::conformance {

// How the suite gets an engine: `make` returns a working engine for one test; `tempDir` is a
// fresh folder that lives until the test ends. Tests write only under a root collection of
// their own, so engines whose data outlives a test (an emulator) need no clean-up.
struct EngineMaker
{
    std::string name;
    std::function<std::shared_ptr<DatabaseEngine>(const QString &tempDir)> make;
};

// The behaviour every engine shares, one parameterised suite. To run it against an engine,
// link the library whole into a test program and instantiate it there:
//
//   target_link_libraries(my_test PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zelvanor_docdb_conformance>")
//
//   INSTANTIATE_TEST_SUITE_P(MyEngine, DatabaseConformance,
//       ::testing::Values(EngineMaker{"MyEngine", [](const QString &dir) {
//           return std::make_shared<MyEngine>(...);
//       }}),
//       engineMakerName);
class DatabaseConformance : public ::testing::TestWithParam<EngineMaker>
{
protected:
    void SetUp() override;
    void TearDown() override;

    Database &db() { return m_db; }
    // A collection under this test's own root ("name" or "name/doc/sub").
    CollectionReference collection(const QString &path) const;
    DocumentReference document(const QString &path) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    Database m_db;
    QString m_root;
};

std::string engineMakerName(const ::testing::TestParamInfo<EngineMaker> &info);

} // namespace zelvanor::docdb::conformance
