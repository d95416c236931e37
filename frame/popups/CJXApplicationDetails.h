#pragma once

#include "frame/popups/CJXModalWindow.h"

#include <QString>

// Popup with the details of an application and of the device.
class CJXApplicationDetails : public CJXModalWindow {
    Q_OBJECT
public:
    explicit CJXApplicationDetails(QWidget* parent);
    ~CJXApplicationDetails() override;

    void SetApplication(QString& name);
    QString GetApplication() const { return m_strApplication; }
    // Runs the popup modally.
    void Show();

private:
    QString m_strApplication;
};
