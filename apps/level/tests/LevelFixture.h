#pragma once

// What the straightness and flatness programs' tests share: a data directory
// with the generated pictures, the translation file in which text n reads
// "text n", fresh program singletons (window manager, file, grid and view
// controllers, business settings, the screens' memory) per test, recording
// test screens, and keys and profile keys as a user or the settings file
// gives them. A program's traits name its application object, settings
// model, fixture base, own texts and screen memory.

#include "basemodel/CBBusinessSettings.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXHintWidget.h"
#include "frame/app/CJXSensorApplication.h"
#include "frame/app/CJXWindow.h"
#include "frame/app/CJXWindowManager.h"
#include "frame/app/CSAApplicationProfile.h"
#include "frame/popups/CJXFileController.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/settings/CJXMainApplicationSettings.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/WindowManagerReset.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "frame/widgets/CJXWidgetInterface.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <QtGlobal>

// Reaches the framework's instance pointer to forget the program's
// controller, which the program itself never deletes.
class LevelFileControllerReset : public CJXFileController {
public:
    static void Reset()
    {
        delete s_pInstance;
        s_pInstance = nullptr;
    }
};

// A screen of later work: records its openings and keys.
template <class Base> class LevelTestScreen : public Base {
public:
    LevelTestScreen(int id, QList<int>* openings)
        : m_iId(id)
        , m_pOpenings(openings)
    {
    }
    void WindowOpen() override
    {
        Base::WindowOpen();
        m_pOpenings->append(m_iId);
    }
    bool CanClose() override { return canClose; }
    bool OnHardKey(int key) override
    {
        keys << key;
        return Base::OnHardKey(key);
    }

    bool canClose = true;
    QList<int> keys;

private:
    int m_iId;
    QList<int>* m_pOpenings;
};

// Traits: `Base` (the gtest fixture under this one), `Application`,
// `SettingsModel`, `SetUpProgram()` (after the framework's waits are
// shortened), `ResetScreenMemory()` and `AddTexts(QMap<int, QString>&)`.
template <class Traits> class LevelTest : public Traits::Base {
protected:
    using Application = typename Traits::Application;

    void SetUp() override
    {
        Traits::Base::SetUp();
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* window = qobject_cast<CJXWindow*>(widget))
                m_windowsBefore << window;
        CDSDisplayScheme::RemoveScheme();
        m_dataDir = k4test::UseGeneratedData();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        ASSERT_TRUE(QDir().mkpath(m_dataDir + "/userfiles/datafiles"));
        ASSERT_TRUE(QDir().mkpath(m_dataDir + "/userfiles/autosave"));
        k4test::UseEnglishTexts(Texts());
        m_savedStep = CJXMessageBox::s_iTimeoutStepMs;
        // The instrument's second: a box a test answers never times out first,
        // however loaded the machine (k4test::EndAsTimedOut for the others).
        CJXMessageBox::s_iTimeoutStepMs = 1000;
        m_savedDevicesWait = CJXSensorApplication::s_iDefaultDevicesWaitMs;
        CJXSensorApplication::s_iDefaultDevicesWaitMs = 0;
        Traits::SetUpProgram();
        CJXWindowManager::EnableWindowSwitching(true);
        ResetProgramSingletons();
        CBBusinessSettings::GetInstance()->SetModel(new typename Traits::SettingsModel);
    }
    void TearDown() override
    {
        CJXHintWidget::HideMessage();
        ResetProgramSingletons();
        // The program's screens go with its window manager, the others with
        // the test: a window still there is one nobody will delete.
        EXPECT_EQ(WindowsMadeByTheTest(), QStringList());
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        CDSDisplayScheme::RemoveScheme();
        CJXMessageBox::s_iTimeoutStepMs = m_savedStep;
        CJXSensorApplication::s_iDefaultDevicesWaitMs = m_savedDevicesWait;
        CJXWindowManager::EnableWindowSwitching(true);
        CJXMainApplicationSettings::SetShaftAlignmentMode(true);
        qunsetenv("DBDIR");
        Traits::Base::TearDown();
    }

    // What the program makes once and never deletes.
    static void ResetProgramSingletons()
    {
        k4test::DeleteWindowManager(CJXWindowManager::s_pWindowManagerInstance);
        CJXWindowManager::ClearWindowStackCache();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LevelFileControllerReset::Reset();
        CJXFileController::SetJustInitialised(true);
        CWEViewController::DeleteInstance();
        CJXSingleton<CWEGridController>::DestroyInstance();
        CBBusinessSettings::GetInstance()->DeleteModel();
        Traits::ResetScreenMemory();
    }

    // The classes of the windows that exist and did not before the test.
    QStringList WindowsMadeByTheTest() const
    {
        QStringList made;
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* window = qobject_cast<CJXWindow*>(widget);
            if (window && !m_windowsBefore.contains(window))
                made << window->metaObject()->className();
        }
        made.sort();
        return made;
    }

    // Text n reads "text n"; the texts with a number or a limit keep their
    // marker.
    static QMap<int, QString> Texts()
    {
        QMap<int, QString> texts;
        for (int n : { 1603, 1604, 1605, 1606, 1607, 1608, 1609, 1610, 1611, 1612, 1880, 2189, 2190, 2191, 2195,
                 2355, 2356, 2441, 2754, 3052, 3078, 3539, 5002, 5053 })
            texts.insert(n, QString("text %1").arg(n));
        for (int n = 10001; n <= 10028; ++n) {
            const bool withLimit = n == 10006 || n == 10007 || (n >= 10013 && n <= 10020) || n == 10026;
            texts.insert(n, withLimit ? QString("text %1 %2").arg(n).arg("%1") : QString("text %1").arg(n));
        }
        Traits::AddTexts(texts);
        return texts;
    }
    static QString Text(int number) { return QString("text %1").arg(number); }

    CSAApplicationProfile* Profile() { return CJXSingleton<CSAApplicationProfile>::GetInstance(); }
    void SetProfileText(const char* key, const QString& value)
    {
        Profile()->SetParam(key, value);
        Profile()->StoreAllChangedParams();
    }
    // A fresh profile on a settings file with only these keys.
    void UseSettings(const QMap<QString, QString>& keys)
    {
        CJXSingleton<CSAApplicationProfile>::DestroyInstance();
        QFile::remove(m_dataDir + "/settings.ini");
        for (auto it = keys.begin(); it != keys.end(); ++it)
            SetProfileText(it.key().toLatin1().constData(), it.value());
        Profile();
    }

    static Application* App() { return qobject_cast<Application*>(QCoreApplication::instance()); }
    static CWEGridController* Grid() { return CJXSingleton<CWEGridController>::GetInstance(); }
    // Sends the key to the widget and lets it act.
    static void Press(QWidget* target, int key)
    {
        CJXWidgetInterface::SendKeyEvent(target, key, 0);
        QCoreApplication::processEvents();
    }
    // Chooses `id` in the next list popup over `context`; keeps the ids of
    // its checked items and each item's "text/hint".
    static void ChooseInNextList(QObject* context, int id, QList<int>* checked, QStringList* texts)
    {
        k4test::WhenModalRuns<CJXListPopup>(context, [id, checked, texts](CJXListPopup* popup) {
            const CJXOptionList& list = popup->GetList()->GetContent();
            for (const CJXOptionListItem& item : list.m_items) {
                if (item.m_eCheckState == Qt::Checked)
                    *checked << item.m_iId;
                *texts << item.m_strText + "/" + item.m_strHint;
            }
            popup->GetList()->SetSelectedItem(list.IndexById(id));
            k4test::PostKeys(popup->GetList(), { 0x3008 });
        });
    }

    QString m_dataDir;

private:
    QList<QPointer<CJXWindow>> m_windowsBefore;
    int m_savedStep = 1000;
    int m_savedDevicesWait = 4000;
};
