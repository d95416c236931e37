#pragma once

#include "apps/straight/app/CSTWindow.h"

#include <QList>
#include <QString>

class CBWMeasurement;
class CBWPoint;
class CJXMenu;
class CSTInfoBaloon;
class CSTMeasurementTableWidget;
class QGridLayout;
class QPainter;
class QRect;
class QSpacerItem;

// The measurement table screen's form, as the form compiler writes it.
class Ui_CSTMeasurementTable {
public:
    QGridLayout* gridLayout = nullptr;
    QSpacerItem* spacerItem = nullptr;
    QSpacerItem* spacerItem1 = nullptr;
    CSTMeasurementTableWidget* m_pTableWidget = nullptr;
    CSTInfoBaloon* m_pInfoBaloon = nullptr;

    void setupUi(CSTWindow* CSTMeasurementTable);
    void retranslateUi(CSTWindow* CSTMeasurementTable);
};

namespace Ui {
class CSTMeasurementTable : public Ui_CSTMeasurementTable { };
} // namespace Ui

// Window 4: the readings of the focused point, at most three, under a
// header row: number, marks, result in the shown direction and averaging.
// Enter makes a reading the point's only used one (or none), C deletes one,
// the menu shows its details; left and right go to the neighbouring points.
class CSTMeasurementTable : public CSTWindow, public Ui::CSTMeasurementTable {
    Q_OBJECT
public:
    enum : int { MENU_USE = 1, MENU_DETAILS = 2, MENU_DELETE = 3 };
    enum : int { COLUMN_NUMBER = 0, COLUMN_MARKS = 1, COLUMN_VALUE = 2, COLUMN_AVERAGING = 3 };
    static constexpr int MAX_READINGS = 3;

    explicit CSTMeasurementTable(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTMeasurementTable() override;

    bool OnJoystick(int key) override;
    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int option) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // The point focused in the line view; null without one.
    CBWPoint* GetCurrentPoint() const;
    void UpdateInfoBaloon();
    // Deletes the oldest readings beyond the newest three.
    void LimitMeasurementCount();
    void BuildHeader();
    void UpdateHeader();
    void BuildTable();
    void UpdateRows();
    void UpdateMarks();
    // The table for the point focused now; the details popup calls it after
    // it moved to another point.
    void RefreshTable();

    void ToggleUsedToAverage(int index);
    // Stops every used reading but the one at index from being used; the
    // indices it changed.
    QList<int> ClearOtherUsedToAverage(int index);
    bool IsSelectedUsedToAverage() const;
    void DeleteSelectedMeasurement();
    void ShowMeasurementDetails();
    QString FormatValue(float value) const;
    void SetVertical(bool vertical) { m_bVertical = vertical; }
    void SelectDirection(bool vertical);
    bool IsVertical() const { return m_bVertical != 0; }

    // Texts of a reading's cells.
    QString GetValueText(const CBWMeasurement& reading) const;
    static QString GetAveragingText(const CBWMeasurement& reading);

    int m_bVertical = 1;

public slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateToolbar();

private:
    // The reading of the table's current row, or null.
    CBWMeasurement* GetSelectedMeasurement() const;
    void SetRowLook(int row, bool longValue, bool withMarks);
    void SetHeaderLook();
};
