/*
 * Declares the single status bar: static calls set its message and its battery display, and the
 * instance paints the text, the key pictures and the battery warning.
 */
#pragma once

#include "common/CJXSingleton.h"
#include "frame/widgets/CJXBatteryWidget.h"

#include <QPixmap>
#include <QRegExp>
#include <QString>
#include <QVector>

// The one-line status bar at the bottom of every screen, one per process:
// the current hint text with key pictures in place of "$KEY_..." names, and
// a battery warning at its right end.
class CJXStatusBarWidget : public CJXBatteryWidget, public CJXSingleton<CJXStatusBarWidget> {
    Q_OBJECT
public:
    enum : int { BAR_WIDTH = 320, BAR_HEIGHT = 19 };
    static constexpr long PICTURE_BATTERY_EMPTY = 0x4000033;
    static constexpr long PICTURE_BATTERY_LOW = 0x4000034;

    CJXStatusBarWidget();
    ~CJXStatusBarWidget() override;

    static void ShowMessage(const QString& text);
    // AddMessage saves the current message before showing a new one; RestoreMessage and
    // RemoveRestoredMessage pop it again.
    static void AddMessage(const QString& text);
    static void RestoreMessage();
    static void RemoveRestoredMessage();
    // Sets the text and repaints whether or not hints are visible.
    void ShowInfoMessage(const QString& text);
    static void SetHintVisible(bool visible) { s_bIsHintVisible = visible; }
    static bool IsHintVisible() { return s_bIsHintVisible; }
    static void SetBatteryStatusDisplay(bool display);

    void OnBattery(int state) override;
    static void TranlateKeyPixampsToText(QString& text);
    bool GetInfoPixmap(QPixmap& pixmap, QString name);
    void DrawTextWithGraphics(QPainter& painter, QRect& rect, const QString& text);
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    const QString& GetCurrentMessage() const { return m_strCurrentMessage; }
    int GetMessageStackSize() const { return m_MessageStack.size(); }
    bool IsBatteryWarningShown() const { return m_bWarningShown; }

private:
    void UpdateBatteryStatusAndPixmap(int state);

    // Saved messages, with the last one on top.
    QVector<QString> m_MessageStack;
    QString m_strCurrentMessage;
    // The battery picture loaded last; it is drawn only while m_bWarningShown is set.
    QPixmap m_InfoPixmap;
    QRegExp m_Placeholder;
    bool m_bWarningShown = false;
    // SetBatteryStatusDisplay clears this to keep the battery warning off the bar.
    bool m_bBatteryDisplay = true;

    static bool s_bIsHintVisible;
};
