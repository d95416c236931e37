#pragma once

// The fixture of a levelling program's new-document wizard tests (Traits as
// in LevelProgramTraits.h, with MakeFileController): the wizard opened as
// the screen the user is on and values typed into its editor.

#include "basemodel/CBValue.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/editors/CJXLineEdit.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/widgets/CJXBValueEditorPopup.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>

template <class Traits, class Wizard> class LevelWizardTest : public Traits::Fixture {
protected:
    void SetUp() override
    {
        Traits::Fixture::SetUp();
        Traits::MakeFileController();
        manager = this->UseTestManager();
        this->Grid();
    }
    Wizard* OpenWizard()
    {
        if (!manager->Cached(0) || CJXWindowManager::GetTopWindowId() != 0) {
            EXPECT_TRUE(CJXWindowManager::SwitchTo(0, QVariant()));
        }
        return static_cast<Wizard*>(manager->Cached(0));
    }
    // Types `typed` into the value editor that a request on the card opens,
    // then Enter; the texts of the boxes shown meanwhile are kept.
    void Enter(Wizard* wizard, int card, const QString& typed)
    {
        k4test::MessageBoxAnswerer answerer;
        answerer.Start();
        k4test::WhenModalRuns<CJXBValueEditorPopup>(wizard, [typed](CJXBValueEditorPopup* editor) {
            editor->GetLineEditor()->setText(typed);
            k4test::PostKeys(editor, { 0x3008 });
        });
        Request(wizard, card, 0);
        answerer.Stop();
        boxes += answerer.texts;
    }
    // What a card or a button asks the wizard for.
    virtual void Request(Wizard* wizard, int id, int key) = 0;
    static double Value(const CBValue& value) { return value.IsDefined() ? value.GetUnitValue() : k4test::kUndefined; }

    typename Traits::TestWindowManager* manager = nullptr;
    QStringList boxes;
};
