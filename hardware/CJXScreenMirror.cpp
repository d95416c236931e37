#include "hardware/CJXScreenMirror.h"

#include "platform/CJXPlatform.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Long enough to take a burst of repaints in one copy, short against a key.
const int SCREEN_MIRROR_DELAY_MS = 40;
// The instrument's display, whatever size Qt's screen has on this machine.
const int SCREEN_MIRROR_WIDTH = 320;
const int SCREEN_MIRROR_HEIGHT = 240;
} // namespace

CJXScreenMirror* CJXScreenMirror::InstallForDesktopRun()
{
    if (qEnvironmentVariableIsEmpty("K4_FB_MIRROR") || CJXPlatform::Sysroot().isEmpty())
        return nullptr;
    auto* mirror = new CJXScreenMirror(CJXPlatform::Path("/dev/fb0"));
    if (!mirror->Open()) {
        delete mirror;
        return nullptr;
    }
    CJXFrameBuffer::SetInstance(mirror);
    QCoreApplication::instance()->installEventFilter(mirror);
    mirror->Mirror();
    return mirror;
}

CJXScreenMirror::CJXScreenMirror(const QString& path)
    : m_Path(path)
{
    m_Pending.setSingleShot(true);
    m_Pending.setInterval(SCREEN_MIRROR_DELAY_MS);
    connect(&m_Pending, &QTimer::timeout, this, &CJXScreenMirror::Mirror);
}

CJXScreenMirror::~CJXScreenMirror()
{
    if (CJXFrameBuffer::IsInstalled() && CJXFrameBuffer::Instance() == this)
        CJXFrameBuffer::SetInstance(nullptr);
    if (m_pPixels)
        munmap(m_pPixels, size_t(m_iBytes));
}

bool CJXScreenMirror::Open()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || m_pPixels)
        return false;
    const QByteArray path = QFile::encodeName(m_Path);
    const int fd = open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct stat info {};
    const int width = SCREEN_MIRROR_WIDTH;
    const int height = SCREEN_MIRROR_HEIGHT;
    const qint64 bytes = qint64(width) * height * 2;
    // Only a plain file of ours: never a device or another's file.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid() || bytes <= 0
        || ftruncate(fd, off_t(bytes)) != 0) {
        close(fd);
        return false;
    }
    void* mapped = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED)
        return false;
    m_pPixels = static_cast<quint16*>(mapped);
    m_iBytes = bytes;
    m_iWidth = width;
    m_iHeight = height;
    return true;
}

void CJXScreenMirror::Mirror()
{
    if (!m_pPixels)
        return;
    // Every window where it stands: those never shown or raised since the
    // mirror began in the order they were made, then the others as they
    // were stacked, so popups and message boxes lie over the screen they
    // were opened from and a screen raised again over the one it left.
    QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    QList<QWindow*> stacked;
    for (const QPointer<QWindow>& window : m_Stacking)
        if (window && windows.removeOne(window.data()))
            stacked.append(window.data());
    windows += stacked;
    QImage screen(m_iWidth, m_iHeight, QImage::Format_RGB16);
    screen.fill(Qt::black);
    {
        QPainter painter(&screen);
        for (QWindow* window : windows) {
            if (!window->isVisible() || window->type() == Qt::Desktop || !window->screen())
                continue;
            const QPixmap shown = window->screen()->grabWindow(window->winId());
            if (!shown.isNull())
                painter.drawPixmap(window->geometry().topLeft(), shown);
        }
    }
    // The panel is mounted turned: pixel (x, y) at x * height + y.
    for (int y = 0; y < m_iHeight; ++y) {
        const auto* line = reinterpret_cast<const quint16*>(screen.constScanLine(y));
        for (int x = 0; x < m_iWidth; ++x)
            m_pPixels[qint64(x) * m_iHeight + y] = line[x];
    }
}

void CJXScreenMirror::Restack(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    QWindow* window = widget && widget->isWindow() ? widget->windowHandle() : nullptr;
    if (!window)
        return;
    m_Stacking.removeAll(QPointer<QWindow>(window));
    m_Stacking.removeAll(QPointer<QWindow>());
    m_Stacking.append(window);
}

bool CJXScreenMirror::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::ZOrderChange:
        Restack(watched);
        if (!m_Pending.isActive())
            m_Pending.start();
        break;
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Expose:
        if (!m_Pending.isActive())
            m_Pending.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool CJXScreenMirror::Hold()
{
    if (!m_pPixels)
        return false;
    ++m_iHeld;
    return true;
}

void CJXScreenMirror::Release()
{
    if (m_iHeld > 0)
        --m_iHeld;
}

quint16* CJXScreenMirror::Memory()
{
    return m_iHeld > 0 ? m_pPixels : nullptr;
}

qint64 CJXScreenMirror::MemorySize()
{
    return m_iHeld > 0 ? m_iBytes : 0;
}

int CJXScreenMirror::DisplayHeight()
{
    return m_iHeight;
}

int CJXScreenMirror::DisplayWidth()
{
    return m_iWidth;
}

int CJXScreenMirror::Depth()
{
    return 16;
}
