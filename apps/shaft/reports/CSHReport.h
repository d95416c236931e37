#pragma once

#include "apps/shaft/shell/CSHWindow.h"

#include <QColor>
#include <QFont>
#include <QString>

class CBCoupling;
class CJXMenu;
class CJXSelectionTable;
class CRReport;
class QGridLayout;
class QSpacerItem;

// The report screen's form, as the form compiler writes it.
class Ui_CSHReport {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    CJXSelectionTable* tableWidget = nullptr;
    QSpacerItem* spacerItem1 = nullptr;

    void setupUi(CJXWindow* CSHReport);
    void retranslateUi(CJXWindow* CSHReport);
};

namespace Ui {
class CSHReport : public Ui_CSHReport { };
} // namespace Ui

// The report screen: prints the current machine-train document as a full,
// graphic, text or pipe-strain report on the printer of the printer
// service, or writes it as a PDF file on the memory stick or, when no stick
// can be used, in the user directory. A fifth row switches PDF output on for
// this visit while the printer settings do not already ask for it.
class CSHReport : public CSHWindow, public Ui::CSHReport {
    Q_OBJECT
public:
    // Rows of the table; the row is the report kind.
    enum : int { ROW_FULL = 0, ROW_GRAPHIC = 1, ROW_TEXT = 2, ROW_PIPE_STRAIN = 3, ROW_PDF = 4 };
    // Window-menu items.
    enum : int { MENU_PRINT = 1, MENU_BACK = 2, MENU_PRINTER_SETTINGS = 3, MENU_CANCEL_JOBS = 4 };
    static constexpr int WINDOW_PRINTER_SETTINGS = CSHWindowManager::WINDOW_PRINTER_SETTINGS;
    // At most this many bytes free in the user directory are too few for a PDF file.
    static constexpr quint64 USER_DIRECTORY_MIN_FREE = 1250000;
    // More pending jobs than this refuse a new one.
    static constexpr int MAX_PENDING_JOBS = 3;
    // Waits of a print job; tests lower them. The finished hint follows the
    // end of printing after s_iFinishedDelayMs.
    static int s_iUsbPowerWaitMs;
    static int s_iFinishedDelayMs;
    static int s_iFinishedWaitMs;

    explicit CSHReport(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHReport() override;

    void WindowCreated() override;
    void LimitWidgetSizes() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void InitializeMenu(CJXMenu& menu) override;
    void OnMenuOption(int option) override;
    bool OnHardKey(int key) override;
    bool OnJoystick(int key) override;

    void UpdateRows();
    void PrintReport();

    // The report kinds.
    void BuildFullReport(CRReport* report, QFont font);
    void BuildGraphicReport(CRReport* report, QFont font);
    void BuildTextReport(CRReport* report, QFont font);
    void BuildPipeStrainReport(CRReport* report, QFont font);
    static bool HasIncompleteCouplingMeasurement();
    static bool IsIncompleteCouplingMeasurement(CBCoupling* coupling);
    static bool HasMeasuredSoftFoot();
    static bool HasPipeStrainMeasurements();
    // Points the printer service's printer at a PDF file in the user
    // directory named after the document and the printing time: 1 ready,
    // 3 too little space there. Also used by the pipe-strain wizard.
    static int PrepareUserDirectoryPdf();

    bool IsBusy() const { return m_bBusy; }
    int GetCurrentRow() const { return m_iCurrentRow; }

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateToolbar(int a_iRow, int, int, int);
    void slotUpdateHint();
    void ShowFinishedPrintMessage();
    void slotShowFinishedMessage();

private:
    void TogglePdfOutput();
    static int PdfRowStatusText();
    // The text, picture and status-bar text of a row as it reads now.
    QString RowText(int row) const;
    static long RowPicture(int row);
    void ShowStickSearchHint();
    void EndBusy();

    int m_iCurrentRow = 0;
    QString m_strPrinterName;
    bool m_bPdfChosenHere = false;
    bool m_bBusy = false;
    QColor m_colorTextReport;
    QColor m_colorFullReport;
    QColor m_colorPipeStrainReport;
    QColor m_colorGraphicReport;
    bool m_bCheckJobsOnHint = false;
};
