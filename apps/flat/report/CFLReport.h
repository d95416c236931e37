#pragma once

#include "apps/flat/app/CFLWindow.h"
#include "apps/level/report/CLVReport.h"

#include <QFont>
#include <QString>

class CRReport;
class QWidget;

// The report screen's form, as the form compiler writes it.
class Ui_CFLReport : public CLVReportForm {
public:
    void setupUi(CFLWindow* CFLReport) { SetupForm(CFLReport, "CFLReport"); }
    void retranslateUi(CFLWindow* CFLReport) { RetranslateForm(CFLReport, "CFLReport"); }
};

namespace Ui {
class CFLReport : public Ui_CFLReport { };
} // namespace Ui

// Window 30005: prints the current surface as a text or a graphical report
// on the default printer, or writes it as a PDF file on the memory stick; a
// third row switches the output to PDF while the screen stays open.
class CFLReport : public CLVReport<CFLReport, CFLWindow>, public Ui::CFLReport {
    Q_OBJECT
public:
    // The output row shows the printer, as the straightness program's.
    static constexpr long OUTPUT_ROW_PICTURE = 0x300000C;
    static constexpr int TEXT_ROW_HINT = 5400;
    static constexpr int GRAPHICAL_ROW_HINT = 5401;
    // Without a printer service the screen stops at once.
    static constexpr bool FOCUS_BACK_WITHOUT_PRINTER = false;

    explicit CFLReport(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLReport() override;

    // The two reports, filled into `report`; nothing without one.
    static void CreateTextReport(CRReport* report, QFont font);
    static void CreateGraphicalReport(CRReport* report, QFont font);
    // The report of a row; nothing for another row.
    static void BuildReport(int row, CRReport* report, const QFont& font);

    QString& m_sPrinterName = m_strChosenPrinter;
    bool& m_bPdfSelected = m_bPdfChosen;
    bool& m_bPrintingLocked = m_bLocked;
    bool& m_bCheckJobsHint = m_bJobsHint;

public slots:
    void slotUserChoose(int a_iRow) { ChooseRow(a_iRow); }
    void slotUpdateStatusBar(int a_iRow, int, int, int) { ShowRowStatus(a_iRow); }
    void slotUpdateHint() { ShowRowHint(); }
    void ShowFinishedPrintMessage() { FinishPrint(); }
};
