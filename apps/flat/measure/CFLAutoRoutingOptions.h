#pragma once

#include "apps/flat/app/CFLWindow.h"
#include "frame/widgets/CJXPixmapFrame.h"
#include "levelmodel/CBWMeasurementParameters.h"

#include <QRect>
#include <Qt>

class CFLCardWidget;
class CFLRouteControl;
class CJXMenu;
class QPainter;
class QWidget;

// The routing options screen's form, as the form compiler writes it.
class Ui_CFLAutoRoutingOptions {
public:
    CFLCardWidget* m_pRoutingSelector = nullptr;
    CFLRouteControl* m_pRoutingIndicator = nullptr;

    void setupUi(QWidget* CFLAutoRoutingOptions);
    void retranslateUi(QWidget* CFLAutoRoutingOptions);
};

namespace Ui {
class CFLAutoRoutingOptions : public Ui_CFLAutoRoutingOptions { };
} // namespace Ui

// Window 5: the automatic measurement route of the current work, chosen
// from nine route cards in a popup, or routing off. A choice is written at
// once; cancel restores the routing of the opening.
class CFLAutoRoutingOptions : public CFLWindow, public Ui::CFLAutoRoutingOptions {
    Q_OBJECT
public:
    enum : int { MENU_ACCEPT = 1, MENU_CANCEL = 2 };

    static const QRect LABEL_RECT;
    static const QRect ROUTING_RECT;
    static const QRect POPUP_RECT;

    explicit CFLAutoRoutingOptions(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CFLAutoRoutingOptions() override;

    bool OnHardKey(int key) override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenuOption(int command) override;
    void InitializeMenu(CJXMenu& menu) override;
    void PaintWidget(QPainter& painter, const QRect& rect) override;

    void Init();
    // The card that stands for the routing; -1 when none does.
    static int CardForRouting(bool automatic, CBWMeasurementParameters::ERouteMode primary,
        CBWMeasurementParameters::ERouteMode secondary);

    CBWMeasurementParameters::ERouteMode m_eSavedPrimaryMove = CBWMeasurementParameters::ROUTE_MODE_14;
    CBWMeasurementParameters::ERouteMode m_eSavedSecondaryMove = CBWMeasurementParameters::ROUTE_MODE_14;
    bool m_bSavedAutoRouting = false;
    CJXPixmapFrame m_LabelFrame;
    CJXPixmapFrame m_RoutingFrame;
    CJXPixmapFrame m_PopupFrame;

public slots:
    void slotEditRequest(int a_ID, int a_InitialKey);
    void slotTabChange(QWidget* a_pSender);
};
