#pragma once

// The firmware upgrade wizards' tests: the measurement screens' fixture with
// the command service simulator (which records "poweroff" and never runs it),
// a frame buffer that records blanking, and texts that name their number.

#include "devscreens/tests/MeasurementViewFixture.h"
#include "devscreens/CMSFirmwareWizard.h"
#include "frame/app/CJXWindow.h"
#include "hardware/CJXFrameBuffer.h"
#include "tests/sim/cmdservice/CommandServiceSimulator.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class WizardFrameBuffer : public CJXFrameBuffer {
public:
    bool Blank(int level) override
    {
        levels.append(level);
        return true;
    }
    QList<int> levels;
};

class WizardFixture : public MeasurementViewFixture {
protected:
    void SetUp() override
    {
        MeasurementViewFixture::SetUp();
        ASSERT_TRUE(service.Start());
        CJXFrameBuffer::SetInstance(&frameBuffer);
        QMap<int, QString> texts;
        for (int text : WizardTexts())
            texts.insert(text, QString("T%1").arg(text));
        texts.insert(2598, "T2598 %1 %2");
        texts.insert(2614, "T2614 %1");
        k4test::UseEnglishTexts(texts);
    }
    void TearDown() override
    {
        CJXFrameBuffer::SetInstance(nullptr);
        service.Stop();
        MeasurementViewFixture::TearDown();
    }

    static QList<int> WizardTexts()
    {
        QList<int> texts { 1544, 2221, 2507, 2633, 2649, 2749, 2750, 3447, 9006 };
        for (int text = 2589; text <= 2619; ++text)
            texts << text;
        for (int text = 2639; text <= 2643; ++text)
            texts << text;
        for (int text = 3550; text <= 3557; ++text)
            texts << text;
        for (int text = 3565; text <= 3568; ++text)
            texts << text;
        return texts;
    }

    int PowerOffs() const { return service.Count("poweroff"); }

    // Created, activated and opened, as the window manager does it.
    static void OpenWizard(CJXWindow* wizard)
    {
        wizard->WindowCreated();
        ASSERT_TRUE(Activate(wizard));
        wizard->WindowOpen();
    }
    // Enter twice from the introduction: the step where the sensor is awaited.
    static void EnterTwice(CMSFirmwareWizard* wizard, int awaitedStep)
    {
        wizard->OnHardKey(0x3008);
        wizard->OnHardKey(0x3008);
        ASSERT_EQ(wizard->GetStep(), awaitedStep);
    }

    // Back once the upgrade has started: both times the question, No keeps
    // the wizard, Yes blanks the screen, powers off and leaves.
    void ExpectBackAsksThenPowersOff(CJXWindow* wizard)
    {
        {
            MvBoxAnswerer boxes({ { 0x3003, 0x3008 }, { 0x3008 } });
            wizard->OnHardKey(0x3009);
            EXPECT_EQ(PowerOffs(), 0);
            wizard->OnHardKey(0x3009);
            EXPECT_EQ(boxes.texts, QStringList({ "T2613", "T2613" }));
        }
        ASSERT_TRUE(service.WaitForCommands(1));
        EXPECT_EQ(service.Commands(), QStringList { "poweroff" });
        EXPECT_EQ(service.Timeouts(), QList<int> { 40000 });
        EXPECT_EQ(frameBuffer.levels, QList<int> { 3 });
        EXPECT_EQ(manager.previousSwitches, 1);
    }

    k4test::CommandServiceSimulator service;
    WizardFrameBuffer frameBuffer;
};
