#pragma once

#include "frame/popups/CJXPopUp.h"

#include <QPoint>
#include <QString>

// A popup with a title line painted into its skin.
class CJXTitledPopup : public CJXPopUp {
    Q_OBJECT
public:
    explicit CJXTitledPopup(QWidget* parent);
    ~CJXTitledPopup() override;

    // A new text reloads the skin at the next paint; an equal one changes
    // nothing.
    virtual void SetTitle(const QString& title);
    const QString& GetTitle() const { return m_strTitle; }

    bool SetupSkin() override;
    void PaintSkin(QPainter& painter, const QRect& rect) override;

    static const QPoint TITLE_POSITION;

protected:
    QString m_strTitle;
};
