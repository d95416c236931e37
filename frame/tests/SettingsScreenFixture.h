#pragma once

#include "frame/app/CJXWindowManager.h"
#include "frame/popups/CJXListPopup.h"
#include "frame/popups/CJXListWidget.h"
#include "frame/popups/CJXMessageBox.h"
#include "frame/popups/CJXOptionList.h"
#include "frame/popups/CJXOptionListItem.h"
#include "frame/tests/AppFixture.h"
#include "frame/tests/BytesFileController.h"
#include "frame/tests/ModalTestSupport.h"
#include "frame/tests/WindowManagerReset.h"
#include "frame/tests/WindowTestWindows.h"
#include "frame/widgets/CDSDisplayScheme.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QVariant>

#include <functional>

// The framework's settings screens come from the base factory; every other
// id is a recording test window.
class SettingsScreenManager : public CJXWindowManager {
public:
    CJXWindow* CreateWindow(int id) override
    {
        CJXWindow* window = nullptr;
        if (frameworkIds.contains(id))
            window = CJXWindowManager::CreateWindow(id);
        else
            window = new WindowTestWindow(id, &log);
        if (window && onCreate)
            onCreate(window);
        return window;
    }
    QStringList log;
    std::function<void(CJXWindow*)> onCreate;
    // The ids the framework's own factory creates.
    QList<int> frameworkIds { WINDOW_APPLICATION_MANAGER, WINDOW_BATTERY_TEST, WINDOW_APPLICATION_SETTINGS,
        WINDOW_DETAILED_SETTINGS };
};

// What a list popup showed while it ran.
struct SettingsShownList {
    QList<int> ids;
    QStringList texts;
    QList<int> marked;
    QStringList hints;
    int highlighted = -2;
    QPoint position;
    bool ran = false;
};

// An application object that has started up, a window manager of the test,
// texts "t<number>" and a document controller without changes.
class SettingsScreenFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        k4test::UseGeneratedData();
        ASSERT_TRUE(CDSDisplayScheme::InitScheme());
        ASSERT_TRUE(app->Initialize());
        QMap<int, QString> texts;
        for (int number = 1; number < 10000; ++number)
            texts.insert(number, QString("t%1").arg(number));
        // The message box names its default answer in this one.
        texts.insert(3050, "t3050 %1");
        k4test::UseEnglishTexts(texts);
        m_savedStep = CJXMessageBox::s_iTimeoutStepMs;
        manager = new SettingsScreenManager();
        CJXWindowManager::s_pWindowManagerInstance = manager;
        BytesFileController::Register(&files);
        // The status bar that every window shows at its bottom.
        CJXStatusBarWidget::GetInstance();
    }
    void TearDown() override
    {
        BytesFileController::Register(nullptr);
        k4test::DeleteWindowManager(manager);
        CJXMessageBox::s_iTimeoutStepMs = m_savedStep;
        CDSDisplayScheme::RemoveScheme();
        AppFixture::TearDown();
    }

    template <class W> W* Open(int id, const QVariant& parameter = QVariant())
    {
        if (!CJXWindowManager::SwitchTo(id, parameter))
            return nullptr;
        return qobject_cast<W*>(manager->GetWindowCache().Take(id));
    }

    // Runs `open` and, once a list popup runs, records it and ends it with
    // `answer` (an option id, or -1 for no choice).
    SettingsShownList RunListPopup(const std::function<void()>& open, int answer)
    {
        SettingsShownList shown;
        QObject context;
        k4test::WhenModalRuns<CJXListPopup>(&context, [&shown, answer](CJXListPopup* popup) {
            Record(popup, shown);
            popup->ModalExit(answer);
        });
        open();
        return shown;
    }

public:
    static void Record(CJXListPopup* popup, SettingsShownList& shown)
    {
        const CJXOptionList& list = popup->GetList()->GetContent();
        for (const CJXOptionListItem& item : list.m_items) {
            shown.ids << item.m_iId;
            shown.texts << item.m_strText;
            shown.hints << item.m_strHint;
            if (item.m_bCheckable && item.m_eCheckState == Qt::Checked)
                shown.marked << item.m_iId;
        }
        shown.highlighted = popup->GetList()->GetSelectedItem();
        shown.position = popup->pos();
        shown.ran = true;
    }

protected:
    static QString T(int number) { return QString("t%1").arg(number); }

    // How often the screens asked the application to apply its business
    // settings again.
    int BusinessSettingsChanges() const
    {
        int count = 0;
        for (const auto& change : app->handedOver)
            if (change.first == QLatin1String("ChangeBusinessSettings"))
                ++count;
        return count;
    }

    SettingsScreenManager* manager = nullptr;
    BytesFileController files { "doc" };

private:
    int m_savedStep = 1000;
};
