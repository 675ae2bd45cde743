/*
 * Runs the JS peer as a Node child process and talks to it in newline-separated JSON. start
 * launches node with the peer script and module folder, then turns the event loop until readLines
 * has seen the ready event. readLines splits stdout into whole lines: a line with an "id" is an
 * answer, "ready" sets m_ready, and anything else non-empty is an event. request stamps each
 * request with a fresh id, writes it to stdin, and waits for the answer with that id. The js*
 * functions build the tagged values that requests carry.
 */
#include "tests/hosted/js_peer.h"

#include "tests/support/process_events_until.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <algorithm>

namespace zelvanor::testing {

JsPeer::JsPeer(const QString &uid) : m_uid(uid) {}

JsPeer::~JsPeer()
{
    // Closing the write channel ends the peer's stdin. The destructor waits 15 s for it to exit on
    // its own, then kills it and waits up to 5 s more.
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // Closing stdin lets the peer close its clients; it is killed if it does not.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(15000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

bool JsPeer::start(QString *error)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) {
        *error = QStringLiteral("node is not on PATH");
        return false;
    }
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With an empty uid, any ZELVANOR_PEER_UID inherited from the test's environment is removed,
    // so the peer runs as the owner.
    if (m_uid.isEmpty())
        environment.remove(QStringLiteral("ZELVANOR_PEER_UID"));
    else
        environment.insert(QStringLiteral("ZELVANOR_PEER_UID"), m_uid);
    m_process->setProcessEnvironment(environment);
    // The peer's stderr goes straight to the test's stderr, which leaves stdout to the protocol
    // alone.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The handler is connected before start so that no output, the ready line included, can arrive
    // before anyone listens.
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput,
                     [this]() { readLines(); });
    m_process->start(node, {QStringLiteral(ZELVANOR_PEER_SCRIPT),
                            QStringLiteral(ZELVANOR_NODE_MODULES)});
    if (!m_process->waitForStarted(30000)) {
        *error = QStringLiteral("node did not start: ") + m_process->errorString();
        return false;
    }
    // Loading the SDK takes a few seconds on a busy machine.
    if (!processEventsUntil([this]() { return m_ready || m_process->state() == QProcess::NotRunning; }, 120)
        || !m_ready) {
        *error = QStringLiteral("the JS peer did not become ready");
        return false;
    }
    return true;
}

QJsonObject JsPeer::request(QJsonObject request, int seconds)
{
    // Ids start at 1 and grow by one per request, so an answer matches its request even if answers
    // come back in a different order.
    const int id = m_nextId++;
    request.insert(QStringLiteral("id"), id);
    m_process->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    const auto answered = [this, id]() {
        for (qsizetype i = 0; i < m_answers.size(); ++i) {
            if (m_answers[i].value(QStringLiteral("id")).toInt() == id)
                return true;
        }
        return false;
    };
    // A timeout, or node exiting first, yields a failure answer shaped like the peer's own, with
    // "ok" false and an "error".
    if (!processEventsUntil([&]() { return answered() || m_process->state() == QProcess::NotRunning; },
                 seconds)
        || !answered()) {
        return {{QStringLiteral("ok"), false},
                {QStringLiteral("error"), QStringLiteral("the JS peer did not answer")}};
    }
    for (qsizetype i = 0; i < m_answers.size(); ++i) {
        if (m_answers[i].value(QStringLiteral("id")).toInt() == id)
            return m_answers.takeAt(i);
    }
    return {};
}

bool JsPeer::waitForEvent(const std::function<bool(const QJsonObject &)> &matches, int seconds)
{
    // Events are never removed, so an event heard before this call matches at once.
    return processEventsUntil([&]() { return std::any_of(m_events.begin(), m_events.end(), matches); },
                   seconds);
}

void JsPeer::readLines()
{
    m_partial += m_process->readAllStandardOutput();
    qsizetype end;
    // Bytes after the last newline stay in m_partial until a later read completes the line. For
    // example, "ab\ncd" files "ab" and keeps "cd".
    while ((end = m_partial.indexOf('\n')) >= 0) {
        const QByteArray line = m_partial.left(end);
        m_partial.remove(0, end + 1);
        // A line that is not a JSON object parses to an empty object, which the last branch drops.
        const QJsonObject message = QJsonDocument::fromJson(line).object();
        // Any message carrying an id is taken as an answer, even if it also names an event.
        if (message.contains(QStringLiteral("id")))
            m_answers.append(message);
        else if (message.value(QStringLiteral("event")).toString() == QStringLiteral("ready"))
            m_ready = true;
        else if (!message.isEmpty())
            m_events.append(message);
    }
}

namespace {

QJsonObject tagged(const QString &tag, const QString &key, const QJsonValue &value)
{
    // Produces {"t": tag, key: value}, the shape most js* helpers share.
    return {{QStringLiteral("t"), tag}, {key, value}};
}

} // namespace

QJsonObject jsNumber(double value) { return tagged("number", "v", value); }
QJsonObject jsSpecialNumber(const QString &special)
{
    return tagged("number", "special", special);
}
QJsonObject jsString(const QString &value) { return tagged("string", "v", value); }
QJsonObject jsTagged(const QString &tag) { return {{QStringLiteral("t"), tag}}; }
QJsonObject jsBool(bool value) { return tagged("bool", "v", value); }
QJsonObject jsTimestamp(qint64 seconds, int nanos)
{
    return {{"t", "timestamp"}, {"seconds", seconds}, {"nanos", nanos}};
}
QJsonObject jsBytes(const QByteArray &bytes)
{
    return tagged("bytes", "base64", QString::fromLatin1(bytes.toBase64()));
}
QJsonObject jsIncrement(double by) { return tagged("increment", "v", by); }
QJsonObject jsArray(const QList<QJsonObject> &elements)
{
    QJsonArray array;
    for (const QJsonObject &element : elements)
        array.append(element);
    return tagged("array", "v", array);
}
QJsonObject jsMap(const QJsonObject &fields) { return tagged("map", "v", fields); }

} // namespace zelvanor::testing
