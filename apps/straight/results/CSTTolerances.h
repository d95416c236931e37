#pragma once

#include "apps/level/app/CLVTableForm.h"
#include "apps/level/results/CLVTolerances.h"
#include "apps/straight/app/CSTWindow.h"
#include "frame/widgets/CJXDrawnLayout.h"
#include "levelmodel/CBWTolerance.h"

#include <QString>
#include <Qt>

class CBValue;
class CLVTolerancesTableWidget;
class CSTTolerancesTableWidget;
class CWEGridController;
class QPainter;
class QRect;
class QTableWidgetItem;
class QWidget;

// The tolerances screen's form, as the form compiler writes it.
class Ui_CSTTolerances : public CLVTableForm<CSTTolerancesTableWidget> {
public:
    void setupUi(CSTWindow* CSTTolerances);
    void retranslateUi(CSTWindow* CSTTolerances);
};

namespace Ui {
class CSTTolerances : public Ui_CSTTolerances { };
} // namespace Ui

// Window 1: the line's tolerance over the tolerance diagram. Unlike the
// flatness program's, it is no results screen (no tolerance LEDs), it keeps
// the manual value in both stored tolerances and it shows the axes the
// sensor measures: with the two-axis sensor the tolerance of each direction.
class CSTTolerances : public CLVTolerances<CSTWindow>, public Ui::CSTTolerances, public CJXDrawnLayout {
    Q_OBJECT
public:
    explicit CSTTolerances(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTTolerances() override;

    void WindowCreated() override;
    void WindowOpen() override;
    bool OnNumericKey(int key) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;
    void RestoreToleranceState() override;

    void Init();
    // Both axes with the two-axis sensor, else the vertical one.
    void UpdateToleranceAxis();
    void SetValueRowAutomatic(QTableWidgetItem* cell);
    void SetValueRowManual(QTableWidgetItem* cell);
    // Level 0 to 3: the tolerance, its half, quarter and tenth.
    QString GetThresholdText(int level, bool negative) { return BandLimitText(level, negative); }
    // With the two-axis sensor each direction has its tolerance: the value
    // row shows both, the band picture one of them, named; 0 switches it.
    static bool IsEachDirectionJudged();
    void SwitchBandDirection();

    // The direction of the band picture: 1 vertical, 0 horizontal.
    int m_iBandDirection = 1;

public slots:
    void slotUserChoose(int a_iRow) { UserChoose(a_iRow); }
    void slotUpdateToolbar(int a_iRow) { UpdateToolbar(a_iRow); }

protected:
    CLVTolerancesTableWidget* TolerancesTable() const override;
    void ShowEditedToleranceAxis() override { UpdateToleranceAxis(); }
    void SetValueRowLook(QTableWidgetItem* cell, bool automatic) override;
    void SetManualValue(CBWTolerance& tolerance, const CBValue& value) override;
    void SetManualValue(CBWTolerance& tolerance, double value) override;
    QString MillimetreText(const CBValue& value) const override;
    double BandLimit(double a, double share) const override;
    QString ValueRowText(CWEGridController& grid, const QString& unit) const override;
    CBWTolerance::EToleranceAxis BandAxis() const override;
};
