#include "apps/flat/report/CFLReport.h"

#include "apps/flat/report/CFLReportFileInfo.h"
#include "apps/flat/report/CFLReportGraphicalSection.h"
#include "apps/flat/report/CFLReportGridDescription.h"
#include "apps/flat/report/CFLReportResultsDetails.h"
#include "apps/flat/report/CFLReportResultsTableRect.h"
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

const QColor CFLReport::STANDARD_REPORT_COLOR(170, 170, 255, 255);
int CFLReport::s_iUsbPowerWaitMs = 8000;
int CFLReport::s_iFinishedWaitMs = 3000;

namespace {

const int kFlatReportHintSeconds = 10;
const int kFlatReportLongHintSeconds = 15;
const int kFlatReportTableWidth = 280;
const int kFlatReportTableHeight = 155;
const int kFlatReportColumnWidth = 270;
const int kFlatReportFontCode = 14;
const int kFlatReportFontPoints = 18;
const long kFlatReportRowPictures[3] = { 0x9010001, 0x9010000, 0x9010000 };
const QColor kFlatReportRowColour(0, 0, 0, 255);

CJXHardwarePrinter* FlatReportPrinter()
{
    return CJXHardwarePrinter::GetInstance();
}

bool FlatReportPdfOn()
{
    CJXHardwarePrinter* service = FlatReportPrinter();
    return service && service->m_bPdfOutput;
}

// The default printer's name; "---" (the service's no-printer name) when
// there is none.
QString FlatReportDefaultPrinter(CJXHardwarePrinter* service, bool& found)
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

void Ui_CFLReport::setupUi(CFLWindow* CFLReport)
{
    if (CFLReport->objectName().isEmpty())
        CFLReport->setObjectName(QStringLiteral("CFLReport"));
    CFLReport->resize(490, 458);
    gridLayout = new QGridLayout(CFLReport);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    spacerItem = new QSpacerItem(472, 31, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem, 0, 0, 1, 1);
    m_pTableWidget = new CJXSelectionTable(CFLReport);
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
    retranslateUi(CFLReport);
    CFLReport->resize(QSize(490, 458).expandedTo(CFLReport->minimumSizeHint()));
    QMetaObject::connectSlotsByName(CFLReport);
}

void Ui_CFLReport::retranslateUi(CFLWindow* CFLReport)
{
    CFLReport->setWindowTitle(QCoreApplication::translate("CFLReport", "MyWindow"));
}

CFLReport::CFLReport(QWidget* parent, Qt::WindowFlags flags)
    : CFLWindow(parent, flags)
    , m_iCurrentRow(0)
    , m_bPdfSelected(false)
    , m_bPrintingLocked(false)
    , m_bCheckJobsHint(false)
{
    setupUi(this);
    // The form's designed row gives way to the screen's own.
    m_pTableWidget->setRowCount(0);
    m_iCurrentRow = 0;
}

CFLReport::~CFLReport()
{
    m_sPrinterName.clear();
}

QString CFLReport::RowText(int row) const
{
    switch (row) {
    case ROW_TEXT:
        return CITranslator::Str(5258);
    case ROW_GRAPHICAL:
        return CITranslator::Str(5259);
    case ROW_OUTPUT:
        return m_bPdfSelected ? CITranslator::Str(2529).arg(m_sPrinterName) : CITranslator::Str(2530);
    default:
        return QString();
    }
}

void CFLReport::WindowCreated()
{
    m_pTableWidget->setFixedSize(kFlatReportTableWidth, kFlatReportTableHeight);
    // The table keeps a row's picture from its adding on.
    for (int row = 0; row < 3; ++row)
        m_pTableWidget->AddRow(row == ROW_OUTPUT ? QString("") : RowText(row),
            CDSDisplayScheme::GetPixmap(kFlatReportRowPictures[row]), kFlatReportRowColour);
    m_pTableWidget->SetColumnWidth(kFlatReportColumnWidth);
    CFLWindow::WindowCreated();
}

void CFLReport::WindowOpen()
{
    const bool pdfOn = FlatReportPdfOn();
    m_bPrintingLocked = false;
    m_bPdfSelected = false;
    m_bCheckJobsHint = true;
    if (!pdfOn && m_pTableWidget->GetRowCount() == 2)
        m_pTableWidget->AddRow(
            QString(""), CDSDisplayScheme::GetPixmap(kFlatReportRowPictures[ROW_OUTPUT]), kFlatReportRowColour);
    else if (pdfOn && m_pTableWidget->GetRowCount() > 2)
        m_pTableWidget->RemoveLastRow();
    CFLWindow::WindowOpen();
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

void CFLReport::WindowClose()
{
    if (m_bPdfSelected) {
        if (CJXHardwarePrinter* service = FlatReportPrinter())
            service->m_bPdfOutput = false;
        m_bPdfSelected = false;
    }
    CFLWindow::WindowClose();
    disconnect(m_pTableWidget, SIGNAL(signalReturnRow(int)), this, SLOT(slotUserChoose(int)));
    disconnect(m_pTableWidget, SIGNAL(currentCellChanged(int, int, int, int)), this,
        SLOT(slotUpdateStatusBar(int, int, int, int)));
}

void CFLReport::OnLanguageChange()
{
    QString title = CITranslator::Str(1558);
    if (CJXHardwarePrinter* service = FlatReportPrinter()) {
        bool found = false;
        const QString name = FlatReportDefaultPrinter(service, found);
        if (found && name != QLatin1String("---"))
            title += QStringLiteral(" - %1").arg(name);
    }
    SetTitle(title);
}

void CFLReport::UpdateRows()
{
    for (int row = 0; row < 3 && row < m_pTableWidget->GetRowCount(); ++row)
        m_pTableWidget->UpdateRow(row, RowText(row), CDSDisplayScheme::GetPixmap(kFlatReportRowPictures[row]));
    OnLanguageChange();
}

bool CFLReport::OnJoystick(int)
{
    return false;
}

bool CFLReport::OnHardKey(int key)
{
    if (m_bPrintingLocked)
        return true;
    return CFLWindow::OnHardKey(key);
}

void CFLReport::InitializeMenu(CJXMenu& menu)
{
    CJXHardwarePrinter* service = FlatReportPrinter();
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

void CFLReport::OnMenuOption(int id)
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
        if (CJXHardwarePrinter* service = FlatReportPrinter())
            service->CancelAllJobs();
        break;
    default:
        CJXWindow::OnMenuOption(id);
        break;
    }
}

void CFLReport::slotUserChoose(int a_iRow)
{
    if (a_iRow == ROW_OUTPUT)
        SwitchOutput();
    else
        PrintReport();
    UpdateRows();
}

void CFLReport::SwitchOutput()
{
    CJXHardwarePrinter* service = FlatReportPrinter();
    bool found = false;
    const QString name = FlatReportDefaultPrinter(service, found);
    if (!service || !found)
        return;
    m_sPrinterName = name;
    if (!m_bPdfSelected) {
        m_bPdfSelected = true;
        if (CJXHardware::GetDeviceType() == 1)
            ShowHintWarning(CITranslator::Str(3135), kFlatReportHintSeconds);
    } else {
        m_bPdfSelected = false;
    }
    service->m_bPdfOutput = m_bPdfSelected;
    slotUpdateStatusBar(ROW_OUTPUT, 0, 0, 0);
}

void CFLReport::slotUpdateStatusBar(int a_iRow, int, int, int)
{
    m_iCurrentRow = a_iRow;
    int text = 1563;
    if (a_iRow == ROW_TEXT)
        text = 5260;
    else if (a_iRow == ROW_GRAPHICAL)
        text = 5261;
    else if (a_iRow == ROW_OUTPUT)
        text = m_bPdfSelected ? 2534 : 2535;
    ShowMessage(CITranslator::Str(text));
    QTimer::singleShot(0, this, SLOT(slotUpdateHint()));
}

void CFLReport::slotUpdateHint()
{
    CJXHardwarePrinter* service = FlatReportPrinter();
    if (m_bCheckJobsHint && service && service->GetPrinterJobs() >= 1) {
        m_bCheckJobsHint = false;
        ShowHintMessage(CITranslator::Str(1567), kFlatReportHintSeconds);
        return;
    }
    if (m_iCurrentRow == ROW_TEXT)
        ShowHintMessage(CITranslator::Str(5400), kFlatReportHintSeconds);
    else if (m_iCurrentRow == ROW_GRAPHICAL)
        ShowHintMessage(CITranslator::Str(5401), kFlatReportHintSeconds);
}

void CFLReport::ShowStartPrintMessage()
{
    CJXHardwarePrinter* service = FlatReportPrinter();
    if (!service)
        return;
    ShowHintMessage(CITranslator::Str(service->m_bPdfOutput ? 2510 : 1567), kFlatReportLongHintSeconds);
}

void CFLReport::ShowFinishedPrintMessage()
{
    if (FlatReportPdfOn()) {
        QThread::msleep(ulong(s_iFinishedWaitMs));
        ShowHintMessage(CITranslator::Str(2511), kFlatReportLongHintSeconds);
    }
    m_bPrintingLocked = false;
    m_pTableWidget->SetHardKeysDisabled(false);
}

void CFLReport::CreateTextReport(CRReport* report, QFont font)
{
    if (!report)
        return;
    report->SetTitle(CITranslator::Str(1564));
    report->SetDescription(CITranslator::Str(5258));
    report->SetColor(STANDARD_REPORT_COLOR);
    new CFLReportFileInfo(font, report, STANDARD_REPORT_COLOR);
    new CFLReportGridDescription(font, report, STANDARD_REPORT_COLOR);
    new CFLReportResultsDetails(font, report, STANDARD_REPORT_COLOR);
    new CFLReportResultsTableRect(font, report, STANDARD_REPORT_COLOR);
}

void CFLReport::CreateGraphicalReport(CRReport* report, QFont font)
{
    if (!report)
        return;
    CreateTextReport(report, font);
    report->SetDescription(CITranslator::Str(5259));
    new CFLReportGraphicalSection(font, report, STANDARD_REPORT_COLOR);
}

void CFLReport::PrintReport()
{
    auto* report = new CRReport(nullptr, 15, 15);
    QFont font = CDSDisplayScheme::GetFont(kFlatReportFontCode);
    font.setPointSize(kFlatReportFontPoints);
    QPointer<QWidget> focused = QApplication::focusWidget();
    CJXHardwarePrinter* service = FlatReportPrinter();
    if (!dynamic_cast<CJXApplication*>(QCoreApplication::instance()) || !service) {
        delete report;
        return;
    }
    bool found = false;
    FlatReportDefaultPrinter(service, found);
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
            ShowHintMessage(CITranslator::Str(pdf ? 3136 : 3137), kFlatReportHintSeconds);
            QCoreApplication::processEvents();
            QThread::msleep(ulong(s_iUsbPowerWaitMs));
        }
    }
    if (pdf) {
        ShowHintMessage(CITranslator::Str(3209), kFlatReportHintSeconds);
        QCoreApplication::processEvents();
    }
    int result = service->InitializePrinter(QString());
    // One retry only: the box's time-out answers Retry, and a retry that
    // finds no stick must not ask again with nobody there.
    if (result == 2) {
        const int answer = CJXMessageBox::Show(this, CJXMessageBox::ICON_INFORMATION, CITranslator::Str(3208),
            CJXMessageBox::BUTTON_5, CJXMessageBox::BUTTON_CANCEL, CJXMessageBox::BUTTON_NONE, -1, false, false);
        if (answer == CJXMessageBox::BUTTON_5) {
            ShowHintMessage(CITranslator::Str(3209), kFlatReportHintSeconds);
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
        m_bPrintingLocked = true;
        m_pTableWidget->SetHardKeysDisabled(true);
    }
    bool printed = false;
    if (QPrinter* printer = service->GetCurrentPrinter()) {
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
            CreateTextReport(report, font);
        else if (m_iCurrentRow == ROW_GRAPHICAL)
            CreateGraphicalReport(report, font);
        clearFocus();
        m_pTableWidget->clearFocus();
        QCoreApplication::processEvents();
        ShowStartPrintMessage();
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
        m_bPrintingLocked = false;
        m_pTableWidget->SetHardKeysDisabled(false);
    }
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    m_pTableWidget->setFocus(Qt::OtherFocusReason);
}
