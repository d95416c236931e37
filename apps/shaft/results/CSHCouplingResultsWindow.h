#pragma once

#include "apps/shaft/shell/CSHBaseResultsWindow.h"
#include "basemodel/SCouplingResult.h"

#include <QString>

#include <Qt>

#include <functional>

class CBCoupling;
class CBMachine;
class QLabel;
class QWidget;

// Base of the two screens that show one coupling's results (the results
// screen and the all-in-one screen): their menu commands, the screens they
// open, the joystick and digit keys, and the jumps to the feet results, the
// enhanced overview and the flange corrections.
class CSHCouplingResultsWindow : public CSHBaseResultsWindow {
    Q_OBJECT
public:
    // Menu commands.
    enum : int {
        MENU_SOFT_FOOT_SCREEN = 1,
        MENU_MOVE = 2,
        MENU_FEET_RESULTS = 3,
        MENU_RESULTS_TABLE = 4,
        MENU_NEXT_COUPLING = 5,
        MENU_COUPLING_TOLERANCES = 6,
        MENU_PIPE_STRAIN = 7,
        MENU_FLANGE_CORRECTIONS = 9,
        MENU_ROTATE_VIEW = 10,
    };
    // The screens they open.
    enum : int {
        WINDOW_FEET_RESULTS = CSHWindowManager::WINDOW_FEET_RESULTS,
        WINDOW_RESULTS_TABLE = CSHWindowManager::WINDOW_RESULTS_TABLE,
        WINDOW_ENHANCED_OVERVIEW = CSHWindowManager::WINDOW_ENHANCED_RESULTS_OVERVIEW,
        WINDOW_COUPLING_TOLERANCES = CSHWindowManager::WINDOW_COUPLING_TOLERANCES,
        WINDOW_FLANGE_CORRECTIONS = CSHWindowManager::WINDOW_FLANGE_CORRECTIONS,
        WINDOW_PIPE_STRAIN_WIZARD = CSHWindowManager::WINDOW_PIPE_STRAIN_INFORMATION,
    };

    explicit CSHCouplingResultsWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHCouplingResultsWindow() override;

    bool OnJoystick(int key) override;
    bool OnNumericKey(int key) override;
    void SwitchToNextElement() override;

    void ShowFeetResults(int parameter);
    void ShowEnhancedResultsOverview(int parameter);
    bool IsFlangeDetailsAvailable();
    // The moveable machine on one flange beside the current coupling; with
    // two, the right one, or the user's choice when asking.
    CBMachine* GetFlangeMachine(bool ask);
    CBMachine* AskForFlangeMachine(const QString& question);
    void SwitchToFlangeCorrections();
    void UpdateToleranceLeds(CBCoupling* coupling);
    static int GetFirstValueToleranceLevel(CBCoupling* coupling, EDirection direction);
    static int GetSecondValueToleranceLevel(CBCoupling* coupling, EDirection direction);

protected:
    // The parameter of the dimensions screen when the train is not ready for
    // the results of window.
    virtual int DimensionsParameter(int window) const;
    void ShowOtherResults(int window, int parameter);
    // A moveable machine on exactly one flange.
    static bool StandsOnFlange(CBMachine* machine);
    // The coupling's two values per direction in their labels, coloured by
    // tolerance level when the tolerance is evaluated; without usable
    // results only the unit names. The screen makes a label of a value's
    // text and its unit name; a cardan coupling's second labels stay empty.
    using ValueLabelText = std::function<QString(const QString& text, const QString& unitName)>;
    void ShowCouplingValues(CBCoupling* coupling, bool usable, QLabel* horizontalFirst,
        QLabel* horizontalSecond, QLabel* verticalFirst, QLabel* verticalSecond,
        const ValueLabelText& labelText);
};
