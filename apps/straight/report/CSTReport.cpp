#include "apps/straight/report/CSTReport.h"

#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/report/CSTReportFileInfo.h"
#include "apps/straight/report/CSTReportGraphicalSection.h"
#include "apps/straight/report/CSTReportGridDescription.h"
#include "apps/straight/report/CSTReportResultsDetails.h"
#include "apps/straight/report/CSTReportResultsTableSingleLine.h"
#include "frame/app/CJXApplication.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/hardware/CJXHardwarePrinter.h"
#include "frame/hardware/CJXHardwareUnit.h"
#include "frame/hardware/CJXSystemClock.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPainter.h"
#include "frame/widgets/CJXSelectionTable.h"
#include "reports/CPSPainter.h"
#include "reports/CRReport.h"
#include "translate/CITranslator.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QPrinter>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVariant>

const QColor CSTReport::STANDARD_REPORT_COLOR(170, 170, 255, 255);
int CSTReport::s_iUsbPowerWaitMs = 8000;
int CSTReport::s_iFinishedWaitMs = 3000;

namespace {

const int kStraightReportHintSeconds = 10;
const int kStraightReportLongHintSeconds = 15;
const int kStraightReportTableWidth = 280;
const int kStraightReportTableHeight = 155;
const int kStraightReportColumnWidth = 270;
const int kStraightReportFontCode = 14;
const int kStraightReportFontPoints = 18;
const long kStraightReportRowPictures[3] = { 0x9010001, 0x9010000, 0x300000C };
const QColor kStraightReportRowColour(0, 0, 0, 255);

CJXHardwarePrinter* StraightReportPrinter()
{
    return CJXHardwarePrinter::GetInstance();
}

bool StraightReportPdfOn()
{
    CJXHardwarePrinter* service = StraightReportPrinter();
    return service && service->m_bPdfOutput;
}

// The default printer's name; "---" (the service's no-printer name) when
// there is none.
QString StraightReportDefaultPrinter(CJXHardwarePrinter* service, bool& found)
{
    found = false;
    if (!service)
        return QString();
    const QString name = service->GetDefaultPrinter(found);
    if (name.isEmpty() || name == service->GetNoDefaultPrinterName())
        found = false;
    return found ? name : service->GetNoDefaultPrinterName();
}

} // namespace

void Ui_CSTReport::setupUi(CSTWindow* CSTReport)
{
    if (CSTReport->objectName().isEmpty())
        CSTReport->setObjectName(QStringLiteral("CSTReport"));
    CSTReport->resize(490, 458);
    gridLayout = new QGridLayout(CSTReport);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    spacerItem = new QSpacerItem(472, 31, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem, 0, 0, 1, 1);
    m_pTableWidget = new CJXSelectionTable(CSTReport);
    m_pTableWidget->setObjectName(QStringLiteral("m_pTableWidget"));
    m_pTableWidget->setFrameShape(QFrame::NoFrame);
    m_pTableWidget->setFrameShadow(QFrame::Plain);
    m_pTableWidget->setLineWidth(2);
    m_pTableWidget->setMidLineWidth(2);
    m_pTableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTableWidget->setIconSize(QSize(30, 30));
    m_pTableWidget->setShowGrid(false);
    m_pTableWidget->setGridStyle(Qt::NoPen);
    m_pTableWidget->setRowCount(1);
    m_pTableWidget->setColumnCount(1);
    gridLayout->addWidget(m_pTableWidget, 1, 0, 1, 1);
    spacerItem1 = new QSpacerItem(472, 51, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem1, 2, 0, 1, 1);
    retranslateUi(CSTReport);
    CSTReport->resize(QSize(490, 458).expandedTo(CSTReport->minimumSizeHint()));
    QMetaObject::connectSlotsByName(CSTReport);
}

void Ui_CSTReport::retranslateUi(CSTWindow* CSTReport)
{
    CSTReport->setWindowTitle(QCoreApplication::translate("CSTReport", "MyWindow"));
}

CSTReport::CSTReport(QWidget* parent)
    : CSTWindow(parent, Qt::WindowFlags())
    , m_iCurrentRow(0)
    , m_bPdfOutput(false)
    , m_bKeysLocked(false)
    , m_bJobsHintPending(false)
{
    setupUi(this);
    // The form's designed row gives way to the screen's own.
    m_pTableWidget->setRowCount(0);
    m_iCurrentRow = 0;
}

CSTReport::~CSTReport() = default;

QString CSTReport::RowText(int row) const
{
    switch (row) {
    case ROW_TEXT:
        return CITranslator::Str(5258);
    case ROW_GRAPHICAL:
        return CITranslator::Str(5259);
    case ROW_OUTPUT:
        return m_bPdfOutput ? CITranslator::Str(2529).arg(m_strPrinterName) : CITranslator::Str(2530);
    default:
        return QString();
    }
}

void CSTReport::WindowCreated()
{
    m_pTableWidget->setFixedSize(kStraightReportTableWidth, kStraightReportTableHeight);
    for (int row = 0; row < 3; ++row)
        m_pTableWidget->AddRow(row == ROW_OUTPUT ? QString("") : RowText(row),
            CDSDisplayScheme::GetPixmap(kStraightReportRowPictures[row]), kStraightReportRowColour);
    m_pTableWidget->SetColumnWidth(kStraightReportColumnWidth);
    CSTWindow::WindowCreated();
}

void CSTReport::WindowOpen()
{
    m_bPdfOutput = false;
    m_bKeysLocked = false;
    m_bJobsHintPending = true;
    const bool pdfOn = StraightReportPdfOn();
    if (!pdfOn && m_pTableWidget->GetRowCount() == 2)
        m_pTableWidget->AddRow(
            QString(""), CDSDisplayScheme::GetPixmap(kStraightReportRowPictures[ROW_OUTPUT]), kStraightReportRowColour);
    else if (pdfOn && m_pTableWidget->GetRowCount() > 2)
        m_pTableWidget->RemoveLastRow();
    CSTWindow::WindowOpen();
    m_pTableWidget->setFocus(Qt::OtherFocusReason);
    disconnect(m_pTableWidget, SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)));
    connect(m_pTableWidget, SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)));
    disconnect(m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this,
        SLOT(slotUpdateStatusBar(int, int, int, int)));
    connect(m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this,
        SLOT(slotUpdateStatusBar(int, int, int, int)));
    m_pTableWidget->show();
    OnLanguageChange();
    UpdateRows();
    slotUpdateStatusBar(m_pTableWidget->currentRow(), 0, 0, 0);
}

void CSTReport::WindowClose()
{
    if (m_bPdfOutput) {
        if (CJXHardwarePrinter* service = StraightReportPrinter())
            service->m_bPdfOutput = false;
        m_bPdfOutput = false;
    }
    CSTWindow::WindowClose();
    disconnect(m_pTableWidget, SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)));
    disconnect(m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this,
        SLOT(slotUpdateStatusBar(int, int, int, int)));
}

void CSTReport::OnLanguageChange()
{
    QString title = CITranslator::Str(1558);
    if (CJXHardwarePrinter* service = StraightReportPrinter()) {
        bool found = false;
        const QString name = StraightReportDefaultPrinter(service, found);
        if (found && name != QLatin1String("---"))
            title += QStringLiteral(" - %1").arg(name);
    }
    SetTitle(title);
}

void CSTReport::UpdateRows()
{
    for (int row = 0; row < 3 && row < m_pTableWidget->GetRowCount(); ++row)
        m_pTableWidget->UpdateRow(row, RowText(row), CDSDisplayScheme::GetPixmap(kStraightReportRowPictures[row]));
    OnLanguageChange();
}

bool CSTReport::OnJoystick(int)
{
    return false;
}

bool CSTReport::OnHardKey(int key)
{
    if (m_bKeysLocked)
        return true;
    return CSTWindow::OnHardKey(key);
}

void CSTReport::InitializeMenu(CJXMenu& menu)
{
    CJXHardwarePrinter* service = StraightReportPrinter();
    const int jobs = service ? service->GetPrinterJobs() : 0;
    const auto add = [&menu](int id, const QString& text, const QString& hint, long picture) {
        menu.AddItem(id, text, hint, QIcon(CDSDisplayScheme::GetPixmap(picture)), picture, -1);
    };
    if (m_iCurrentRow != ROW_OUTPUT)
        add(MENU_PRINT, CITranslator::Str(1552), CITranslator::Str(1553), 0x4002002);
    add(MENU_BACK, CITranslator::Str(1554), CITranslator::Str(1555), 0x3000026);
    add(MENU_PRINTER_SETTINGS, CITranslator::Str(1556), CITranslator::Str(1557), 0x300002A);
    if (jobs > 0)
        add(MENU_CANCEL_JOBS, CITranslator::Str(2031), CITranslator::Str(2032).arg(jobs), 0x4003006);
    menu.SetDefaultItem(MENU_PRINT);
}

void CSTReport::OnMenuOption(int id)
{
    switch (id) {
    case MENU_PRINT:
        PrintReport();
        break;
    case MENU_BACK:
        SwitchToPrevious(QVariant());
        break;
    case MENU_PRINTER_SETTINGS:
        SwitchTo(WINDOW_PRINTER_SETTINGS, QVariant());
        break;
    case MENU_CANCEL_JOBS:
        if (CJXHardwarePrinter* service = StraightReportPrinter())
            service->CancelAllJobs();
        break;
    default:
        CSTWindow::OnMenuOption(id);
        break;
    }
}

void CSTReport::slotUserChoose(int a_iRow)
{
    if (a_iRow == ROW_OUTPUT)
        SwitchOutput();
    else
        PrintReport();
    UpdateRows();
}

void CSTReport::SwitchOutput()
{
    CJXHardwarePrinter* service = StraightReportPrinter();
    bool found = false;
    const QString name = StraightReportDefaultPrinter(service, found);
    if (!service || !found)
        return;
    m_strPrinterName = name;
    if (!m_bPdfOutput) {
        m_bPdfOutput = true;
        if (CJXHardware::GetDeviceType() == 1)
            ShowHintWarning(CITranslator::Str(3135), kStraightReportHintSeconds);
    } else {
        m_bPdfOutput = false;
    }
    service->m_bPdfOutput = m_bPdfOutput;
    slotUpdateStatusBar(ROW_OUTPUT, 0, 0, 0);
}

void CSTReport::slotUpdateStatusBar(int a_iRow, int, int, int)
{
    m_iCurrentRow = a_iRow;
    int text = 1563;
    if (a_iRow == ROW_TEXT)
        text = 5260;
    else if (a_iRow == ROW_GRAPHICAL)
        text = 5261;
    else if (a_iRow == ROW_OUTPUT)
        text = m_bPdfOutput ? 2534 : 2535;
    ShowMessage(CITranslator::Str(text));
    QTimer::singleShot(0, this, SLOT(slotUpdateHint()));
}

void CSTReport::slotUpdateHint()
{
    CJXHardwarePrinter* service = StraightReportPrinter();
    if (m_bJobsHintPending && service && service->GetPrinterJobs() > 0) {
        m_bJobsHintPending = false;
        ShowHintMessage(CITranslator::Str(1567), kStraightReportHintSeconds);
        return;
    }
    if (m_iCurrentRow == ROW_TEXT)
        ShowHintMessage(CITranslator::Str(5047), kStraightReportHintSeconds);
    else if (m_iCurrentRow == ROW_GRAPHICAL)
        ShowHintMessage(CITranslator::Str(5050), kStraightReportHintSeconds);
}

void CSTReport::ShowFinishedPrintMessage()
{
    if (StraightReportPdfOn()) {
        QThread::msleep(ulong(s_iFinishedWaitMs));
        ShowHintMessage(CITranslator::Str(2511), kStraightReportLongHintSeconds);
    }
    m_bKeysLocked = false;
    m_pTableWidget->SetHardKeysDisabled(false);
}

void CSTReport::BuildTextReport(CRReport* report, const QFont& font)
{
    report->SetTitle(CITranslator::Str(1564));
    report->SetDescription(CITranslator::Str(5258));
    report->SetColor(STANDARD_REPORT_COLOR);
    new CSTReportFileInfo(font, report, STANDARD_REPORT_COLOR);
    new CSTReportGridDescription(font, report, STANDARD_REPORT_COLOR);
    new CSTReportResultsDetails(font, report, STANDARD_REPORT_COLOR);
    new CSTReportResultsTableSingleLine(font, report, STANDARD_REPORT_COLOR);
}

void CSTReport::BuildGraphicalReport(CRReport* report, const QFont& font)
{
    BuildTextReport(report, font);
    report->SetDescription(CITranslator::Str(5259));
    auto* vertical = new CSTReportGraphicalSection(font, report, STANDARD_REPORT_COLOR);
    vertical->SetDirection(1);
    if (CSTApplication::IsVeskGyrSensor()) {
        auto* horizontal = new CSTReportGraphicalSection(font, report, STANDARD_REPORT_COLOR);
        horizontal->SetDirection(0);
    }
}

void CSTReport::PrintReport()
{
    auto* report = new CRReport(nullptr, 15, 15);
    QFont font = CDSDisplayScheme::GetFont(kStraightReportFontCode);
    font.setPointSize(kStraightReportFontPoints);
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (!dynamic_cast<CJXApplication*>(QCoreApplication::instance())) {
        delete report;
        return;
    }
    CJXHardwarePrinter* service = StraightReportPrinter();
    if (!service) {
        delete report;
        if (focused)
            focused->setFocus(Qt::OtherFocusReason);
        m_pTableWidget->setFocus(Qt::OtherFocusReason);
        return;
    }
    QPrinter* printer = service->GetCurrentPrinter();
    bool found = false;
    StraightReportDefaultPrinter(service, found);
    const int jobs = service->GetPrinterJobs();
    service->SetPrintingTime(QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs()));
    if (service->IsJobCountFailed(jobs)) {
        delete report;
        CJXMessageBox::Info(this, CITranslator::Str(2254), -1, false);
        return;
    }
    if (jobs > MAX_PENDING_JOBS) {
        delete report;
        CJXMessageBox::Info(this, CITranslator::Str(2394), -1, false);
        return;
    }
    if (!found) {
        delete report;
        if (CJXMessageBox::YesNo(this, CITranslator::Str(3068), CJXMessageBox::BUTTON_YES, -1)
            == CJXMessageBox::BUTTON_YES)
            SwitchTo(WINDOW_PRINTER_SETTINGS, QVariant());
        else
            CJXMessageBox::Info(this, CITranslator::Str(2254), -1, false);
        return;
    }
    const bool pdf = service->m_bPdfOutput;
    if (CJXHardware::GetDeviceType() == 1) {
        const bool powered = CJXHardwareUnit::GetUSBPower();
        CJXHardwareUnit::SetUSBPower(true);
        if (!powered) {
            ShowHintMessage(CITranslator::Str(pdf ? 3136 : 3137), kStraightReportHintSeconds);
            QCoreApplication::processEvents();
            QThread::msleep(ulong(s_iUsbPowerWaitMs));
        }
    }
    if (pdf) {
        ShowHintMessage(CITranslator::Str(3209), kStraightReportHintSeconds);
        QCoreApplication::processEvents();
    }
    int result = service->InitializePrinter(QString());
    // One retry only: the box's time-out answers Retry, and a retry that
    // finds no stick must not ask again with nobody there.
    if (result == 2) {
        const int answer = CJXMessageBox::Show(this, CJXMessageBox::ICON_INFORMATION, CITranslator::Str(3208),
            CJXMessageBox::BUTTON_5, CJXMessageBox::BUTTON_CANCEL, CJXMessageBox::BUTTON_NONE, -1, false, false);
        if (answer == CJXMessageBox::BUTTON_5) {
            ShowHintMessage(CITranslator::Str(3209), kStraightReportHintSeconds);
            QCoreApplication::processEvents();
            result = service->InitializePrinter(QString());
        }
    }
    if (result == 3)
        CJXMessageBox::Info(this, CITranslator::Str(2509), -1, false);
    else if (result == 4)
        CJXMessageBox::Info(this, CITranslator::Str(2549), -1, false);
    if (result != 1) {
        delete report;
        // A failed preparation still gives the port power back, as a
        // finished run does.
        service->DeInitializePrinter();
        return;
    }

    if (pdf) {
        m_bKeysLocked = true;
        m_pTableWidget->SetHardKeysDisabled(true);
    }
    bool printed = false;
    printer = service->GetCurrentPrinter();
    if (printer) {
        // The PDF engine turns every colour grey on a printer set to grey
        // scale; PDF files get the report colours.
        const QPrinter::ColorMode keptColourMode = printer->colorMode();
        if (pdf)
            printer->setColorMode(QPrinter::Color);
        auto* painter = new CPSPainter(printer, false);
        if (CJXPainter* device = painter->GetDevicePainter())
            device->setFont(font);
        painter->SetColorPrinting(printer->colorMode() == QPrinter::Color || pdf);
        if (m_iCurrentRow == ROW_TEXT)
            BuildTextReport(report, font);
        else if (m_iCurrentRow == ROW_GRAPHICAL)
            BuildGraphicalReport(report, font);
        clearFocus();
        m_pTableWidget->clearFocus();
        QCoreApplication::processEvents();
        ShowHintMessage(CITranslator::Str(pdf ? 2510 : 1567), kStraightReportLongHintSeconds);
        // A file that cannot be opened leaves the painter inactive: nothing
        // is written and nothing is reported as finished.
        if (CJXPainter* device = painter->GetDevicePainter(); device && device->isActive()) {
            report->GetData();
            report->CalculateHeight(*painter);
            report->Draw(*painter);
            printed = true;
        }
        delete report;
        painter->EndPrinting();
        delete painter;
        printer->setColorMode(keptColourMode);
    } else {
        delete report;
    }
    service->DeInitializePrinter();
    if (printed) {
        QTimer::singleShot(FINISHED_DELAY_MS, this, SLOT(ShowFinishedPrintMessage()));
    } else {
        m_bKeysLocked = false;
        m_pTableWidget->SetHardKeysDisabled(false);
    }
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    m_pTableWidget->setFocus(Qt::OtherFocusReason);
}
