#pragma once

#include "apps/flat/app/CFLWindow.h"

#include <QColor>
#include <QFont>
#include <QString>

class CJXMenu;
class CJXSelectionTable;
class CRReport;
class QGridLayout;
class QSpacerItem;

// The report screen's form, as the form compiler writes it.
class Ui_CFLReport {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    CJXSelectionTable* m_pTableWidget = nullptr;
    QSpacerItem* spacerItem1 = nullptr;

    void setupUi(CFLWindow* CFLReport);
    void retranslateUi(CFLWindow* CFLReport);
};

namespace Ui {
class CFLReport : public Ui_CFLReport { };
} // namespace Ui

// Window 30005: prints the current surface as a text or a graphical report
// on the default printer, or writes it as a PDF file on the memory stick; a
// third row switches the output to PDF while the screen stays open. The
// straightness program keeps a twin of its own.
class CFLReport : public CFLWindow, public Ui::CFLReport {
    Q_OBJECT
public:
    enum : int { ROW_TEXT = 0, ROW_GRAPHICAL = 1, ROW_OUTPUT = 2 };
    enum : int { MENU_PRINT = 1, MENU_BACK = 2, MENU_PRINTER_SETTINGS = 3, MENU_CANCEL_JOBS = 4 };
    static constexpr int WINDOW_PRINTER_SETTINGS = 30010;
    static constexpr int MAX_PENDING_JOBS = 3;
    static constexpr int FINISHED_DELAY_MS = 2000;
    // Blocking waits of the printing run; tests shorten them.
    static int s_iUsbPowerWaitMs;
    static int s_iFinishedWaitMs;

    static const QColor STANDARD_REPORT_COLOR;

    explicit CFLReport(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLReport() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;

    void PrintReport();
    // The two reports, filled into `report`; nothing without one.
    static void CreateTextReport(CRReport* report, QFont font);
    static void CreateGraphicalReport(CRReport* report, QFont font);
    void UpdateRows();
    void ShowStartPrintMessage();

    int m_iCurrentRow;
    QString m_sPrinterName;
    bool m_bPdfSelected;
    bool m_bPrintingLocked;
    bool m_bCheckJobsHint;

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateStatusBar(int a_iRow, int a_iColumn, int a_iPrevRow, int a_iPrevColumn);
    void slotUpdateHint();
    void ShowFinishedPrintMessage();

private:
    void SwitchOutput();
    QString RowText(int row) const;
};
