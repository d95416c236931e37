#include "apps/straight/results/CSTTolerances.h"

#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/results/CSTTolerancesTableWidget.h"
#include "basemodel/CBValue.h"
#include "levelmodel/CBWTolerance.h"
#include "levelviews/CWEGridController.h"
#include "translate/CITranslator.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTableWidgetItem>

void Ui_CSTTolerances::setupUi(CSTWindow* CSTTolerances)
{
    SetUpTableForm(CSTTolerances, QStringLiteral("CSTTolerances"),
        new QSpacerItem(71, 61, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_pTableWidget->setRowCount(2);
    retranslateUi(CSTTolerances);
    FinishTableForm(CSTTolerances, QSize(431, 417));
}

void Ui_CSTTolerances::retranslateUi(CSTWindow* CSTTolerances)
{
    CSTTolerances->setWindowTitle(QCoreApplication::translate("CSTTolerances", "MyWindow"));
    KeepTableSize(2);
}

CSTTolerances::CSTTolerances(QWidget* parent, Qt::WindowFlags flags)
    : CLVTolerances<CSTWindow>(parent, flags)
{
    Init();
}

CSTTolerances::~CSTTolerances() = default;

void CSTTolerances::Init()
{
    setupUi(this);
    m_TableFrame.LoadTableBackgroundFrame();
}

void CSTTolerances::WindowCreated()
{
    CJXWindow::WindowCreated();
    m_pTableWidget->setFixedSize(295, TABLE_HEIGHT);
    // The rows stand from the start, manual until the first opening.
    m_pTableWidget->AddRow(CITranslator::Str(5114), QPixmap(), CITranslator::Str(5115));
    m_pTableWidget->AddRow(CITranslator::Str(5116), QPixmap(), QString());
    SetValueRowManual(m_pTableWidget->item(ROW_VALUE, 1));
    m_pTableWidget->m_bLocked = false;
    m_pTableWidget->SetFirstColumnWidth(160);
}

CLVTolerancesTableWidget* CSTTolerances::TolerancesTable() const
{
    return m_pTableWidget;
}

void CSTTolerances::UpdateToleranceAxis()
{
    if (CWEGridController* grid = TolerancesGrid())
        grid->ShowToleranceAxis(CSTApplication::LineToleranceAxis());
}

void CSTTolerances::SetValueRowLook(QTableWidgetItem* cell, bool automatic)
{
    if (automatic)
        SetValueRowAutomatic(cell);
    else
        SetValueRowManual(cell);
}

// Locked, the joystick stays on the mode row.
void CSTTolerances::SetValueRowAutomatic(QTableWidgetItem* cell)
{
    if (!cell)
        return;
    SetValueRowEnabled(cell, false);
    m_pTableWidget->m_bLocked = true;
}

void CSTTolerances::SetValueRowManual(QTableWidgetItem* cell)
{
    if (!cell)
        return;
    SetValueRowEnabled(cell, true);
    m_pTableWidget->m_bLocked = false;
}

// The line keeps its manual tolerance in both stored tolerances.
void CSTTolerances::SetManualValue(CBWTolerance& tolerance, const CBValue& value)
{
    tolerance.SetToleranceManualValue(value, CBWTolerance::STORED_FIRST);
    tolerance.SetToleranceManualValue(value, CBWTolerance::STORED_SECOND);
}

void CSTTolerances::SetManualValue(CBWTolerance& tolerance, double value)
{
    tolerance.SetToleranceManualValue(value, CBWTolerance::STORED_FIRST);
    tolerance.SetToleranceManualValue(value, CBWTolerance::STORED_SECOND);
}

void CSTTolerances::RestoreToleranceState()
{
    if (!FirstTolerance())
        return;
    CLVTolerances<CSTWindow>::RestoreToleranceState();
    m_pTableWidget->m_bLocked = m_bSavedAuto;
}

// The stored number as it is; the unit follows it without a blank.
QString CSTTolerances::MillimetreText(const CBValue& value) const
{
    return QStringLiteral("%1").arg(value.GetValue(), 0, 'f', m_iPrecision);
}

// Single precision, as the band limits have always been printed.
double CSTTolerances::BandLimit(double a, double share) const
{
    return double(float(a) / 100.0f * float(share));
}
