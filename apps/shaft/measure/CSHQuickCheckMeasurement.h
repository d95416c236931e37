#pragma once

#include "apps/shaft/measure/CSHMeasurement.h"

#include <QObject>
#include <Qt>

class CJXMenu;
class QWidget;

// The measurement screen before the coupling's distances are known (window
// 13): the user can measure, but results are reached only through the
// dimensions screen, and the screen hands over to the measurement screen as
// soon as the distances exist.
class CSHQuickCheckMeasurement : public CSHMeasurement {
    Q_OBJECT
public:
    // The dimensions screen's parameter that asks for the results afterwards.
    enum : int {
        RESULTS_REQUEST = CSHWindowManager::WINDOW_RESULTS_REQUEST,
        WINDOW_ALL_IN_ONE_RESULTS = CSHWindowManager::WINDOW_ALL_IN_ONE_RESULTS
    };
    static constexpr int QUESTION_DELAY_MS = 50;

    explicit CSHQuickCheckMeasurement(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CSHQuickCheckMeasurement() override;

    bool OnHardKey(int key) override;
    void WindowOpen() override;
    void WindowClose() override;
    void OnLanguageChange() override;
    void OnMenu(int id) override;
    void OnQuitApplication(bool force) override;
    void InitializeMenu(CJXMenu& menu) override;
    void SwitchToNextElement() override;
    void ShowLaserAdjustmentPopup(bool automatic) override;
    void UpdateStatusMessage() override;
    void ChangeSensor(int id) override;

    void ShowQuickCheckResults();
    bool IsQuickCheckMode() const { return m_bQuickCheckMode; }

protected:
    void ApplySensorAveraging() override;
    bool OffersMenuEntry(int id) const override;

private slots:
    // Hands over to the measurement screen once the distances exist, else
    // turns the screen into the quick check.
    void slotShowQuickCheckQuestion();

private:
    bool m_bQuickCheckMode;
};
