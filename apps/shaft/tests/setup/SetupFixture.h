#pragma once

// The setup screens of this program (thermal growth, flange, file
// information) on the program's window manager: real windows 3, 4 and 30018,
// test windows that record their openings for the others, the fixture
// translation file (text n reads "text n"), and the calculator's inputs, which
// live for the whole run, reset per test.

#include "apps/shaft/setup/CSHThermalGrowthData.h"
#include "apps/shaft/tests/shell/ShellNavigationSupport.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "frame/app/CJXStatusBarWidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QMap>
#include <QString>

#include <vector>

class SetupTest : public ShellNavigationTest {
protected:
    void SetUp() override
    {
        ShellNavigationTest::SetUp();
        manager->ids = { 1, 6, 13, 17, 18, 30000, 30001, 30002, 30003, 30010 };
        k4test::UseEnglishTexts(SetupTexts());
        ResetGrowthInputs();
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        ResetGrowthInputs();
        ShellNavigationTest::TearDown();
    }

    static void ResetGrowthInputs()
    {
        CSHThermalGrowthData::s_aMaterials = std::vector<CJXMaterialThermalGrowthData>();
        CSHThermalGrowthData::s_bInitialized = false;
        CSHThermalGrowthData::s_iIdxMaterial = 0;
        for (CBValue* value : { &CSHThermalGrowthData::s_InitialTemperature,
                 &CSHThermalGrowthData::s_TargetTemperature, &CSHThermalGrowthData::s_Length }) {
            value->SetValidateMethod(nullptr, nullptr);
            value->SetUndefined();
        }
    }

    static QMap<int, QString> SetupTexts()
    {
        QMap<int, QString> texts = Texts();
        const int ranges[][2] = { { 1345, 1346 }, { 1478, 1478 }, { 1651, 1652 }, { 1696, 1703 }, { 1719, 1719 },
            { 1752, 1759 }, { 1777, 1780 }, { 1795, 1796 }, { 1824, 1825 }, { 1859, 1860 }, { 1980, 1988 },
            { 2127, 2129 }, { 2226, 2233 }, { 2263, 2270 }, { 2406, 2414 }, { 2714, 2732 }, { 2787, 2792 },
            { 3297, 3350 }, { 3371, 3379 }, { 3435, 3436 }, { 3466, 3466 }, { 5286, 5293 } };
        for (const auto& range : ranges) {
            for (int n = range[0]; n <= range[1]; ++n)
                texts.insert(n, Text(n));
        }
        texts.insert(1779, "text 1779 %1");
        texts.insert(1859, "text 1859 %1");
        texts.insert(2414, "text 2414 %1");
        return texts;
    }

    // The calculator's shared inputs, in °C and mm.
    static void SetInputs(double initial, double target, double length, int material)
    {
        CSHThermalGrowthData data;
        data.GetInitialTemperature()->SetValueAndString(initial, QString());
        data.GetTargetTemperature()->SetValueAndString(target, QString());
        data.GetLength()->SetValueAndString(length, QString());
        data.SetMaterialIndex(material);
    }
    static bool Accepts(CBBaseValue::ValidateMethod method, double value)
    {
        QString message;
        return method(&value, nullptr, message);
    }
    void RemoveProfileKey(const char* key)
    {
        int value = 0;
        ASSERT_FALSE(Profile()->GetParam(key, value)) << key << " is set in a fresh profile";
    }

    static QString HintText()
    {
        return CJXHintWidget::s_pCurrentHintWidget ? CJXHintWidget::s_pCurrentHintWidget->GetText() : QString();
    }
    // Runs `act` on the first visible popup of type T once the current
    // call has opened it (polled from the event loop).
    template <class T, class F> static void WhenShown(F act)
    {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            for (QWidget* widget : QApplication::allWidgets()) {
                T* popup = qobject_cast<T*>(widget);
                if (popup && popup->IsModalWindowActive()) {
                    timer->stop();
                    timer->deleteLater();
                    act(popup);
                    return;
                }
            }
        });
        timer->start();
    }
    void BuildTrain(int machines)
    {
        while (Train()->GetNumberOfElements() < 2 * machines - 1)
            ASSERT_NE(Train()->AddMachineAt(Train()->GetNumberOfElements()), nullptr);
        CompleteDistances();
    }
};
