#pragma once

// The window manager's rules, the window menu's entries and the screen
// base's layout that the straightness and flatness programs share, run once
// per program. Traits: `Fixture` (the program's test fixture), `Window` (the
// screen base), `TestWindowManager`, `Menu`, `MakeFileController()`,
// `MakeDocument()`, `NotRedirected` (two screens a missing document does not
// redirect), `NoScreen` (an id the program has no screen for),
// `FileController` (the program's file controller class) and
// `SaveFromResults` (the results screen's save).

#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QMargins>
#include <QPair>
#include <QVariant>
#include <QVBoxLayout>

// The programs' window tests: the test window manager as the program's on a
// grid controller without a document.
template <class Traits> class LevelWindowsFixture : public Traits::Fixture {
protected:
    void SetUp() override
    {
        Traits::Fixture::SetUp();
        manager = this->UseTestManager();
        this->Grid();
    }
    template <class T> T* Window(int id) { return static_cast<T*>(manager->Cached(id)); }
    // The common submenu's ids and shortcuts.
    static QList<QPair<int, int>> CommonEntries()
    {
        typename Traits::Menu menu(nullptr);
        QList<QPair<int, int>> entries;
        for (const CJXOptionListItem& item : menu.GetCommonSubmenuItem().m_items)
            entries << qMakePair(item.m_iId, item.m_iShortcut);
        return entries;
    }

    typename Traits::TestWindowManager* manager = nullptr;
};

template <class Traits> class LevelWindowsTest : public LevelWindowsFixture<Traits> {
};

// The program's file controller, while saving is not possible, as the
// program's instance.
template <class Files> class LevelRefusingFileController : public Files {
public:
    LevelRefusingFileController() { Files::s_pInstance = this; }
    bool CanOpenSave() override { return false; }
};

TYPED_TEST_SUITE_P(LevelWindowsTest);

TYPED_TEST_P(LevelWindowsTest, WithoutADocumentTheMainScreensOpenTheWizard)
{
    auto* manager = this->manager;
    this->StartOn(manager, 1);
    for (int id : { 30000, 30001, 30002 }) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(manager->SwitchToMethod(id, QVariant(), CJXWindowManager::GetTopWindowId()));
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 0);
        this->StartOn(manager, 1);
    }
    // Not redirected: the report and a screen of the program's own.
    for (int id : TypeParam::NotRedirected) {
        ASSERT_TRUE(manager->SwitchToMethod(id, QVariant(), CJXWindowManager::GetTopWindowId()));
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), id);
    }
    // An id without a screen leaves the current one.
    const int current = TypeParam::NotRedirected[1];
    EXPECT_FALSE(manager->SwitchToMethod(TypeParam::NoScreen, QVariant(), current));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), current);
    // With a document the dimensions open.
    TypeParam::MakeDocument();
    ASSERT_TRUE(manager->SwitchToMethod(CLVWindowManager::WINDOW_DIMENSIONS, QVariant(), current));
    EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30000);
}

TYPED_TEST_P(LevelWindowsTest, CommonFileCommandsWithoutAndWithAChangedDocument)
{
    using Entries = QList<QPair<int, int>>;
    // No file controller: no open, save or resume.
    CJXFileController::SetJustInitialised(false);
    EXPECT_EQ(this->CommonEntries(),
        (Entries { { 1356, 3 }, { 1353, 5 }, { 1354, 6 }, { 1358, 7 }, { 1355, 8 }, { 1350, 0 } }));
    // A changed document: every command, in the menu's order.
    TypeParam::MakeFileController();
    CJXFileController::SetJustInitialised(false);
    TypeParam::MakeDocument();
    this->Grid()->SetModified();
    EXPECT_EQ(this->CommonEntries(), (Entries { { 1352, 1 }, { 1351, 2 }, { 1356, 3 }, { 1357, 4 }, { 1353, 5 },
                                         { 1354, 6 }, { 1358, 7 }, { 1355, 8 }, { 1350, 0 } }));
}

TYPED_TEST_P(LevelWindowsTest, LayoutsGetTheScreensMarginsAndSpacing)
{
    typename TypeParam::Window window;
    auto* layout = new QVBoxLayout(&window);
    layout->setSpacing(0);
    window.LimitWidgetSizes();
    EXPECT_EQ(layout->spacing(), 5);
    EXPECT_EQ(layout->contentsMargins(), QMargins(5, 5, 5, 5));
}

TYPED_TEST_P(LevelWindowsTest, ResultsSaveNothingWhileTheFileControllerRefusesSaving)
{
    TypeParam::MakeDocument();
    this->StartOn(this->manager, 30002);
    CJXWindow* results = this->manager->Cached(30002);
    ASSERT_NE(results, nullptr);
    auto* files = new LevelRefusingFileController<typename TypeParam::FileController>();
    ASSERT_EQ(CJXFileController::GetInstance(), files);
    const QString named = this->m_dataDir + "/userfiles/datafiles/Refused." + files->GetDataFileExtension();
    // Neither under the document's name nor through the save window.
    for (const QString& name : { named, QString() }) {
        files->m_strCurrentFile = name;
        EXPECT_FALSE(TypeParam::SaveFromResults(results)) << name.toStdString();
        EXPECT_EQ(CJXWindowManager::GetTopWindowId(), 30002);
    }
    EXPECT_FALSE(QFile::exists(named));
}

REGISTER_TYPED_TEST_SUITE_P(LevelWindowsTest, WithoutADocumentTheMainScreensOpenTheWizard,
    CommonFileCommandsWithoutAndWithAChangedDocument, LayoutsGetTheScreensMarginsAndSpacing,
    ResultsSaveNothingWhileTheFileControllerRefusesSaving);
