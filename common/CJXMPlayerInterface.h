#pragma once

#include <QString>

// Plays a movie in the separate movie-player program and controls it through
// a named pipe while it runs. The player is started directly (no shell) and
// stopped by the process id that was started.
class CJXMPlayerInterface {
public:
    enum EMPlayerCommands {
        MPLAYER_PAUSE = 1,
        MPLAYER_RESUME = 2,
        MPLAYER_QUIT = 3,
        MPLAYER_SEEK_BACK = 4,
        MPLAYER_SEEK_FORWARD = 5
    };

    CJXMPlayerInterface();
    explicit CJXMPlayerInterface(bool joystickSupport);
    virtual ~CJXMPlayerInterface();

    void Init();
    void SetJoystickSupport(bool on) { m_bJoystickSupport = on; }

    // The integers reach the player in the order c, d, a, b.
    bool StartMovie(int a, int b, int c, int d, const QString& movieFile, bool loop);
    void StopMovie();
    void KillMovie();

    bool MovieCommand(EMPlayerCommands command);
    bool MovieCommand(const QString& command);

    // False once the player has ended; OnExternalMoveStop runs when that is
    // first noticed.
    bool IsMovieStarted();
    bool IsMovieProcessStarted();

    // Number of the first process named name1 or name2, or -1.
    long ProccessFind(const char* name1, const char* name2);
    bool CheckProcessName(const QString& name);

    static QString GetFifoFileName();

    static const char* const PLAYER_PATH;
    static const char* const KEY_DEVICE;
    static QString s_strFifoFileName;

protected:
    virtual void OnExternalMoveStop();

private:
    CJXMPlayerInterface(const CJXMPlayerInterface&) = delete;
    CJXMPlayerInterface& operator=(const CJXMPlayerInterface&) = delete;

    int m_iPipe;
    bool m_bStarted;
    bool m_bJoystickSupport;
    int m_iPlayerPid;
};
