#pragma once

#include "frame/popups/CJXPopUp.h"

#include <QPixmap>
#include <QString>

class QGridLayout;
class QLabel;
class QPainter;
class QRect;
class QSpacerItem;
class QWidget;

// The details popup's form, as the form compiler writes it.
class Ui_FJXApplicationDetails {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QLabel* m_pLAppName = nullptr;
    QLabel* m_pLAppNameEdit = nullptr;
    QLabel* m_pLAppVer = nullptr;
    QLabel* m_pLAppVerEdit = nullptr;
    QLabel* m_pLAppBuild = nullptr;
    QLabel* m_pLAppBuildEdit = nullptr;
    QLabel* m_pLAppDate = nullptr;
    QLabel* m_pLAppDateEdit = nullptr;
    QLabel* m_pLMSPVer = nullptr;
    QLabel* m_pLMSPVerEdit = nullptr;
    QLabel* m_pLAppSN = nullptr;
    QLabel* m_pLAppSNEdit = nullptr;
    QLabel* m_pLAppExtra = nullptr;
    QLabel* m_pLAppExtraEdit = nullptr;
    QLabel* m_pLAppTotal = nullptr;
    QLabel* m_pLAppTotalEdit = nullptr;

    void setupUi(QWidget* FJXApplicationDetails);
    void retranslateUi(QWidget* FJXApplicationDetails);
};

namespace Ui {
class FJXApplicationDetails : public Ui_FJXApplicationDetails { };
} // namespace Ui

// Popup with the details of an application and of the device; a hidden
// keypad sequence shows diagnostics in three of its lines.
class CJXApplicationDetails : public CJXPopUp, public Ui::FJXApplicationDetails {
    Q_OBJECT
public:
    explicit CJXApplicationDetails(QWidget* parent);
    ~CJXApplicationDetails() override;

    void SetApplication(QString& name);
    QString GetApplication() const { return m_strApplication; }
    // Runs the popup modally, then pops the status message it pushed.
    void Show();
    void UpdateToolbarMessage();
    void ReadSettings();
    QString GetFilesUsageText();

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    bool SetupSkin() override;

private:
    void Init();
    void ShowDiagnostics();

    QPixmap m_backgroundPixmap;
    QString m_strApplication;
    int m_iKeySequence = 0;
};
