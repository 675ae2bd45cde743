/*
 * Runs the built Linux host program as a child process and checks two outcomes. A copy without its
 * application library must exit with 1 and explain why on standard error. The memory allocator
 * options it prints at exit must include an oversize threshold of zero.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString hostBinary()
{
    // The folder comes from the ZELVANOR_TEST_BIN_DIR macro; the program sits directly inside it.
    return QStringLiteral(ZELVANOR_TEST_BIN_DIR "/zelvanor");
}

// A copy of the program and its shared libraries, without data/app.so.
QString copyHostWithoutApplication(const QTemporaryDir &dir)
{
    const QDir bin(QStringLiteral(ZELVANOR_TEST_BIN_DIR));
    // Only files at the top of the bin folder are listed, so nothing under data/ comes along.
    for (const QString &name : bin.entryList({"*.so", "*.so.*"}, QDir::Files))
        QFile::copy(bin.filePath(name), QDir(dir.path()).filePath(name));
    const QString program = QDir(dir.path()).filePath("zelvanor");
    QFile::copy(hostBinary(), program);
    return program;
}

} // namespace

TEST(HostProgram, ExitsWithOneAndSaysWhyWhenTheApplicationLibraryIsMissing)
{
    ASSERT_TRUE(QFile::exists(hostBinary()));
    QTemporaryDir dir;
    const QString program = copyHostWithoutApplication(dir);

    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.start(program, {"ignored", "arguments"});
    // After 30 seconds the test fails instead of waiting forever.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString stderrText = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(stderrText.contains("application library")) << stderrText.toStdString();
}

TEST(HostProgram, ServesBigBlocksFromTheOrdinaryArenas)
{
    // jemalloc prints its options at exit when asked; the program's own ones come first and
    // the environment adds only the printing.
    QTemporaryDir dir;
    const QString program = copyHostWithoutApplication(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MALLOC_CONF"), QStringLiteral("stats_print:true"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program);
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString stderrText = QString::fromUtf8(process.readAllStandardError());
    // The trailing newline keeps a longer value that starts with 0 from matching.
    EXPECT_TRUE(
        stderrText.contains(QRegularExpression(QStringLiteral("opt.oversize_threshold: 0\\n"))))
        << stderrText.left(400).toStdString();
}
