#include "apps/shaft/setup/CSHCouplingTolerances.h"

#include "apps/shaft/reports/CSHReportTrainToleranceTable.h"
#include "apps/shaft/results/CSHCouplingTolerancesControl.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/hardware/CJXHardware.h"
#include "frame/hardware/CJXHardwarePrinter.h"
#include "frame/hardware/CJXHardwareUnit.h"
#include "frame/hardware/CJXMountSystem.h"
#include "frame/hardware/CJXSystemClock.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXButton.h"
#include "frame/widgets/CJXEnableDisableButton.h"
#include "frame/widgets/CJXPainter.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "reports/CPSPainter.h"
#include "reports/CRReport.h"
#include "shaftmodel/measurements/CBTolerance.h"
#include "shaftmodel/train/CBCoupling.h"
#include "translate/CITranslator.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QPageSize>
#include <QPixmap>
#include <QPoint>
#include <QPrinter>
#include <QRect>
#include <QThread>
#include <QTimer>
#include <QVariant>

int CSHCouplingTolerances::s_iUsbPowerWaitMs = 8000;
int CSHCouplingTolerances::s_iFinishedWaitMs = 3000;

namespace {

const int kTolerancesHintSeconds = 10;
const int kTolerancesLongHintSeconds = 15;
const int kTolerancesQuestionSeconds = 5;
const int kTolerancesFontCode = 14;
const int kTolerancesFontPoints = 18;
const char* const kTolerancesSymmetryKey = "SH_USER_TOLERANCE_NONSYMMETRICAL";
const char* const kTolerancesFilePrefix = "/ToleranceTable ";

CSHTrainController* TolerancesTrains()
{
    return CJXSingleton<CSHTrainController>::GetInstance();
}

CBCoupling* TolerancesCoupling()
{
    return TolerancesTrains() ? CSHTrainController::GetCurrentCoupling(CSHTrainController::VIEW_DOCUMENT)
                              : nullptr;
}

QIcon TolerancesIcon(long id)
{
    return QIcon(CDSDisplayScheme::GetPixmap(id));
}

bool TolerancesSymmetric()
{
    if (!CSAApplicationProfile::CheckInstance())
        return true;
    int value = 0;
    return !CSAApplicationProfile::GetInstance()->GetParam(kTolerancesSymmetryKey, value) || value == 0;
}

// The default printer, or an empty name when none is set up.
QString TolerancesDefaultPrinter(CJXHardwarePrinter* service)
{
    bool found = false;
    const QString name = service->GetDefaultPrinter(found);
    if (!found || name.isEmpty() || name == service->GetNoDefaultPrinterName())
        return QString();
    return name;
}

} // namespace

CSHCouplingTolerances::CSHCouplingTolerances(QWidget* parent, Qt::WindowFlags flags)
    : CSHWindow(parent, flags)
    , m_pControl(new CSHCouplingTolerancesControl(this, {}))
    , m_pPBEnableButton(nullptr)
{
    setObjectName(QStringLiteral("CSHCouplingTolerances"));
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);
    m_pControl->setObjectName(QStringLiteral("m_pControl"));
    m_pControl->setGeometry(0, 20, 320, 200);
    m_pPBEnableButton = new CJXEnableDisableButton(m_pControl, "m_pPBEnableButton");
    m_pPBEnableButton->setObjectName(QStringLiteral("m_pPBEnableButton"));
    const QPixmap enabled = CDSDisplayScheme::GetPixmap(0x08008008);
    m_pPBEnableButton->SetEnableDisablePixmaps(
        enabled, CDSDisplayScheme::GetPixmap(0x08008007), CDSDisplayScheme::GetPixmap(0x08008009));
    m_pPBEnableButton->move(67, 79);
    if (!enabled.isNull())
        m_pPBEnableButton->resize(enabled.size());
    m_pPBEnableButton->SetTextRect(QRect(1, 0, 200, 44));
    connect(m_pControl, &CJXBDimensionsControl::signalDimensionModified, this,
        &CSHCouplingTolerances::slotDimensionModified);
    connect(m_pControl, &CSHCouplingTolerancesControl::signalToleranceTypeChanged, this,
        &CSHCouplingTolerances::slotToleranceTypeChanged);
    connect(m_pPBEnableButton, &CJXButton::signalFocusedNextPrevChild, this,
        &CSHCouplingTolerances::slotFocusedNextPrevChild);
    connect(m_pPBEnableButton, &QAbstractButton::clicked, this, &CSHCouplingTolerances::slotEnableButtonClicked);
}

CSHCouplingTolerances::~CSHCouplingTolerances() = default;

void CSHCouplingTolerances::SetToleranceEnabled(bool on)
{
    if (m_pPBEnableButton) {
        m_pPBEnableButton->SetEnabledFlag(on);
        m_pPBEnableButton->setText(CITranslator::Str(on ? 2925 : 2926));
        m_pPBEnableButton->SetHintText(CITranslator::Str(on ? 2927 : 2928));
        m_pPBEnableButton->update();
    }
    if (CBCoupling* coupling = TolerancesCoupling())
        coupling->SetToleranceEnabled(on);
    if (m_pControl)
        m_pControl->SetDimMode(!on);
}

bool CSHCouplingTolerances::IsToleranceEnabled() const
{
    CBCoupling* coupling = TolerancesCoupling();
    return coupling && coupling->IsToleranceEnabled();
}

void CSHCouplingTolerances::FocusControl()
{
    if (!m_pControl)
        return;
    m_pControl->FocusToleranceField();
    m_pControl->setFocus(Qt::OtherFocusReason);
}

void CSHCouplingTolerances::WindowOpen()
{
    CSHTrainController::SaveModifiedState();
    CJXWindow::WindowOpen();
    SelectCouplingNavigation();
    OnLanguageChange();
    if (CBCoupling* coupling = TolerancesCoupling())
        SetToleranceEnabled(coupling->IsToleranceEnabled());
    if (m_pControl) {
        m_pControl->FocusToleranceField();
        m_pControl->UpdateControl();
        m_pControl->SetFocusInLoop(false);
        m_pControl->setFocus(Qt::OtherFocusReason);
    }
    CSHTrainController::RestoreModifiedState();
    ShowRotatedViewHint();
}

void CSHCouplingTolerances::WindowClose()
{
    if (m_pControl && CSHCouplingTolerancesControl::IsFirstCouplingToleranceEnabled()
        && !m_pControl->HasToleranceValues()) {
        CSHTrainController::SetToleranceType(TolerancesCoupling(), CBTolerance::TOLERANCE_TABLE);
        CSHTrainController::RestoreModifiedState();
    }
    CJXWindow::WindowClose();
}

void CSHCouplingTolerances::OnLanguageChange()
{
    CJXWindow::OnLanguageChange();
    CSHTrainController* trains = TolerancesTrains();
    CBCoupling* coupling = TolerancesCoupling();
    if (!trains || !coupling || !coupling->GetTolerance())
        return;
    const bool numbered = trains->IsSelectionTypeAvailable();
    const QChar number('1' + CSHTrainController::GetCurrentCouplingIndex(CSHTrainController::VIEW_DOCUMENT) / 2);
    if (coupling->GetToleranceType() == CBTolerance::TOLERANCE_TABLE)
        SetTitle(numbered ? CITranslator::Str(2522).arg(number) : CITranslator::Str(2523));
    else
        SetTitle(numbered ? CITranslator::Str(3266).arg(number) : CITranslator::Str(3267));
}

bool CSHCouplingTolerances::OnHardKey(int key)
{
    if (key == WIDGET_KEY_HARD_FIRST + 1) {
        SwitchToPrevious(QVariant());
        return true;
    }
    return CSHWindow::OnHardKey(key);
}

bool CSHCouplingTolerances::OnJoystickLong(int key)
{
    CSHTrainController* trains = TolerancesTrains();
    if (!trains || !trains->IsSelectionTypeAvailable())
        return true;
    if (key != WIDGET_KEY_JOYSTICK_LONG_FIRST && key != WIDGET_KEY_JOYSTICK_LONG_FIRST + 1)
        return false;
    StepCoupling(key == WIDGET_KEY_JOYSTICK_LONG_FIRST + 1);
    return true;
}

void CSHCouplingTolerances::StepCoupling(bool next)
{
    CSHTrainController* trains = TolerancesTrains();
    if (!trains || !trains->IsSelectionTypeAvailable())
        return;
    // The picture runs the other way while the view is rotated.
    if (trains->IsViewRotated())
        next = !next;
    if (next)
        trains->SelectNextElementCyclic();
    else
        trains->SelectPreviousElementCyclic();
    if (CheckCouplingLength())
        return;
    SetToleranceEnabled(IsToleranceEnabled());
    OnLanguageChange();
    if (m_pControl) {
        m_pControl->UpdateControl();
        FocusControl();
    }
}

bool CSHCouplingTolerances::CheckCouplingLength()
{
    CBCoupling* coupling = TolerancesCoupling();
    if (!coupling)
        return false;
    const CBBaseCoupling::ECouplingType type = coupling->GetCouplingType();
    if (type != CBBaseCoupling::CT_CARDAN && type != CBBaseCoupling::CT_SPACER)
        return false;
    if (coupling->GetCouplingLength().IsDefined())
        return false;
    CJXMessageBox::Info(this, tr("Please enter coupling length before switching to another coupling."),
        kTolerancesHintSeconds, false);
    SwitchTo(WINDOW_DIMENSIONS, QVariant(11));
    return true;
}

void CSHCouplingTolerances::InitializeMenu(CJXMenu& menu)
{
    CBCoupling* coupling = TolerancesCoupling();
    if (IsToleranceEnabled())
        menu.AddItem(MENU_TOLERANCES_OFF, CITranslator::Str(3270), CITranslator::Str(3271),
            TolerancesIcon(0x04003005), 0x04003005, 1);
    else
        menu.AddItem(MENU_TOLERANCES_ON, CITranslator::Str(3268), CITranslator::Str(3269),
            TolerancesIcon(0x04003004), 0x04003004, 1);
    const bool user = coupling && coupling->GetTolerance()
        && coupling->GetToleranceType() != CBTolerance::TOLERANCE_TABLE;
    if (user) {
        menu.AddItem(
            MENU_TABLE, CITranslator::Str(2539), CITranslator::Str(3272), TolerancesIcon(0x08009032), 0x08009032, 2);
        if (TolerancesSymmetric())
            menu.AddItem(MENU_SEPARATE_DIRECTIONS, CITranslator::Str(3515), CITranslator::Str(3516),
                TolerancesIcon(0x08009036), 0x08009036, 3);
        else
            menu.AddItem(MENU_SYMMETRICAL, CITranslator::Str(3517), CITranslator::Str(3518),
                TolerancesIcon(0x08009037), 0x08009037, 3);
    } else {
        menu.AddItem(MENU_USER_VALUES, CITranslator::Str(3273), CITranslator::Str(3274), TolerancesIcon(0x0900E037),
            0x0900E037, 4);
    }
    menu.AddItem(MENU_PRINT, CITranslator::Str(2518), CITranslator::Str(2519), TolerancesIcon(0x04002002),
        0x04002002, 5);
    menu.AddItem(MENU_DIMENSIONS, CITranslator::Str(1777), CITranslator::Str(1778), TolerancesIcon(0x08009003),
        0x08009003, 6);
    CSHTrainController* trains = TolerancesTrains();
    if (trains && trains->IsSelectionTypeAvailable())
        menu.AddItem(MENU_NEXT_COUPLING, CITranslator::Str(1824), CITranslator::Str(1825),
            TolerancesIcon(0x0800901A), 0x0800901A, 7);
}

void CSHCouplingTolerances::OnMenu(int command)
{
    switch (command) {
    case MENU_TOLERANCES_ON:
        SetToleranceEnabled(true);
        FocusControl();
        return;
    case MENU_TOLERANCES_OFF:
        SetToleranceEnabled(false);
        if (m_pPBEnableButton)
            m_pPBEnableButton->setFocus(Qt::OtherFocusReason);
        return;
    case MENU_TABLE:
    case MENU_USER_VALUES:
        if (CBCoupling* coupling = TolerancesCoupling())
            CSHTrainController::SetToleranceType(
                coupling, command == MENU_TABLE ? CBTolerance::TOLERANCE_TABLE : CBTolerance::TOLERANCE_MAX_VALUE);
        if (m_pControl) {
            if (IsToleranceEnabled()) {
                FocusControl();
            } else {
                m_pControl->InvalidateContents();
            }
        }
        OnLanguageChange();
        return;
    case MENU_SYMMETRICAL:
    case MENU_SEPARATE_DIRECTIONS:
        if (CSAApplicationProfile::CheckInstance()) {
            CSAApplicationProfile::GetInstance()->SetParam(
                kTolerancesSymmetryKey, command == MENU_SYMMETRICAL ? 0 : 1);
            CSAApplicationProfile::GetInstance()->StoreAllChangedParams();
        }
        CSHTrainController::ApplyToleranceSymmetryToAllCouplings();
        if (m_pControl)
            m_pControl->UpdateControl();
        return;
    case MENU_PRINT:
        PrintToleranceTable();
        return;
    case MENU_DIMENSIONS:
    case MENU_COMMON_DIMENSIONS:
        SwitchTo(WINDOW_DIMENSIONS, QVariant());
        return;
    case MENU_NEXT_COUPLING:
        StepCoupling(true);
        return;
    default:
        CSHWindow::OnMenu(command);
    }
}

void CSHCouplingTolerances::slotDimensionModified(int)
{
    if (!m_pControl)
        return;
    if (!CSHCouplingTolerancesControl::IsFirstCouplingToleranceEnabled()) {
        SetToleranceEnabled(true);
        m_pControl->InvalidateContents();
    }
    m_pControl->StoreTolerances();
}

void CSHCouplingTolerances::slotFocusedNextPrevChild(bool a_bNext)
{
    if (m_pControl)
        m_pControl->SetTableTolerances(a_bNext);
}

void CSHCouplingTolerances::slotEnableButtonClicked()
{
    if (!m_pPBEnableButton)
        return;
    SetToleranceEnabled(!IsToleranceEnabled());
    if (!m_pControl)
        return;
    if (IsToleranceEnabled())
        FocusControl();
    else
        m_pControl->InvalidateContents();
}

void CSHCouplingTolerances::slotToleranceTypeChanged() { OnLanguageChange(); }

void CSHCouplingTolerances::ShowFinishedPrintMessage()
{
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    if (!service || !service->m_bPdfOutput)
        return;
    QThread::msleep(ulong(s_iFinishedWaitMs));
    ShowHintMessage(CITranslator::Str(3313), kTolerancesLongHintSeconds);
}

void CSHCouplingTolerances::slotShowFinishedMessage()
{
    QThread::msleep(ulong(s_iFinishedWaitMs));
    ShowHintMessage(CITranslator::Str(3314), kTolerancesLongHintSeconds);
}

int CSHCouplingTolerances::PrepareUserDirectoryPdf()
{
    const QString directory = CSAApplicationProfile::GetUserDirectory();
    quint64 free = 0;
    if (!CJXMountSystem::Instance()->FreeSpace(QFile::encodeName(directory), free))
        free = 0;
    if (free <= USER_DIRECTORY_MIN_FREE)
        return 3;
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    QPrinter* printer = service->GetCurrentPrinter();
    if (printer) {
        CJXFileController* files = CJXFileController::GetInstance();
        const QString encoded = files ? service->EncodeFileName(files->m_strCurrentFile) : QString();
        const QDateTime& time = service->GetPrintingTime();
        QString name = directory + QLatin1String(kTolerancesFilePrefix);
        if (!encoded.isEmpty())
            name += encoded + QLatin1Char(' ');
        name += time.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
            + time.toString(QStringLiteral("hh-mm-ss")) + QStringLiteral(".pdf");
        printer->setOutputFileName(name);
        printer->setResolution(printer->pageLayout().pageSize().id() == QPageSize::A5 ? 195 : 170);
    }
    return 1;
}

void CSHCouplingTolerances::PrintToleranceTable()
{
    CSHTrainController::SaveModifiedState();
    CJXHardwarePrinter* service = CJXHardwarePrinter::GetInstance();
    if (!service)
        return;
    service->SetPrintingTime(QDateTime::fromMSecsSinceEpoch(CJXSystemClock::Instance()->NowMs()));
    if (service->GetPrinterJobs() > MAX_PENDING_JOBS) {
        CJXMessageBox::Info(this, CITranslator::Str(2394), -1, false);
        return;
    }
    if (TolerancesDefaultPrinter(service).isEmpty()) {
        if (CJXMessageBox::YesNo(this, CITranslator::Str(3068), CJXMessageBox::BUTTON_YES, -1)
            == CJXMessageBox::BUTTON_YES)
            SwitchTo(WINDOW_PRINTER_SETTINGS, QVariant());
        else
            CJXMessageBox::Info(this, CITranslator::Str(2254), -1, false);
        return;
    }
    if (CJXHardware::GetDeviceType() == 1) {
        const bool powered = CJXHardwareUnit::GetUSBPower();
        CJXHardwareUnit::SetUSBPower(true);
        if (!powered) {
            ShowHintMessage(CITranslator::Str(service->m_bPdfOutput ? 3136 : 3137), kTolerancesHintSeconds);
            QCoreApplication::processEvents();
            QThread::msleep(ulong(s_iUsbPowerWaitMs));
        }
    }
    if (service->m_bPdfOutput) {
        ShowHintMessage(CITranslator::Str(3209), kTolerancesHintSeconds);
        QCoreApplication::processEvents();
    }

    bool userDirectory = false;
    int result = service->InitializePrinter(QLatin1String(kTolerancesFilePrefix));
    while (result == 2) {
        const int answer = CJXMessageBox::QuestionYesNoCancel(
            this, CITranslator::Str(3308), CJXMessageBox::BUTTON_NO, kTolerancesQuestionSeconds);
        if (answer == CJXMessageBox::BUTTON_NO) {
            ShowHintMessage(CITranslator::Str(3209), kTolerancesHintSeconds);
            QCoreApplication::processEvents();
            result = service->InitializePrinter(QLatin1String(kTolerancesFilePrefix));
        } else if (answer == CJXMessageBox::BUTTON_YES) {
            userDirectory = true;
            result = PrepareUserDirectoryPdf();
        } else {
            return;
        }
    }
    if (result == 3) {
        CJXMessageBox::Info(this, CITranslator::Str(userDirectory ? 3309 : 3310), -1, false);
        return;
    }
    if (result == 4) {
        CJXMessageBox::Info(this, CITranslator::Str(2549), -1, false);
        return;
    }
    if (result != 1)
        return;

    QWidget* focused = focusWidget();
    const bool pdf = service->m_bPdfOutput || userDirectory;
    bool printed = false;
    if (QPrinter* printer = service->GetCurrentPrinter()) {
        auto* report = new CRReport(nullptr, 15, 15);
        QFont font = CDSDisplayScheme::GetFont(kTolerancesFontCode);
        font.setPointSize(kTolerancesFontPoints);
        const QColor colour(50, 127, 50);
        report->SetColor(colour);
        new CSHReportTrainToleranceTable(font, report, colour);
        if (!pdf)
            ShowHintMessage(CITranslator::Str(3312), kTolerancesLongHintSeconds);
        else
            ShowHintMessage(CITranslator::Str(userDirectory ? 3311 : 2510), kTolerancesHintSeconds);
        QCoreApplication::processEvents();
        report->GetData();
        // The PDF engine would turn every colour grey on a printer set to grey.
        const QPrinter::ColorMode keptColourMode = printer->colorMode();
        if (pdf)
            printer->setColorMode(QPrinter::Color);
        auto* painter = new CPSPainter(printer, false);
        // A file that cannot be opened leaves the painter inactive: nothing is
        // written and nothing is reported as finished.
        if (CJXPainter* device = painter->GetDevicePainter(); device && device->isActive()) {
            device->setFont(font);
            painter->SetColorPrinting(printer->colorMode() == QPrinter::Color || pdf);
            report->CalculateHeight(*painter);
            report->Draw(*painter);
            painter->EndPrinting();
            printed = true;
        }
        delete painter;
        delete report;
        printer->setColorMode(keptColourMode);
    }
    service->DeInitializePrinter();
    if (printed)
        QTimer::singleShot(FINISHED_DELAY_MS, this,
            userDirectory ? &CSHCouplingTolerances::slotShowFinishedMessage
                          : &CSHCouplingTolerances::ShowFinishedPrintMessage);
    if (focused)
        focused->setFocus(Qt::OtherFocusReason);
    CSHTrainController::RestoreModifiedState();
}
