#pragma once

#include "frame/app/CJXWindow.h"

#include <QString>
#include <QStringList>

class CJXPropertiesTable;
class QGridLayout;
class QSpacerItem;

// The printer settings screen's form, as the form compiler writes it.
class Ui_CJXMainPrinterSettings {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    CJXPropertiesTable* m_pTTableWidget = nullptr;
    QSpacerItem* spacerItem1 = nullptr;

    void setupUi(CJXWindow* CJXMainPrinterSettings);
    void retranslateUi(CJXWindow* CJXMainPrinterSettings);
};

namespace Ui {
class CJXMainPrinterSettings : public Ui_CJXMainPrinterSettings { };
} // namespace Ui

// Where reports go and on what paper: every choice goes to the printer
// service's printer at once, and the service writes its settings file when
// the screen closes.
class CJXMainPrinterSettings : public CJXWindow, public Ui::CJXMainPrinterSettings {
    Q_OBJECT
public:
    explicit CJXMainPrinterSettings(QWidget* parent = nullptr);
    ~CJXMainPrinterSettings() override;

    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    void Init();
    void ReadSettings();
    void DisplayTypePopup();
    void DisplayPaperSizePopup();
    void DisplayOrientationPopup();
    void DisplayColorPopup();
    QString GetCurrentPaperSizeString();
    QString GetCurrentOrientationString();
    QString GetCurrentColorModeString();

    static constexpr int ROW_COUNT = 4;

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateToolbar(int a_iRow, int, int, int);

private:
    // The paper size, orientation and colour popups: one of the three
    // choice kinds.
    void DisplayValuePopup(int kind);
};
