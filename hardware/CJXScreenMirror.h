#pragma once

#include "hardware/CJXFrameBuffer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWindow>

class QEvent;

// The frame buffer of a desktop run: a file at the frame-buffer device's
// path that holds what Qt shows, in the instrument's pixel format (RGB565,
// each line of the pixel memory one column of the screen), rewritten after
// every repaint. Whatever reads "/dev/fb0" (the PC link's screen, a copy of
// the boot-up screen) sees the program's screen as on the instrument.
class CJXScreenMirror : public QObject, public CJXFrameBuffer {
    Q_OBJECT
public:
    // Makes the file, installs the mirror as the frame buffer and mirrors
    // from then on; null when K4_FB_MIRROR is not set, there is no sysroot,
    // no GUI application, or the path holds something other than a plain file (a
    // real device is never replaced).
    static CJXScreenMirror* InstallForDesktopRun();

    explicit CJXScreenMirror(const QString& path);
    ~CJXScreenMirror() override;

    // Maps the file, sized for the instrument's 320 x 240 display.
    bool Open();
    // Writes what the windows show now.
    void Mirror();

    bool Hold() override;
    void Release() override;
    quint16* Memory() override;
    qint64 MemorySize() override;
    int DisplayHeight() override;
    int DisplayWidth() override;
    int Depth() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A window shown or raised goes over the others.
    void Restack(QObject* watched);

    QString m_Path;
    quint16* m_pPixels = nullptr;
    qint64 m_iBytes = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iHeld = 0;
    // Repaints come in bursts: one copy shortly after the first of them.
    QTimer m_Pending;
    // The offscreen platform keeps no stacking order, and screens stay
    // shown while another is raised over them: the windows in the order
    // they were last shown or raised, the top one last.
    QList<QPointer<QWindow>> m_Stacking;
};
