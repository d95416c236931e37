#pragma once

#include "apps/flat/app/CFLResultsWindow.h"
#include "apps/level/app/CLVTableForm.h"
#include "apps/level/results/CLVTolerances.h"

#include <QString>
#include <Qt>

class CBValue;
class CBWTolerance;
class CFLTolerancesTableWidget;
class CJXMenu;
class CLVTolerancesTableWidget;
class QTableWidgetItem;
class QWidget;

// The tolerances screen's form, as the form compiler writes it.
class Ui_CFLTolerances : public CLVTableForm<CFLTolerancesTableWidget> {
public:
    void setupUi(QWidget* CFLTolerances);
    void retranslateUi(QWidget* CFLTolerances);
};

namespace Ui {
class CFLTolerances : public Ui_CFLTolerances { };
} // namespace Ui

// Window 1: the surface's flatness tolerance over the band picture. Unlike
// the straightness program's, it is a results screen (the tolerance LEDs
// and the results key), it keeps the manual value in stored tolerance 1
// alone and the results evaluate that axis.
class CFLTolerances : public CLVTolerances<CFLResultsWindow>, public Ui::CFLTolerances {
    Q_OBJECT
public:
    explicit CFLTolerances(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLTolerances() override;

    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void UpdateResults() override;
    void AddResultsMenuItems(CJXMenu& menu) override;
    void SaveToleranceState() override;

    // Band 0 to 3 (the whole tolerance, half, quarter, tenth); empty without
    // a tolerance, "---" for an undefined one.
    QString GetToleranceLimitText(int band, bool negative);
    // The results evaluate tolerance axis 1, the one the screen edits.
    void EnsureToleranceAxis();
    void SetValueRowGreyed(QTableWidgetItem* cell);
    void SetValueRowNormal(QTableWidgetItem* cell);

    bool m_bSavedDefined = false;

public slots:
    void slotUserChoose(int a_iRow) { UserChoose(a_iRow); }
    void slotUpdateToolbar(int a_iRow) { UpdateToolbar(a_iRow); }

protected:
    CLVTolerancesTableWidget* TolerancesTable() const override;
    void ShowEditedToleranceAxis() override { EnsureToleranceAxis(); }
    void SetValueRowLook(QTableWidgetItem* cell, bool automatic) override;
    void SetManualValue(CBWTolerance& tolerance, const CBValue& value) override;
    void SetManualValue(CBWTolerance& tolerance, double value) override;
    QString MillimetreText(const CBValue& value) const override;
    double BandLimit(double a, double share) const override { return a / 100.0 * share; }
};
