#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>

#include <functional>
#include <memory>

namespace zelvanor::testing {

// The official Firebase JS SDK in a Node process of its own (tests/hosted/js/firestore_peer.mjs),
// on the emulator named by FIRESTORE_EMULATOR_HOST. Requests and answers are JSON lines; the
// calls below run the event loop until the answer comes.
class JsPeer
{
public:
    // `uid` empty: the emulator's owner, past every rule; otherwise that user, through them.
    explicit JsPeer(const QString &uid = {});
    ~JsPeer();
    JsPeer(const JsPeer &) = delete;
    JsPeer &operator=(const JsPeer &) = delete;

    // Starts Node and waits for the SDK to be loaded; false with `error` filled when it cannot.
    bool start(QString *error);

    // Sends `request` (an "op" and its arguments) and returns the answer; one with "ok" false
    // and an "error" when the peer fails it or says nothing within `seconds`.
    QJsonObject request(QJsonObject request, int seconds = 60);

    // The events (live-query snapshots, listener errors) heard so far, oldest first.
    const QList<QJsonObject> &events() const { return m_events; }
    // Runs the event loop until an event matches or `seconds` pass.
    bool waitForEvent(const std::function<bool(const QJsonObject &)> &matches, int seconds = 60);

private:
    void readLines();

    QString m_uid;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_partial;
    QList<QJsonObject> m_events;
    QList<QJsonObject> m_answers;
    int m_nextId = 1;
    bool m_ready = false;
};

// The value tags the peer speaks, to build requests with.
QJsonObject jsNumber(double value);
QJsonObject jsSpecialNumber(const QString &special); // "-0", "Infinity", "NaN"
QJsonObject jsString(const QString &value);
QJsonObject jsTagged(const QString &tag); // "null", "serverTimestamp"
QJsonObject jsBool(bool value);
QJsonObject jsTimestamp(qint64 seconds, int nanos);
QJsonObject jsBytes(const QByteArray &bytes);
QJsonObject jsIncrement(double by);
QJsonObject jsArray(const QList<QJsonObject> &elements);
QJsonObject jsMap(const QJsonObject &fields);

} // namespace zelvanor::testing
