/*
 * A settings screen for report output: a four-row table shows the printer, paper size, orientation
 * and colour mode, and choosing a row opens a list popup. Each popup reads the printer service's
 * current printer, applies the choice to it straight away, and then calls ReadSettings, which
 * rebuilds every row's value from the service. WindowOpen connects the table's signals and
 * WindowClose disconnects them and asks the service to save. The row hints shown in the status
 * line follow the table's current row through slotUpdateToolbar.
 */
#include "frame/settings/CJXMainPrinterSettings.h"

#include "frame/app/CJXHardwarePrinter.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "translate/CITranslator.h"
#include "translate/TextNumbers.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QPageLayout>
#include <QPageSize>
#include <QPixmap>
#include <QPoint>
#include <QPrinter>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVariant>

#include <algorithm>

namespace {

// One table row: its translated label, the picture drawn beside it, and the hint shown while it is
// the current row.
struct SPrinterRow {
    int name;
    long picture;
    int hint;
};

// Rows in table order; slotUserChoose and slotUpdateToolbar index this array by table row, so the
// order must match the popup cases there.
const SPrinterRow PRINTER_ROWS[CJXMainPrinterSettings::ROW_COUNT] = {
    { K4_TEXT(1483), 0x300000C, K4_TEXT(1488) },
    { K4_TEXT(1484), 0x300000D, K4_TEXT(1489) },
    { K4_TEXT(1485), 0x300000E, K4_TEXT(1490) },
    { K4_TEXT(1486), 0x300000F, K4_TEXT(1491) },
};

// Selects which value popup DisplayValuePopup builds, and indexes PRINTER_VALUE_POSITIONS.
enum : int { PRINTER_PAPER = 0, PRINTER_ORIENTATION = 1, PRINTER_COLOUR = 2 };

// The paper texts and PRINTER_PAPER_SIZES line up by index: the answer to the paper popup picks
// the page size at the same position.
const int PRINTER_PAPER_TEXTS[4] = K4_TEXTS(1495, 1496, 1497, 1498);
const QPageSize::PageSizeId PRINTER_PAPER_SIZES[4]
    = { QPageSize::A3, QPageSize::A4, QPageSize::Letter, QPageSize::A5 };
// Index 0 is portrait and 1 landscape, matching the answer test in DisplayValuePopup.
const int PRINTER_ORIENTATION_TEXTS[2] = K4_TEXTS(1499, 1500);
// Index 0 is colour and 1 grey scale, matching the answer test in DisplayValuePopup.
const int PRINTER_COLOUR_TEXTS[2] = K4_TEXTS(1501, 1502);
// Popup positions by choice kind: paper opens higher than orientation and colour, which share a
// spot.
const QPoint PRINTER_VALUE_POSITIONS[3] = { QPoint(190, 40), QPoint(190, 120), QPoint(190, 120) };

// Always the first entry of the type popup, so answer 0 means PDF output rather than a printer.
const char* const PRINTER_PDF_ENTRY = "PDF file";
const int PRINTER_TITLE = K4_TEXT(1487);
const int PRINTER_OPTION_HINT = K4_TEXT(1478);
const int PRINTER_POPUP_FONT = 12;
const int PRINTER_TABLE_WIDTH = 295;
const int PRINTER_TABLE_HEIGHT = 125;
const int PRINTER_FIRST_COLUMN = 160;
// Longer type lists take the shortcuts from the printers' first letters.
const int PRINTER_DIGIT_SHORTCUT_ENTRIES = 9;

enum : int { PRINTER_MENU_CLOSE = 1, PRINTER_MENU_CONFIGURATION = 2, PRINTER_MENU_CANCEL_JOBS = 3 };
const long PRINTER_CLOSE_PICTURE = 0x3000026;
const long PRINTER_SETTINGS_PICTURE = 0x4002004;
const long PRINTER_CANCEL_PICTURE = 0x4003006;

// Every getter and value popup goes through this and gives up when it yields null.
CJXPrinter* PrinterCurrent()
{
    return CJXHardwarePrinter::GetInstance()->GetCurrentPrinter();
}

// All options share one hint and are checkable; only the entry matching the current value is
// checked.
void PrinterAddOption(CJXOptionListItem& item, bool checked)
{
    item.m_strHint = CITranslator::Str(PRINTER_OPTION_HINT);
    item.m_bCheckable = true;
    item.m_eCheckState = checked ? Qt::Checked : Qt::Unchecked;
}

} // namespace

void Ui_CJXMainPrinterSettings::setupUi(CJXWindow* CJXMainPrinterSettings)
{
    if (CJXMainPrinterSettings->objectName().isEmpty())
        CJXMainPrinterSettings->setObjectName(QStringLiteral("CJXMainPrinterSettings"));
    // The form's sizes; WindowCreated later fixes the table to its own size.
    CJXMainPrinterSettings->resize(295, 238);
    gridLayout = new QGridLayout(CJXMainPrinterSettings);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(9, 9, 9, 9);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    spacerItem = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem, 0, 0, 1, 1);
    m_pTTableWidget = new CJXPropertiesTable(CJXMainPrinterSettings);
    m_pTTableWidget->setObjectName(QStringLiteral("m_pTTableWidget"));
    m_pTTableWidget->setFrameShape(QFrame::NoFrame);
    m_pTTableWidget->setFrameShadow(QFrame::Plain);
    m_pTTableWidget->setLineWidth(2);
    m_pTTableWidget->setMidLineWidth(2);
    m_pTTableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTTableWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pTTableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTTableWidget->setIconSize(QSize(30, 30));
    m_pTTableWidget->setShowGrid(false);
    m_pTTableWidget->setGridStyle(Qt::NoPen);
    m_pTTableWidget->setRowCount(2);
    m_pTTableWidget->setColumnCount(2);
    gridLayout->addWidget(m_pTTableWidget, 1, 0, 1, 1);
    spacerItem1 = new QSpacerItem(273, 16, QSizePolicy::Minimum, QSizePolicy::Expanding);
    gridLayout->addItem(spacerItem1, 2, 0, 1, 1);
    retranslateUi(CJXMainPrinterSettings);
    const QSize size = QSize(295, 238).expandedTo(CJXMainPrinterSettings->minimumSizeHint());
    CJXMainPrinterSettings->resize(size);
    QMetaObject::connectSlotsByName(CJXMainPrinterSettings);
}

void Ui_CJXMainPrinterSettings::retranslateUi(CJXWindow* CJXMainPrinterSettings)
{
    // The title set here is replaced through SetTitle when the window opens.
    CJXMainPrinterSettings->setWindowTitle(QStringLiteral("MyWindow"));
}

CJXMainPrinterSettings::CJXMainPrinterSettings(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
{
    Init();
}

CJXMainPrinterSettings::~CJXMainPrinterSettings() = default;

void CJXMainPrinterSettings::Init()
{
    setupUi(this);
}

void CJXMainPrinterSettings::WindowCreated()
{
    // The table rows are added once, at creation; later calls only update their value text through
    // ReadSettings.
    m_pTTableWidget->setFixedSize(PRINTER_TABLE_WIDTH, PRINTER_TABLE_HEIGHT);
    m_pTTableWidget->setColumnCount(2);
    for (const SPrinterRow& row : PRINTER_ROWS)
        m_pTTableWidget->AddRow(
            CITranslator::Str(row.name), CDSDisplayScheme::GetPixmap(row.picture), QString());
    m_pTTableWidget->SetFirstColumnWidth(PRINTER_FIRST_COLUMN);
    CJXWindow::WindowCreated();
}

void CJXMainPrinterSettings::WindowOpen()
{
    CJXWindow::WindowOpen();
    m_pTTableWidget->setFocus();
    // Connected on every open and disconnected in WindowClose; without that pairing a second open
    // would deliver each choice and row change twice.
    connect(
        m_pTTableWidget, &CJXPropertiesTable::signalReturnRow, this, &CJXMainPrinterSettings::slotUserChoose);
    connect(
        m_pTTableWidget, &QTableWidget::currentCellChanged, this, &CJXMainPrinterSettings::slotUpdateToolbar);
    m_pTTableWidget->show();
    SetTitle(CITranslator::Str(PRINTER_TITLE));
    ReadSettings();
    // Shows the hint of whichever row is current as soon as the screen appears.
    slotUpdateToolbar(m_pTTableWidget->currentRow(), 0, 0, 0);
}

void CJXMainPrinterSettings::WindowClose()
{
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    disconnect(
        m_pTTableWidget, &CJXPropertiesTable::signalReturnRow, this, &CJXMainPrinterSettings::slotUserChoose);
    disconnect(
        m_pTTableWidget, &QTableWidget::currentCellChanged, this, &CJXMainPrinterSettings::slotUpdateToolbar);
    // Choices are applied to the printer object as they are made, but written out only here.
    service->Save();
    CJXWindow::WindowClose();
}

// Row labels and values are translated texts, so ReadSettings redraws them all along with the
// title.
void CJXMainPrinterSettings::OnLanguageChange()
{
    SetTitle(CITranslator::Str(PRINTER_TITLE));
    ReadSettings();
}

void CJXMainPrinterSettings::slotUpdateToolbar(int a_iRow, int, int, int)
{
    // A current row of -1, as when nothing is selected, shows no hint.
    if (a_iRow >= 0 && a_iRow < ROW_COUNT)
        ShowMessage(CITranslator::Str(PRINTER_ROWS[a_iRow].hint));
}

void CJXMainPrinterSettings::slotUserChoose(int a_iRow)
{
    switch (a_iRow) {
    case 0:
        DisplayTypePopup();
        break;
    case 1:
        DisplayPaperSizePopup();
        break;
    case 2:
        DisplayOrientationPopup();
        break;
    // Row 3, and any other value, opens the colour popup.
    default:
        DisplayColorPopup();
        break;
    }
    ReadSettings();
}

void CJXMainPrinterSettings::ReadSettings()
{
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    bool found = false;
    // The type row shows the default printer; when the service reports none, the first available
    // printer is shown, or empty text if none are available.
    QString printer = service->GetDefaultPrinter(found);
    if (!found) {
        const QStringList available = service->GetAvaliablePrinters();
        printer = available.isEmpty() ? QString() : available.first();
    }
    // Order must follow the rows: printer, paper, orientation, colour.
    const QString values[ROW_COUNT] = { printer, GetCurrentPaperSizeString(), GetCurrentOrientationString(),
        GetCurrentColorModeString() };
    for (int row = 0; row < ROW_COUNT; ++row)
        m_pTTableWidget->UpdateRow(row, QPixmap(), values[row], CITranslator::Str(PRINTER_ROWS[row].name));
    slotUpdateToolbar(m_pTTableWidget->currentRow(), 0, 0, 0);
}

QString CJXMainPrinterSettings::GetCurrentPaperSizeString()
{
    CJXPrinter* printer = PrinterCurrent();
    if (!printer)
        return QString();
    // The paper row shows only four texts: A0 to A3 all read as A3, and any size other than A4,
    // Letter or A3 and larger reads as A5; a Legal page, for example, shows the A5 text.
    switch (printer->pageLayout().pageSize().id()) {
    case QPageSize::A4:
        return CITranslator::Str(1496);
    case QPageSize::Letter:
        return CITranslator::Str(1497);
    case QPageSize::A0:
    case QPageSize::A1:
    case QPageSize::A2:
    case QPageSize::A3:
        return CITranslator::Str(1495);
    default:
        return CITranslator::Str(1498);
    }
}

QString CJXMainPrinterSettings::GetCurrentOrientationString()
{
    CJXPrinter* printer = PrinterCurrent();
    if (!printer)
        return QString();
    // Anything not portrait reads as landscape.
    return CITranslator::Str(
        printer->pageLayout().orientation() == QPageLayout::Portrait ? K4_TEXT(1499) : K4_TEXT(1500));
}

QString CJXMainPrinterSettings::GetCurrentColorModeString()
{
    CJXPrinter* printer = PrinterCurrent();
    if (!printer)
        return QString();
    // Anything not colour reads as grey scale.
    return CITranslator::Str(printer->colorMode() == QPrinter::Color ? K4_TEXT(1501) : K4_TEXT(1502));
}

void CJXMainPrinterSettings::DisplayTypePopup()
{
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    CJXListPopup popup(this);
    bool found = false;
    const QString inUse = service->GetDefaultPrinter(found);

    QStringList names = service->GetAvaliablePrinters();
    // By character codes: upper case before lower case.
    std::sort(names.begin(), names.end());
    names.prepend(QString::fromLatin1(PRINTER_PDF_ENTRY));
    // With PDF output on, the PDF entry is preselected; otherwise the in-use printer, or -1 when
    // it is not in the list, which then preselects the first entry.
    const int current = service->m_bPdfOutput ? 0 : names.indexOf(inUse);

    CJXOptionList list;
    // The PDF entry counts too: nine printers plus it make ten entries, over the limit, so entries
    // past the first get their shortcuts through AddItemWithNumericalShortcut.
    const bool letters = names.size() > PRINTER_DIGIT_SHORTCUT_ENTRIES;
    for (int i = 0; i < names.size(); ++i) {
        CJXOptionListItem& item = letters && i > 0
            ? list.AddItemWithNumericalShortcut(i, names.at(i), QIcon(), nullptr, 0)
            : list.AddItem(i, names.at(i), QIcon(), nullptr, 0, i);
        PrinterAddOption(item, i == current);
    }
    popup.SetShortcutForSelectionOnly();
    popup.SetPosition(70, 20);
    popup.setFont(CDSDisplayScheme::GetFont(PRINTER_POPUP_FONT));
    const int answer = popup.SelectOption(list, current < 0 ? 0 : current);
    // A negative answer or one past the list changes nothing.
    if (answer < 0 || answer >= names.size())
        return;
    const QString chosen = names.at(answer);
    // Picking the printer already in use returns without touching the service; the PDF entry
    // always goes on, even when the default printer name matches it.
    if (chosen == inUse && answer != 0)
        return;
    CJXPrinter* printer = service->GetCurrentPrinter();
    if (!printer)
        return;
    // The PDF entry only sets the flag; the printer name stays as it was, so turning PDF off later
    // falls back to whichever printer is picked.
    if (answer == 0) {
        service->m_bPdfOutput = true;
    } else {
        service->m_bPdfOutput = false;
        printer->setPrinterName(chosen);
    }
    ReadSettings();
}

void CJXMainPrinterSettings::DisplayPaperSizePopup()
{
    DisplayValuePopup(PRINTER_PAPER);
}

void CJXMainPrinterSettings::DisplayOrientationPopup()
{
    DisplayValuePopup(PRINTER_ORIENTATION);
}

void CJXMainPrinterSettings::DisplayColorPopup()
{
    DisplayValuePopup(PRINTER_COLOUR);
}

void CJXMainPrinterSettings::DisplayValuePopup(int kind)
{
    CJXPrinter* printer = PrinterCurrent();
    if (!printer)
        return;
    CJXListPopup popup(this);
    QStringList texts;
    QString current;
    switch (kind) {
    case PRINTER_PAPER:
        for (int text : PRINTER_PAPER_TEXTS)
            texts << CITranslator::Str(text);
        current = GetCurrentPaperSizeString();
        break;
    case PRINTER_ORIENTATION:
        for (int text : PRINTER_ORIENTATION_TEXTS)
            texts << CITranslator::Str(text);
        current = GetCurrentOrientationString();
        break;
    default:
        for (int text : PRINTER_COLOUR_TEXTS)
            texts << CITranslator::Str(text);
        current = GetCurrentColorModeString();
        break;
    }
    // A current text missing from the list preselects the first entry.
    const int position = std::max(0, int(texts.indexOf(current)));

    CJXOptionList list;
    for (int i = 0; i < texts.size(); ++i)
        PrinterAddOption(list.AddItem(i, texts.at(i), QIcon(), nullptr, 0, -1), i == position);
    const QPoint at = PRINTER_VALUE_POSITIONS[kind];
    popup.SetPosition(at.x(), at.y());
    popup.setFont(CDSDisplayScheme::GetFont(PRINTER_POPUP_FONT));
    const int answer = popup.SelectOption(list, position);
    // Only an answer whose text differs from the shown value changes the printer; for an A1 page
    // shown as A3, choosing A3 leaves the A1 size in place.
    if (answer >= 0 && answer < texts.size() && texts.at(answer) != current) {
        switch (kind) {
        case PRINTER_PAPER:
            // The answer indexes PRINTER_PAPER_SIZES, whose order matches PRINTER_PAPER_TEXTS.
            printer->setPageSize(QPageSize(PRINTER_PAPER_SIZES[answer]));
            break;
        case PRINTER_ORIENTATION:
            printer->setPageOrientation(answer == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
            break;
        default:
            printer->setColorMode(answer == 0 ? QPrinter::Color : QPrinter::GrayScale);
            break;
        }
    }
    // Runs even when the popup was cancelled, so the rows always show the printer's state
    // afterwards.
    ReadSettings();
}

bool CJXMainPrinterSettings::OnHardKey(int key)
{
    // The back key goes one window back; other keys go to the base window.
    if (key == WIDGET_KEY_BACK) {
        SwitchToPrevious(QVariant());
        return true;
    }
    return CJXWindow::OnHardKey(key);
}

void CJXMainPrinterSettings::InitializeMenu(CJXMenu& menu)
{
    // The cancel entry appears only while the service reports jobs, and its description carries
    // that count.
    const int jobs = CJXHardwarePrinter::GetInstance()->GetPrinterJobs();
    menu.AddItem(PRINTER_MENU_CLOSE, CITranslator::Str(1593), CITranslator::Str(1469),
        QIcon(CDSDisplayScheme::GetPixmap(PRINTER_CLOSE_PICTURE)), PRINTER_CLOSE_PICTURE, -1);
    menu.AddItem(PRINTER_MENU_CONFIGURATION, CITranslator::Str(1470), CITranslator::Str(1471),
        QIcon(CDSDisplayScheme::GetPixmap(PRINTER_SETTINGS_PICTURE)), PRINTER_SETTINGS_PICTURE, -1);
    if (jobs > 0)
        menu.AddItem(PRINTER_MENU_CANCEL_JOBS, CITranslator::Str(2031), CITranslator::Str(2032).arg(jobs),
            QIcon(CDSDisplayScheme::GetPixmap(PRINTER_CANCEL_PICTURE)), PRINTER_CANCEL_PICTURE, -1);
    menu.SetDefaultItem(PRINTER_MENU_CLOSE);
}

void CJXMainPrinterSettings::OnMenuOption(int id)
{
    switch (id) {
    case PRINTER_MENU_CLOSE:
        SwitchToPrevious(QVariant());
        // Called twice, so Close goes two steps back where the back key goes one.
        SwitchToPrevious(QVariant());
        break;
    case PRINTER_MENU_CONFIGURATION:
        SwitchTo(CJXWindowManager::WINDOW_MAIN_CONFIGURATION, QVariant());
        break;
    case PRINTER_MENU_CANCEL_JOBS:
        CJXHardwarePrinter::GetInstance()->CancelAllJobs();
        break;
    default:
        CJXWindow::OnMenuOption(id);
        break;
    }
}
