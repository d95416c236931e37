#pragma once

#include "apps/level/report/CLVReport.h"
#include "apps/straight/app/CSTWindow.h"

#include <QFont>
#include <QString>

class CRReport;
class QWidget;

// The report screen's form, as the form compiler writes it.
class Ui_CSTReport : public CLVReportForm {
public:
    void setupUi(CSTWindow* CSTReport) { SetupForm(CSTReport, "CSTReport"); }
    void retranslateUi(CSTWindow* CSTReport) { RetranslateForm(CSTReport, "CSTReport"); }
};

namespace Ui {
class CSTReport : public Ui_CSTReport { };
} // namespace Ui

// Window 30005: prints the current line as a text or a graphical report on
// the default printer, or writes it as a PDF file on the memory stick; a
// third row switches the output to PDF while the screen stays open.
class CSTReport : public CLVReport<CSTReport, CSTWindow>, public Ui::CSTReport {
    Q_OBJECT
public:
    // The output row shows the printer type icon.
    static constexpr long OUTPUT_ROW_PICTURE = 0x300000C;
    static constexpr int TEXT_ROW_HINT = 5047;
    static constexpr int GRAPHICAL_ROW_HINT = 5050;
    // Even without a printer service the focus comes back to the list.
    static constexpr bool FOCUS_BACK_WITHOUT_PRINTER = true;

    explicit CSTReport(QWidget* parent = nullptr);
    ~CSTReport() override;

    // The two reports, filled into `report`.
    static void BuildTextReport(CRReport* report, const QFont& font);
    static void BuildGraphicalReport(CRReport* report, const QFont& font);
    // The report of a row; nothing for another row.
    static void BuildReport(int row, CRReport* report, const QFont& font);

    QString& m_strPrinterName = m_strChosenPrinter;
    bool& m_bPdfOutput = m_bPdfChosen;
    bool& m_bKeysLocked = m_bLocked;
    bool& m_bJobsHintPending = m_bJobsHint;

public slots:
    void slotUserChoose(int a_iRow) { ChooseRow(a_iRow); }
    void slotUpdateStatusBar(int a_iRow, int, int, int) { ShowRowStatus(a_iRow); }
    void slotUpdateHint() { ShowRowHint(); }
    void ShowFinishedPrintMessage() { FinishPrint(); }
};
