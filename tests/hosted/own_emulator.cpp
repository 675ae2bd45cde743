#include "tests/hosted/own_emulator.h"

#include "tests/support/process_events_until.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <signal.h>

namespace zelvanor::testing {

OwnEmulator::OwnEmulator()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    m_port = probe.serverPort();
}

OwnEmulator::~OwnEmulator()
{
    stop();
}

bool OwnEmulator::start()
{
    m_process.setProgram(QStringLiteral("java"));
    m_process.setArguments(
        {QStringLiteral("-cp"), qEnvironmentVariable("ZELVANOR_FIRESTORE_EMULATOR_JAR"),
         QStringLiteral("com.google.cloud.datastore.emulator.firestore.CloudFirestore"),
         QStringLiteral("--host=127.0.0.1"), QStringLiteral("--port=%1").arg(m_port),
         QStringLiteral("--project_id=%1").arg(qEnvironmentVariable("ZELVANOR_EMULATOR_PROJECT"))});
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start();
    return processEventsUntil(
        [&] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            return socket.waitForConnected(200);
        },
        60);
}

void OwnEmulator::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    resume();
    m_process.kill();
    m_process.waitForFinished(10000);
}

void OwnEmulator::pause()
{
    if (m_process.state() != QProcess::NotRunning && !m_paused) {
        ::kill(pid_t(m_process.processId()), SIGSTOP);
        m_paused = true;
    }
}

void OwnEmulator::resume()
{
    if (m_paused) {
        ::kill(pid_t(m_process.processId()), SIGCONT);
        m_paused = false;
    }
}

QString OwnEmulator::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

} // namespace zelvanor::testing
