#pragma once

#include "frame/widgets/CJXButton.h"

#include <QPixmap>
#include <QRect>
#include <QString>

class QFocusEvent;
class QPaintEvent;

// An icon button drawn from three pictures: enabled or disabled over the
// focused one. Its hint goes to the status bar while it has the focus.
class CJXEnableDisableButton : public CJXButton {
    Q_OBJECT
public:
    CJXEnableDisableButton(QWidget* parent, const char* name);
    ~CJXEnableDisableButton() override;

    void SetEnableDisablePixmaps(const QPixmap& enabled, const QPixmap& disabled, const QPixmap& focused);
    // Chooses the picture only; the widget's own enabled state stays.
    void SetEnabledFlag(bool enabled) { m_bEnabled = enabled; }
    bool GetEnabledFlag() const { return m_bEnabled; }
    void SetTextRect(const QRect& rect) { m_TextRect = rect; }
    void ShowTextAlways(bool show) { m_bShowTextAlways = show; }
    void SetHintText(const QString& text);
    const QString& GetHintText() const { return m_strHintText; }
    void ShowHintText();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Init();

    QPixmap m_EnabledPixmap;
    QPixmap m_DisabledPixmap;
    QPixmap m_FocusedPixmap;
    QString m_strHintText;
    bool m_bEnabled;
    QRect m_TextRect;
    bool m_bShowTextAlways;
};
