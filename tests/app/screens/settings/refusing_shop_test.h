#pragma once

#include "tests/app/screens/shell/shell_backend.h"
#include "tests/app/services/refusing_backend.h"
#include "tests/app/widgets/recording_url_opener.h"

#include <QCoreApplication>

#include <memory>

namespace zelvanor::testing {

// Shop "s1" on the real embedded engine, written through an engine that can refuse chosen
// paths and counts document reads, with a recording URL opener and the running version
// "1.0.3+4".
class RefusingShopTest : public ShellBackendTest
{
protected:
    void SetUp() override
    {
        ShellBackendTest::SetUp();
        m_refusing = std::make_unique<RefusingBackend>(db().enginePointer());
        opener = std::make_shared<RecordingUrlOpener>();
        opener->acceptedSchemes = {QStringLiteral("whatsapp"), QStringLiteral("https")};
        AppServices::install(m_refusing->backend(), opener);
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.3+4"));
    }
    void TearDown() override
    {
        if (!m_refusing) { // skipped before SetUp
            ShellBackendTest::TearDown();
            return;
        }
        QCoreApplication::setApplicationVersion(m_version);
        QCoreApplication::sendPostedEvents();
        AppServices::reset();
        m_refusing.reset();
        ShellBackendTest::TearDown();
    }

    FailingWritesEngine &engine() const { return m_refusing->engine(); }
    qsizetype readsOf(const QString &path) const { return engine().documentReads().count(path); }
    void publishVersion(const docdb::Map &record)
    {
        setDoc(QStringLiteral("app_config/version"), record);
    }

    std::shared_ptr<RecordingUrlOpener> opener;

private:
    std::unique_ptr<RefusingBackend> m_refusing;
    QString m_version;
};

} // namespace zelvanor::testing
