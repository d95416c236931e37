/*
 * Declares the hint bubble. Twelve static Show overloads, three per skin, feed the private
 * ShowHint, which builds, skins, sizes, places and times a new widget. HideMessage and
 * RepaintMessage act on the hint that s_pCurrentHintWidget names.
 */
#pragma once

#include "frame/widgets/CJXPixmapFrame.h"
#include "frame/widgets/CJXWidget.h"

#include <QRect>
#include <QString>

// A short text in a skinned bubble over a screen. At most one is shown: a
// new one closes the previous one. It closes after its time-out or at the
// next hard key.
class CJXHintWidget : public CJXWidget {
    Q_OBJECT
public:
    // SetupSkin maps 2, 3 and 4 to their frames; 1 and any other value get the info frame.
    enum EHintType { HINT_INFO = 1, HINT_WARNING = 2, HINT_ERROR = 3, HINT_INFO2 = 4 };
    // Pixel sizes. MAX_WIDTH caps the width of wrapped hints and STRIP_WIDTH is a non-centred
    // bar's width. STATUS_BAR_HEIGHT and TITLE_HEIGHT keep hints clear of the screen's status bar
    // and title.
    enum : int { MAX_WIDTH = 210, STRIP_WIDTH = 320, STATUS_BAR_HEIGHT = 19, TITLE_HEIGHT = 19 };
    // Font id the constructor passes to CDSDisplayScheme::GetFont.
    static constexpr int HINT_FONT = 265;

    CJXHintWidget(QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CJXHintWidget() override;

    // BottomLeftCorner sits above the status bar and the top corners sit below the title; the
    // timeout is in seconds.
    static void ShowMessage(
        QWidget* parent, const QString& text, Qt::Corner corner, int timeout, bool noKeyClose);
    // The rect is in the parent's coordinates. The hint goes just below or just above it,
    // whichever fits first.
    static void ShowMessage(QWidget* parent, const QString& text, QRect rect, int timeout, bool noKeyClose);
    // centred puts a bar in the middle of the parent; otherwise the bar is a full-width strip
    // above the status bar.
    static void ShowMessage(QWidget* parent, const QString& text, bool centred, int timeout, bool noKeyClose);
    static void ShowMessage2(
        QWidget* parent, const QString& text, Qt::Corner corner, int timeout, bool noKeyClose);
    static void ShowMessage2(QWidget* parent, const QString& text, QRect rect, int timeout, bool noKeyClose);
    static void ShowMessage2(
        QWidget* parent, const QString& text, bool centred, int timeout, bool noKeyClose);
    static void ShowWarning(
        QWidget* parent, const QString& text, Qt::Corner corner, int timeout, bool noKeyClose);
    static void ShowWarning(QWidget* parent, const QString& text, QRect rect, int timeout, bool noKeyClose);
    static void ShowWarning(QWidget* parent, const QString& text, bool centred, int timeout, bool noKeyClose);
    static void ShowError(
        QWidget* parent, const QString& text, Qt::Corner corner, int timeout, bool noKeyClose);
    static void ShowError(QWidget* parent, const QString& text, QRect rect, int timeout, bool noKeyClose);
    static void ShowError(QWidget* parent, const QString& text, bool centred, int timeout, bool noKeyClose);

    static void HideMessage();
    static void RepaintMessage();

    // Loads the frame and sets the margins, and must run before ShowInfoMessage.
    virtual void SetupSkin(EHintType type);
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    // Sizes the widget to the text, moves it in its parent and stores the text.
    void ShowInfoMessage(const QString& text, Qt::Corner corner, QRect rect, bool barForm);

    const QString& GetText() const { return m_strText; }
    // Seconds until it closes by itself; 0 when it stays.
    int GetTimeout() const { return m_iTimeout; }
    const CJXPixmapFrame& GetFrame() const { return m_Frame; }

    // The hint on screen, or null.
    static CJXHintWidget* s_pCurrentHintWidget;

public slots:
    void slotHardKeyPressed(int a_iKey, int a_iCount);
    // ShowHint calls this through a zero-delay single shot unless noKeyClose is set.
    void slotConnectHardKeys();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    static void ShowHint(EHintType type, QWidget* parent, const QString& text, Qt::Corner corner, QRect rect,
        bool barForm, int timeout, bool noKeyClose);
    void DisconnectHardKeys();
    void StopTimer();

    QString m_strText;
    // 0 while no timer runs.
    int m_iTimerId = 0;
    int m_iTimeout = 0;
    // Skin frame; it gives both the painted border and the contents margins.
    CJXPixmapFrame m_Frame;
};
