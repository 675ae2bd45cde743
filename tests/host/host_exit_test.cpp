#include "tests/support/batch_then_follower.h"
#include "tests/support/temp_backend.h"

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zelvanor {
namespace {

// The program ended right after it queued a large commit whose answer starts one more write
// (exit_child.cpp); both must be on disk when the program is gone.
class HostExit : public ::testing::TestWithParam<const char *>
{
};

TEST_P(HostExit, EveryQueuedWriteAndTheWriteItsAnswerStartsAreOnDisk)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ZELVANOR_DATA_DIR", data.path());
    environment.insert("XDG_CONFIG_HOME", data.filePath("config"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // Large enough to be still queued when the end begins.
    const int batchSize = 3000;
    child.start(QStringLiteral(EXIT_CHILD),
                {QString::fromLatin1(GetParam()), QString::number(batchSize)});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    const testing::TempBackend reopened(data.path());
    const docdb::Database db = reopened.defaultApp().database();
    EXPECT_EQ(QCoro::waitFor(db.collection(testing::kBatchCollection).count()), batchSize);
    const docdb::DocumentSnapshot follower =
        QCoro::waitFor(db.document(testing::kFollowerDocument).get());
    EXPECT_TRUE(follower.exists);
}

INSTANTIATE_TEST_SUITE_P(AfterSigtermAndAfterAClose, HostExit,
                         ::testing::Values("sigterm", "close"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });

} // namespace
} // namespace zelvanor
