#pragma once

#include "frame/widgets/CJXLabelWithBackground.h"

#include <QPixmap>
#include <QString>

class QFocusEvent;
class QKeyEvent;

// A picture label with a second background while it has the focus; Enter
// asks its owner to edit what it shows.
class CJXLabelWithFocus : public CJXLabelWithBackground {
    Q_OBJECT
public:
    explicit CJXLabelWithFocus(QWidget* parent = nullptr);
    ~CJXLabelWithFocus() override;

    void SetFocusedBackground(const QPixmap& pixmap);

    bool OnHardKey(int key) override;

    // Shown in the status bar when the label takes the focus.
    QString m_strStatusBarMessage;

signals:
    void signalEdit();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_FocusedBackground;
};
