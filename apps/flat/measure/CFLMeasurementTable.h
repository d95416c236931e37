#pragma once

#include "apps/flat/app/CFLWindow.h"

#include <QString>
#include <Qt>

class CBWMeasurement;
class CBWPoint;
class CFLInfoBaloon;
class CFLMeasurementTableWidget;
class CJXMenu;
class QGridLayout;
class QPainter;
class QRect;
class QSpacerItem;
class QWidget;

// The measurement table screen's form, as the form compiler writes it.
class Ui_CFLMeasurementTable {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QSpacerItem* spacerItem1 = nullptr;
    CFLMeasurementTableWidget* m_pTableWidget = nullptr;
    CFLInfoBaloon* m_pInfoBaloon = nullptr;

    void setupUi(QWidget* CFLMeasurementTable);
    void retranslateUi(QWidget* CFLMeasurementTable);
};

namespace Ui {
class CFLMeasurementTable : public Ui_CFLMeasurementTable { };
} // namespace Ui

// Window 4: the readings of the focused point, at most three, with the one
// used in the point's average marked; the point's name stands in a balloon
// above. Long left and right move to other points; the menu chooses the
// reading to average, deletes one, shows its details or the surface.
class CFLMeasurementTable : public CFLWindow, public Ui::CFLMeasurementTable {
    Q_OBJECT
public:
    // Readings kept per point: the oldest go when a point is shown.
    static constexpr int MAX_TABLE_MEASUREMENTS = 3;
    // Menu commands of this screen.
    enum : int {
        MENU_USE = 1,
        MENU_SURFACE = 2,
        MENU_DETAILS = 3,
        MENU_DELETE = 4,
    };

    explicit CFLMeasurementTable(QWidget* parent = nullptr);
    ~CFLMeasurementTable() override;

    bool OnJoystickLong(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int id) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // The point under the view's focus; null without grid or view.
    CBWPoint* GetFocusedPoint() const;
    // Trims the focused point and shows it, its first reading selected.
    void RefreshForFocusedPoint();

    void TrimMeasurements();
    void BuildHeaderRow();
    void UpdateHeaderRow();
    void BuildRows();
    void UpdateRows();
    void UpdateUseMarks();
    void UpdateInfoBalloon();
    void ToggleMeasurementUse(int index);
    bool IsCurrentMeasurementUsed() const;
    void DeleteCurrentMeasurement();
    void ShowSurfacePopup();
    void ShowDetailsPopup();

    // Two decimals in millimetres (three with the high results
    // resolution), one in inch units.
    static QString FormatResultValue(float value);
    // The reading's result as the table shows it, with its trailing blank.
    static QString ResultText(const CBWMeasurement& measurement);
    // "--- " for a hand-entered reading, else the averaging and a blank.
    static QString AveragingText(const CBWMeasurement& measurement);
    // The unit of the results: the English name of the tolerance's unit.
    static QString ResultUnitName();

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateToolbar();
};
