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

    bool start();
    void stop();
    void pause();
    void resume();
    QString host() const;

private:
    QProcess m_process;
    quint16 m_port = 0;
    bool m_paused = false;
};

} // namespace zelvanor::testing
