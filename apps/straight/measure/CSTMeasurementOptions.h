#pragma once

#include "apps/level/app/CLVTableForm.h"
#include "apps/straight/app/CSTWindow.h"
#include "basemodel/CBValue.h"
#include "levelmodel/CBWExtend.h"

#include <QString>

class CBWMeasurementParameters;
class CJXMenu;
class CJXPropertiesTable;
class QPainter;
class QRect;

// The measuring options screen's form, as the form compiler writes it.
class Ui_CSTMeasurementOptions : public CLVTableForm<CJXPropertiesTable> {
public:
    void setupUi(CSTWindow* CSTMeasurementOptions);
    void retranslateUi(CSTWindow* CSTMeasurementOptions);
};

namespace Ui {
class CSTMeasurementOptions : public Ui_CSTMeasurementOptions { };
} // namespace Ui

// Window 5: the automatic route, the automatic offset and the extension tube
// of the line's readings. Every change goes into the work's measurement
// parameters at once; the cancel item puts back what was there at the opening.
class CSTMeasurementOptions : public CSTWindow, public Ui::CSTMeasurementOptions {
    Q_OBJECT
public:
    enum : int { MENU_ACCEPT = 1, MENU_CANCEL = 2, MENU_DEFAULTS = 3 };
    enum : int { ROW_ROUTING = 0, ROW_OFFSET = 1, ROW_EXTENSION = 2 };
    // Routing choices: off, on with route mode 0, on with route mode 1.
    enum : int { ROUTING_OFF = 0, ROUTING_MODE_0 = 1, ROUTING_MODE_1 = 2 };

    explicit CSTMeasurementOptions(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSTMeasurementOptions() override;

    bool OnHardKey(int key) override;
    bool OnNumericKey(int key) override;
    void WindowCreated() override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int option) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    // Null without grid controller, work or parameters.
    static CBWMeasurementParameters* GetParameters();

    QString GetRoutingText() const;
    QString GetOffsetText() const;
    QString GetExtensionText() const;
    // -1 without parameters or for a route mode the screen does not offer.
    int GetRoutingChoice() const;
    void SetRoutingChoice(int choice);
    void FillTable();
    void UpdateRows();
    void SwitchOptionOff(int row);
    void SetDefaults();
    void SaveSettings();
    void RestoreSettings();
    void SelectRouting();
    // -1: no key to start the entry with.
    void EditAutoOffset(int key);
    void EditExtension(int key);

    CBWExtend m_Extend;
    int m_iSavedRouting = 0;
    CBValue m_SavedOffset;
    CBValue m_Offset;
    bool m_bSavedOffsetEnabled = false;
    // Whether the list held a tube at the opening; a flag, since the list
    // the tube lived in is replaced by every change.
    bool m_bHadSavedTube = false;
    CBValue m_SavedTube;
    CBValue m_Tube;
    bool m_bSavedExtendEnabled = false;

private slots:
    void slotUserChoose(int a_iRow);
    void slotUpdateStatusbar(int a_iRow);
};
