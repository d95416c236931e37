/*
 * Serves a screen snapshot as the one virtual file. SetSourceDirectory drops any earlier snapshot
 * and takes a new one from CPCDisplayServer. Each GetBlocks call appends one raw block with the
 * next piece, and m_nReadPosition marks how far it has got. CleanUp frees the snapshot once the
 * last piece is out, and IsSomethingLeft reports whether a snapshot is still held.
 */
#include "pclink/CPCVirtualDeviceScreen.h"

#include "hardware/CJXSystemClock.h"
#include "pclink/CPCByteBuffer.h"
#include "pclink/CPCDisplayServer.h"
#include "pclink/CPCSuperBlock.h"

#include <QDateTime>

#include <new>

const QString CPCVirtualDeviceScreen::s_strVirtualFileName = QStringLiteral("/device/fb0");
const QString CPCVirtualDeviceScreen::s_strParentDirectory = QStringLiteral("/device");

CPCVirtualDeviceScreen::CPCVirtualDeviceScreen() = default;

CPCVirtualDeviceScreen::~CPCVirtualDeviceScreen()
{
    CleanUp();
}

void CPCVirtualDeviceScreen::CleanUp()
{
    m_nReadPosition = 0;
    delete m_pScreenBuffer;
    m_pScreenBuffer = nullptr;
}

QStringList CPCVirtualDeviceScreen::GetFileList(const QString& directory)
{
    // Only these three exact names count: a trailing slash or a different case lists nothing.
    if (directory == QLatin1String("/") || directory == s_strParentDirectory || directory == s_strVirtualFileName)
        return QStringList(s_strVirtualFileName);
    return QStringList();
}

void CPCVirtualDeviceScreen::SetSourceDirectory(const QString& directory)
{
    // Every new directory starts over, so a changed screen is seen by the next transfer.
    CleanUp();
    if (GetFileList(directory).isEmpty())
        return;
    m_pScreenBuffer = new (std::nothrow) CPCByteBuffer;
    if (!m_pScreenBuffer || !CPCDisplayServer::GetCurrentScreen(m_pScreenBuffer))
        CleanUp();
}

bool CPCVirtualDeviceScreen::IsSomethingLeft()
{
    return m_pScreenBuffer != nullptr;
}

int CPCVirtualDeviceScreen::GetBlocks(CPCByteBuffer* out)
{
    if (!out || !m_pScreenBuffer)
        return 0;
    const int length = int(m_pScreenBuffer->GetLength());
    CPCByteBuffer payload;
    CPCBlockText::Append(payload, s_strVirtualFileName);
    CPCBlockText::AppendTime(payload, CJXSystemClock::Instance()->LocalNow());
    // Four zero 16-bit words follow the time.
    for (int i = 0; i < 4; ++i)
        payload.Append(short(0));
    // A budget below one byte would never finish the snapshot.
    const int budget = m_nSingleBlockMaxSize > 0 ? m_nSingleBlockMaxSize : 1;
    // With a length of 2500 and a budget of 1000 the pieces are 1000, 1000 and 500, announcing
    // 1500, 500 and 0 bytes still to come.
    const int piece = qMin(budget, length - m_nReadPosition);
    if (piece > 0 && !payload.Create(payload.GetLength() + 8 + static_cast<unsigned long>(piece))) {
        // No memory for the piece: an empty one, the same piece next time.
        payload.Append(long(0));
        payload.Append(long(0));
    } else {
        const int start = m_nReadPosition;
        m_nReadPosition += piece;
        // The count still to come is taken after the position moves, so the last piece announces
        // 0.
        payload.Append(long(length - m_nReadPosition));
        payload.Append(long(piece));
        payload.Append(m_pScreenBuffer->GetBuffer() + start, static_cast<unsigned long>(piece));
    }
    // The block goes behind whatever out already holds.
    out->Append(CPCSuperBlock::TYPE_RAW);
    out->Append(long(payload.GetLength()));
    out->Append(&payload);
    // After the last piece IsSomethingLeft turns false and the next call returns 0.
    if (m_nReadPosition >= length)
        CleanUp();
    return 1;
}
