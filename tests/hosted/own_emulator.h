#pragma once

#include <QProcess>
#include <QString>

namespace zelvanor::testing {

// A Firestore emulator of a test's own, so that stopping it disturbs no other test. It can be
// killed (it comes back empty) or paused and resumed by its pid (it keeps its documents; while
// paused it accepts connections and never answers, as a dropped network does).
class OwnEmulator
{
public:
    OwnEmulator();
    ~OwnEmulator();

    // Up once it has stored a write of its own, made without turning the event loop so that
    // nothing of an engine's runs meanwhile: an emulator just started can attach a listen
    // target that comes with its first writes to a copy of the database that no later write
    // reaches (a new listen sees them), which a service that is back does not do.
    bool start();
    void stop();
    void pause();
    void resume();
    QString host() const;

private:
    bool accepts() const;
    bool storesAWrite() const;

    QProcess m_process;
    quint16 m_port = 0;
    bool m_paused = false;
};

} // namespace zelvanor::testing
