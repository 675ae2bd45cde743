/*
 * Runs a private Firestore emulator as a java child process on a loopback port picked when the
 * object is built. start launches it and blocks, without turning the event loop, until the port
 * accepts connections and a first commit has been stored. stop kills it, and pause and resume send
 * SIGSTOP and SIGCONT to its pid. m_paused keeps those two signals paired, and stop resumes before
 * killing.
 */
#include "tests/hosted/own_emulator.h"

#include "plugins/document_db/engines/firestore/firestore_client.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <thread>

#include <signal.h>

namespace zelvanor::testing {

OwnEmulator::OwnEmulator()
{
    QTcpServer probe;
    // Port 0 lets the system choose a free port. The probe closes when the constructor returns, so
    // the port is free, but not held, when java later binds it.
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
    // The emulator's stdout is discarded, while its stderr is forwarded.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start();
    const QDeadlineTimer deadline(std::chrono::seconds(60));
    // Connections are polled every 100 ms, for at most 60 s in all.
    while (!accepts()) {
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return storesAWrite();
}

bool OwnEmulator::accepts() const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    // Each connect attempt waits at most 200 ms.
    return socket.waitForConnected(200);
}

bool OwnEmulator::storesAWrite() const
{
    namespace v1 = google::firestore::v1;
    const docdb::firestore::ResourceNames names(qEnvironmentVariable("ZELVANOR_EMULATOR_PROJECT"),
                                                QStringLiteral("(default)"));
    auto stub = v1::Firestore::NewStub(
        grpc::CreateChannel(host().toStdString(), grpc::InsecureChannelCredentials()));
    grpc::ClientContext context;
    context.AddMetadata("authorization", "Bearer owner");
    context.AddMetadata("google-cloud-resource-prefix", names.database());
    // wait_for_ready makes the commit wait for the channel instead of failing at once, within the
    // 60 s deadline below.
    context.set_wait_for_ready(true);
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(60));
    v1::CommitRequest request;
    request.set_database(names.database());
    v1::Document *document = request.add_writes()->mutable_update();
    document->set_name(names.documentName(docdb::Path::parse("started/first")));
    (*document->mutable_fields())["n"].set_integer_value(1);
    v1::CommitResponse response;
    return stub->Commit(&context, request, &response).ok();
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
