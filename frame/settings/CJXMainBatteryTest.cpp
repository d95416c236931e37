/*
 * Runs a battery discharge test and shows it as a graph, a two-row table and a blinking battery
 * icon. StartTest saves the current power profile, switches to one that never sleeps, clears the
 * CJXGraphModel and starts the measuring timer. Each tick of that timer adds a point (seconds
 * since start, charge percent); the model is saved at the low threshold, and the test stops at the
 * critical one. A second timer refreshes the table, the icon and the status line. A test counts as
 * running exactly while the measuring timer is active, and m_bMessageOpen keeps the status line
 * untouched while a message box is up.
 */
#include "frame/settings/CJXMainBatteryTest.h"

#include "platform/CJXPlatform.h"
#include "hardware/CJXHardware.h"
#include "hardware/CJXHardwareUnit.h"
#include "hardware/CJXSystemClock.h"
#include "frame/popups/CJXMenu.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXGraph.h"
#include "frame/widgets/CJXGraphModel.h"
#include "frame/widgets/CJXPropertiesTable.h"
#include "translate/CITranslator.h"

#include <QAbstractItemView>
#include <QDataStream>
#include <QFile>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QSaveFile>
#include <QVariant>

namespace {

// Battery status bits this screen reads.
enum : int {
    // Single bits of the status word; several can be set at once. slotBatteryChanged tests them in
    // the order charger, external, empty, low, so the first set bit in that order picks the icon.
    BATTERY_TEST_EMPTY = 1,
    BATTERY_TEST_LOW = 2,
    BATTERY_TEST_DRY_CELLS = 4,
    BATTERY_TEST_CHARGER = 8,
    BATTERY_TEST_EXTERNAL = 16
};

// Picture numbers handed to CDSDisplayScheme::GetPixmap: the first four are the battery icons, the
// others the graph background, the two table rows and the three menu items.
const long BATTERY_TEST_NORMAL_PICTURE = 0x4000032;
const long BATTERY_TEST_CRITICAL_PICTURE = 0x4000033;
const long BATTERY_TEST_WARNING_PICTURE = 0x4000034;
const long BATTERY_TEST_EXTERNAL_PICTURE = 0x4000035;
const long BATTERY_TEST_GRAPH_PICTURE = 0x300004A;
const long BATTERY_TEST_CHARGE_ROW_PICTURE = 0x300004C;
const long BATTERY_TEST_UPTIME_ROW_PICTURE = 0x300004D;
const long BATTERY_TEST_START_PICTURE = 0x300004F;
const long BATTERY_TEST_STOP_PICTURE = 0x3000050;
const long BATTERY_TEST_CLEAR_PICTURE = 0x3000051;

// Ids given to the menu items in InitializeMenu and matched again in OnMenuOption.
enum : int { BATTERY_TEST_MENU_START = 1, BATTERY_TEST_MENU_STOP = 2, BATTERY_TEST_MENU_CLEAR = 3 };

// The power profile that never dims and never sleeps.
const int BATTERY_TEST_POWER_PROFILE = 0;
// Seconds the hint shown at the start of a test stays up.
const int BATTERY_TEST_HINT_SECONDS = 10;
// Font number used for the label drawn onto the graph background.
const int BATTERY_TEST_LABEL_FONT = 0x100;

// Every time in this file comes from this one clock, so start, sample and elapsed times are all
// differences of the same millisecond count.
qint64 BatteryTestNowMs()
{
    return CJXSystemClock::Instance()->NowMs();
}

} // namespace

// Relative names; each use passes them through CJXPlatform::Path first.
const QString CJXMainBatteryTest::s_strDataFile = QStringLiteral("/data/dataForModel.bin");
const QString CJXMainBatteryTest::s_strUpTimeFile = QStringLiteral("/data/dataBatteryUpTime.bin");
// Percentages compared with the sampled charge in slotMeasureBattery: at or below 3 the graph and
// up-time are written to disk, at or below 2 the test stops as well.
const double CJXMainBatteryTest::s_dLowPower = 3.0;
const double CJXMainBatteryTest::s_dCriticalPower = 2.0;
// Only ever assigned, never computed, so the exact == test in slotUpdateTable finds it reliably.
const double CJXMainBatteryTest::UNDEFINED_UP_TIME = -999.666;

// The graph spans rows 0 to 1 and columns 0 to 1, and the icon shares its cell (1,1) aligned
// bottom-right, so the icon sits over the graph's corner; WindowOpen raises it to keep it on top.
void Ui_CJXMainBatteryTest::setupUi(CJXWindow* CJXMainBatteryTest)
{
    if (CJXMainBatteryTest->objectName().isEmpty())
        CJXMainBatteryTest->setObjectName(QStringLiteral("CJXMainBatteryTest"));
    CJXMainBatteryTest->resize(304, 288);
    gridLayout = new QGridLayout(CJXMainBatteryTest);
    gridLayout->setSpacing(2);
    gridLayout->setContentsMargins(3, 3, 3, 3);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pBatteryGraph = new CJXGraph(CJXMainBatteryTest);
    m_pBatteryGraph->setObjectName(QStringLiteral("m_pBatteryGraph"));
    gridLayout->addWidget(m_pBatteryGraph, 0, 0, 2, 2);
    m_pLBatteryIcon = new QLabel(CJXMainBatteryTest);
    m_pLBatteryIcon->setObjectName(QStringLiteral("m_pLBatteryIcon"));
    m_pLBatteryIcon->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    gridLayout->addWidget(m_pLBatteryIcon, 1, 1, 1, 1);
    m_pOtherInformations = new CJXPropertiesTable(CJXMainBatteryTest);
    m_pOtherInformations->setObjectName(QStringLiteral("m_pOtherInformations"));
    // Display only: the table takes no focus or selection, so the keys reach the window's
    // OnHardKey.
    m_pOtherInformations->setFocusPolicy(Qt::NoFocus);
    m_pOtherInformations->setSelectionMode(QAbstractItemView::NoSelection);
    m_pOtherInformations->setIconSize(QSize(30, 30));
    m_pOtherInformations->setShowGrid(false);
    m_pOtherInformations->setRowCount(2);
    m_pOtherInformations->setColumnCount(2);
    gridLayout->addWidget(m_pOtherInformations, 2, 1, 1, 1);
    retranslateUi(CJXMainBatteryTest);
    const QSize size = QSize(304, 288).expandedTo(CJXMainBatteryTest->minimumSizeHint());
    CJXMainBatteryTest->resize(size);
    QMetaObject::connectSlotsByName(CJXMainBatteryTest);
}

// Placeholder texts only; OnLanguageChange sets the real title.
void Ui_CJXMainBatteryTest::retranslateUi(CJXWindow* CJXMainBatteryTest)
{
    CJXMainBatteryTest->setWindowTitle(QStringLiteral("MyWindow"));
    m_pBatteryGraph->setText(QString());
    m_pLBatteryIcon->setText(QStringLiteral("TextLabel"));
}

// m_dtStart starts at construction, so elapsed times are defined even before the first StartTest.
CJXMainBatteryTest::CJXMainBatteryTest(QWidget* parent)
    : CJXWindow(parent, Qt::WindowFlags())
    , m_dtStart(QDateTime::fromMSecsSinceEpoch(BatteryTestNowMs()))
{
    m_timerMeasure.setParent(this);
    Init();
}

// The graph is detached before the model is deleted so it holds no pointer to freed memory;
// m_pModel is null after WindowClose, which makes the delete a no-op.
CJXMainBatteryTest::~CJXMainBatteryTest()
{
    m_timerMeasure.stop();
    m_timerUpdate.stop();
    if (m_pBatteryGraph)
        m_pBatteryGraph->SetModel(nullptr);
    delete m_pModel;
}

void CJXMainBatteryTest::Init()
{
    setupUi(this);
}

// False without a hardware unit; otherwise the unit's own answer.
bool CJXMainBatteryTest::ReadBattery(int& status, int& charge, int& full)
{
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    return unit && unit->GetBatteryData(status, charge, full);
}

// The flag is raised around the box so that ReadSettings, called from the timer slots, leaves the
// status line alone while the box is shown.
int CJXMainBatteryTest::InfoBox(int text)
{
    m_bMessageOpen = true;
    const int result = CJXMessageBox::Info(this, CITranslator::Str(text), -1, false);
    m_bMessageOpen = false;
    return result;
}

// True only when the box returns BUTTON_YES, with Yes as the default button.
bool CJXMainBatteryTest::Question(int text, int timeout)
{
    m_bMessageOpen = true;
    const int result
        = CJXMessageBox::YesNo(this, CITranslator::Str(text), CJXMessageBox::BUTTON_YES, timeout);
    m_bMessageOpen = false;
    return result == CJXMessageBox::BUTTON_YES;
}

// The charge row is added first and the up-time row second, because slotUpdateTable updates them
// by index 0 and 1. Without the background picture the method returns with the rows in place but
// no background. The painter lives only inside the if block, so it has finished with the pixmap
// before SetBackgroundPixmap takes it.
void CJXMainBatteryTest::WindowCreated()
{
    CJXWindow::WindowCreated();
    m_pOtherInformations->setFixedSize(310, 60);
    m_pBatteryGraph->setFixedSize(314, 133);
    m_pOtherInformations->AddRow(
        CITranslator::Str(2480), CDSDisplayScheme::GetPixmap(BATTERY_TEST_CHARGE_ROW_PICTURE), QString());
    m_pOtherInformations->AddRow(
        CITranslator::Str(2481), CDSDisplayScheme::GetPixmap(BATTERY_TEST_UPTIME_ROW_PICTURE), QString());
    m_pOtherInformations->SetFirstColumnWidth(190);
    m_pOtherInformations->clearFocus();

    QPixmap background;
    if (!CDSDisplayScheme::GetPixmap(BATTERY_TEST_GRAPH_PICTURE, background))
        return;
    int status = 0;
    int charge = 0;
    int full = 0;
    if (ReadBattery(status, charge, full)) {
        QPainter painter(&background);
        painter.setFont(CDSDisplayScheme::GetFont(BATTERY_TEST_LABEL_FONT));
        painter.drawText(background.width() - 95, 22,
            (status & BATTERY_TEST_DRY_CELLS) ? CITranslator::Str(2482) : CITranslator::Str(2483));
    }
    m_pBatteryGraph->SetBackgroundPixmap(background);
}

// A status of -1 matches no real reading, so the first slotBatteryChanged always sets the icon.
// The old model is detached before it is deleted. m_bModelChanged is cleared after loading, so
// merely viewing the graph does not rewrite the file. UniqueConnection keeps a second open from
// doubling the slots, and WindowClose disconnects them. The measuring timer is not started here:
// opening the window never resumes a test. The direct slotUpdateTable fills the table before the
// first tick.
void CJXMainBatteryTest::WindowOpen()
{
    CJXWindow::WindowOpen();
    m_pLBatteryIcon->raise();
    m_dLastUpTime = UNDEFINED_UP_TIME;
    m_bMessageOpen = false;
    m_nLastBatteryStatus = -1;
    m_pBatteryGraph->SetModel(nullptr);
    delete m_pModel;
    m_pModel = new CJXGraphModel();
    m_pBatteryGraph->SetModel(m_pModel);
    m_pOtherInformations->show();
    LoadLastBatteryUpTime();
    ReadSettings();
    m_pModel->LoadModel(CJXPlatform::Path(s_strDataFile));
    m_pBatteryGraph->InvalidateGraphData();
    m_bModelChanged = false;
    m_timerMeasure.setInterval(m_iMeasureIntervalMs);
    m_timerUpdate.setInterval(m_iUpdateIntervalMs);
    setFocus();
    connect(&m_timerMeasure, &QTimer::timeout, this, &CJXMainBatteryTest::slotMeasureBattery,
        Qt::UniqueConnection);
    connect(&m_timerUpdate, &QTimer::timeout, this, &CJXMainBatteryTest::slotUpdateTable, Qt::UniqueConnection);
    slotUpdateTable();
    m_timerUpdate.start();
}

// A test still running is cut here by stopping the timer. The up-time is saved and the saved power
// profile is restored, but StopTest's point trimming and last up-time update do not run.
void CJXMainBatteryTest::WindowClose()
{
    CJXWindow::WindowClose();
    if (IsTestRunning()) {
        SaveLastBatteryUpTime();
        // The test's never-sleep profile must not outlive the test.
        if (CJXHardware::CheckInstance())
            CJXHardware::GetInstance()->SetCurrentPMProfile(m_nSavedPowerProfile);
    }
    m_timerMeasure.stop();
    m_timerUpdate.stop();
    if (m_pModel) {
        // Written only after StartTest, a sample or ClearTestValues, so an unchanged graph is
        // never rewritten.
        if (m_bModelChanged)
            m_pModel->SaveModel(CJXPlatform::Path(s_strDataFile));
        m_pBatteryGraph->SetModel(nullptr);
        delete m_pModel;
        m_pModel = nullptr;
    }
    disconnect(&m_timerMeasure, &QTimer::timeout, this, &CJXMainBatteryTest::slotMeasureBattery);
    disconnect(&m_timerUpdate, &QTimer::timeout, this, &CJXMainBatteryTest::slotUpdateTable);
}

// On No the window stays open and the test keeps running; on Yes the test stops before closing.
bool CJXMainBatteryTest::CanClose()
{
    if (!IsTestRunning())
        return true;
    if (!Question(2490))
        return false;
    StopTest();
    return true;
}

void CJXMainBatteryTest::OnLanguageChange()
{
    SetTitle(CITranslator::Str(2491));
}

void CJXMainBatteryTest::OnBattery(int status)
{
    CJXWindow::OnBattery(status);
    slotBatteryChanged(status);
}

// Status -1 has every bit set, so a start before any reading also meets the empty bit.
// m_bModelChanged is set so that the cleared graph replaces the file even if no point follows.
// m_dtStart is reset so the first x is about 0. The final direct sample plots a point at once
// instead of after the first interval.
void CJXMainBatteryTest::StartTest()
{
    if (m_nLastBatteryStatus & BATTERY_TEST_EMPTY) {
        InfoBox(2502);
        return;
    }
    if (!m_pModel)
        return;
    m_pModel->RemoveAllPoints();
    m_pBatteryGraph->InvalidateGraphData();
    m_bModelChanged = true;
    if (CJXHardware::CheckInstance()) {
        CJXHardware* hardware = CJXHardware::GetInstance();
        m_nSavedPowerProfile = hardware->GetCurrentPMProfile();
        hardware->SetCurrentPMProfile(BATTERY_TEST_POWER_PROFILE);
    }
    m_dtStart = QDateTime::fromMSecsSinceEpoch(BatteryTestNowMs());
    m_timerMeasure.start();
    m_pBatteryGraph->update();
    ReadSettings();
    if (!(m_nLastBatteryStatus & BATTERY_TEST_DRY_CELLS))
        ShowHintMessage(CITranslator::Str(2666), BATTERY_TEST_HINT_SECONDS);
    slotMeasureBattery();
}

// With 90000 ms since the start, minutes is 1.5. A run of one to four points is dropped, while 0
// or 5 and more are kept. SaveLastBatteryUpTime writes the elapsed time to disk, and m_dLastUpTime
// then shows that same run as the last one. The model itself is written later, by WindowClose,
// because m_bModelChanged is still set.
void CJXMainBatteryTest::StopTest()
{
    const double minutes = m_dtStart.msecsTo(QDateTime::fromMSecsSinceEpoch(BatteryTestNowMs())) / 60000.0;
    if (CJXHardware::CheckInstance())
        CJXHardware::GetInstance()->SetCurrentPMProfile(m_nSavedPowerProfile);
    m_timerMeasure.stop();
    // Too few points to be kept: a file of four or fewer is not loaded again.
    if (m_pModel) {
        const int points = m_pModel->GetNumberOfPoints();
        if (points >= 1 && points <= 4) {
            m_pModel->RemoveAllPoints();
            m_pBatteryGraph->InvalidateGraphData();
        }
    }
    SaveLastBatteryUpTime();
    m_dLastUpTime = minutes;
    ReadSettings();
    m_pBatteryGraph->update();
}

// Marks the model changed, so the empty graph replaces the file when the window closes.
void CJXMainBatteryTest::ClearTestValues()
{
    if (!m_pModel)
        return;
    m_pModel->RemoveAllPoints();
    m_pBatteryGraph->InvalidateGraphData();
    m_pBatteryGraph->update();
    m_bModelChanged = true;
}

// The full <= 0 check keeps the division below from dividing by zero, and a failed reading adds no
// point. For example, charge 150 of full 5000 gives y = 3.0, which saves but keeps running; charge
// 100 gives 2.0, which also stops the test. The model is saved before StopTest, so the last points
// are on disk even if the instrument switches off.
void CJXMainBatteryTest::slotMeasureBattery()
{
    int status = 0;
    int charge = 0;
    int full = 0;
    if (!m_pModel || !ReadBattery(status, charge, full) || full <= 0) {
        ReadSettings();
        return;
    }
    double x = m_dtStart.msecsTo(QDateTime::fromMSecsSinceEpoch(BatteryTestNowMs())) / 1000.0;
    double y = double(charge) / double(full) * 100.0;
    m_pModel->AddPoint(x, y);
    m_pBatteryGraph->InvalidateGraphData();
    m_bModelChanged = true;
    m_pBatteryGraph->update();
    if (y <= s_dLowPower) {
        // Kept on disk now: the instrument may switch itself off before the
        // test can stop.
        m_pModel->SaveModel(CJXPlatform::Path(s_strDataFile));
        SaveLastBatteryUpTime();
        if (y <= s_dCriticalPower)
            StopTest();
    }
    ReadSettings();
}

// The icon is replaced only when the status word changes. Charger is tested before external power,
// so with both bits set the external picture shows and the test keeps running. External power
// alone stops a running test, and the message comes only after the icon is updated. While running,
// each call toggles the icon, so the 500 ms table timer makes it blink; otherwise it stays shown.
void CJXMainBatteryTest::slotBatteryChanged(int status)
{
    if (status != m_nLastBatteryStatus) {
        m_nLastBatteryStatus = status;
        long picture = BATTERY_TEST_NORMAL_PICTURE;
        bool stopped = false;
        if (status & BATTERY_TEST_CHARGER) {
            picture = BATTERY_TEST_EXTERNAL_PICTURE;
        } else if (status & BATTERY_TEST_EXTERNAL) {
            picture = BATTERY_TEST_EXTERNAL_PICTURE;
            if (IsTestRunning()) {
                StopTest();
                stopped = true;
            }
        } else if (status & BATTERY_TEST_EMPTY) {
            picture = BATTERY_TEST_CRITICAL_PICTURE;
        } else if (status & BATTERY_TEST_LOW) {
            picture = BATTERY_TEST_WARNING_PICTURE;
        }
        m_pixBattery = CDSDisplayScheme::GetPixmap(picture);
        m_pLBatteryIcon->setPixmap(m_pixBattery);
        if (stopped)
            InfoBox(2500);
    }
    if (IsTestRunning())
        m_pLBatteryIcon->setVisible(!m_pLBatteryIcon->isVisible());
    else
        m_pLBatteryIcon->show();
}

// Row 0 shows the raw charge and full values, for example "150/5000". Row 1 shows current and last
// run in minutes with one decimal: 90 s running and a last run of 12.34 give "1.5/12.3". Either
// side shows "---" when it has no value. A failed reading leaves the table and the icon as they
// are.
void CJXMainBatteryTest::slotUpdateTable()
{
    int status = 0;
    int charge = 0;
    int full = 0;
    if (!ReadBattery(status, charge, full)) {
        ReadSettings();
        return;
    }
    m_pOtherInformations->UpdateRow(
        0, QPixmap(), QString("%1/%2").arg(charge).arg(full), CITranslator::Str(2480));
    const QString last = m_dLastUpTime == UNDEFINED_UP_TIME ? QStringLiteral("---")
                                                            : QString::number(m_dLastUpTime, 'f', 1);
    const QString current = IsTestRunning()
        ? QString::number(m_dtStart.msecsTo(QDateTime::fromMSecsSinceEpoch(BatteryTestNowMs())) / 60000.0, 'f', 1)
        : QStringLiteral("---");
    m_pOtherInformations->UpdateRow(
        1, QPixmap(), current + "/" + last + " " + CITranslator::Str(2501), CITranslator::Str(2481));
    slotBatteryChanged(status);
    ReadSettings();
}

// Despite its name, this picks the status-line text. A failed reading sets every status bit, which
// selects the external-power text. The text is not changed while a message box or the menu is
// shown, and without a hardware unit nothing happens.
void CJXMainBatteryTest::ReadSettings()
{
    CJXHardwareUnit* unit = CJXHardware::GetHardwareUnit();
    if (!unit)
        return;
    int status = 0;
    int charge = 0;
    int full = 0;
    if (!unit->GetBatteryData(status, charge, full))
        status = ~0;
    if (m_bMessageOpen || IsMenuShown())
        return;
    if (status & BATTERY_TEST_EXTERNAL)
        ShowMessage(CITranslator::Str(9005));
    else if (IsTestRunning())
        ShowMessage(CITranslator::Str(2498));
    else
        ShowMessage(CITranslator::Str(2499));
}

// Measured from m_dtStart, so it is the length of the current or just-stopped run.
void CJXMainBatteryTest::SaveLastBatteryUpTime()
{
    const double minutes = m_dtStart.msecsTo(QDateTime::fromMSecsSinceEpoch(BatteryTestNowMs())) / 60.0 / 1000.0;
    WriteUpTimeFile(CJXPlatform::Path(s_strUpTimeFile), minutes);
}

// A missing file leaves the sentinel, which the table shows as "---".
void CJXMainBatteryTest::LoadLastBatteryUpTime()
{
    double minutes = UNDEFINED_UP_TIME;
    if (ReadUpTimeFile(CJXPlatform::Path(s_strUpTimeFile), minutes))
        m_dLastUpTime = minutes;
    else
        m_dLastUpTime = UNDEFINED_UP_TIME;
}

bool CJXMainBatteryTest::WriteUpTimeFile(const QString& path, double minutes)
{
    // Written when the battery is nearly empty: a cut write must not leave a
    // short file in place of the last one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // These stream settings must match ReadUpTimeFile's; the file holds exactly one eight-byte
    // big-endian double.
    QDataStream stream(&file);
    stream.setVersion(QDataStream::Qt_4_6);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    stream << minutes;
    // False on a stream error or a failed commit; in both cases QSaveFile leaves the previous file
    // in place.
    return stream.status() == QDataStream::Ok && file.commit();
}

// A file that exists but cannot be opened also counts as present and yields 0, so the table shows
// 0.0 instead of "---".
bool CJXMainBatteryTest::ReadUpTimeFile(const QString& path, double& minutes)
{
    QFile file(path);
    if (!file.exists())
        return false;
    minutes = 0.0;
    if (!file.open(QIODevice::ReadOnly))
        return true;
    QDataStream stream(&file);
    stream.setVersion(QDataStream::Qt_4_6);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    double read = 0.0;
    stream >> read;
    if (stream.status() == QDataStream::Ok)
        minutes = read;
    return true;
}

bool CJXMainBatteryTest::OnHardKey(int key)
{
    // Before the first reading the status is -1; it is taken as 0 so that no bit counts.
    const int status = m_nLastBatteryStatus < 0 ? 0 : m_nLastBatteryStatus;
    switch (key) {
    // On external power Enter only explains; otherwise it asks before stopping a running test or
    // starting a new one.
    case WIDGET_KEY_ENTER:
        if (status & BATTERY_TEST_EXTERNAL)
            InfoBox(2492);
        else if (IsTestRunning()) {
            if (Question(2493))
                StopTest();
        } else if (Question(2494)) {
            StartTest();
        }
        return true;
    case WIDGET_KEY_BACK:
        SwitchToPrevious(QVariant());
        return true;
    case WIDGET_KEY_CLEAR:
        // Clearing is refused while a test runs, because the running test is still adding points.
        if (IsTestRunning())
            InfoBox(2496);
        // No time-out: the values are cleared only on an answer.
        else if (Question(2495, 0))
            ClearTestValues();
        return true;
    default:
        return CJXWindow::OnHardKey(key);
    }
}

// A running test offers only Stop. Otherwise Start is left out on external power, and Clear is
// always offered.
void CJXMainBatteryTest::InitializeMenu(CJXMenu& menu)
{
    const int status = m_nLastBatteryStatus < 0 ? 0 : m_nLastBatteryStatus;
    if (IsTestRunning()) {
        menu.AddItem(BATTERY_TEST_MENU_STOP, CITranslator::Str(2488), CITranslator::Str(2489),
            QIcon(CDSDisplayScheme::GetPixmap(BATTERY_TEST_STOP_PICTURE)), BATTERY_TEST_STOP_PICTURE, -1);
        return;
    }
    if (!(status & BATTERY_TEST_EXTERNAL))
        menu.AddItem(BATTERY_TEST_MENU_START, CITranslator::Str(2484), CITranslator::Str(2485),
            QIcon(CDSDisplayScheme::GetPixmap(BATTERY_TEST_START_PICTURE)), BATTERY_TEST_START_PICTURE, -1);
    menu.AddItem(BATTERY_TEST_MENU_CLEAR, CITranslator::Str(2486), CITranslator::Str(2487),
        QIcon(CDSDisplayScheme::GetPixmap(BATTERY_TEST_CLEAR_PICTURE)), BATTERY_TEST_CLEAR_PICTURE, -1);
}

// Unlike the Enter key, the menu items act at once, without a question.
void CJXMainBatteryTest::OnMenuOption(int id)
{
    switch (id) {
    case BATTERY_TEST_MENU_START:
        StartTest();
        break;
    case BATTERY_TEST_MENU_STOP:
        StopTest();
        break;
    case BATTERY_TEST_MENU_CLEAR:
        ClearTestValues();
        break;
    default:
        CJXWindow::OnMenuOption(id);
        break;
    }
}

// Any menu action while the test runs first asks to stop it; on No the action is dropped.
void CJXMainBatteryTest::OnMenu(int id)
{
    if (IsTestRunning()) {
        if (!Question(2490))
            return;
        StopTest();
    }
    CJXWindow::OnMenu(id);
}
