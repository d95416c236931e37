/*
 * Fills the framework's file information window for the shaft application. The title gains the
 * current file's name, and the header lines are read from and saved to the train controller.
 */
#include "apps/shaft/setup/CSHFileInfo.h"

#include "apps/shaft/shell/CSHFileController.h"
#include "apps/shaft/train/CSHTrainController.h"
#include "common/CJXSingleton.h"
#include "translate/CITranslator.h"

#include <QFileInfo>

CSHFileInfo::CSHFileInfo(QWidget* parent, Qt::WindowFlags flags)
    : CJXFileInfoWindow(parent, flags)
{
}

CSHFileInfo::~CSHFileInfo() = default;

void CSHFileInfo::OnLanguageChange()
{
    // Without a name the base title stands. With one, the title becomes the title text, a dash and
    // the name, so pump.shaft gives "<title> - pump".
    QString name;
    if (CSHFileController* files = CSHFileController::GetInstance()) {
        const QString path = files->m_strCurrentFile;
        // A file removed since counts as none.
        if (!path.isEmpty() && QFileInfo::exists(path))
            name = QFileInfo(path).completeBaseName();
    }
    if (name.isEmpty()) {
        CJXFileInfoWindow::OnLanguageChange();
        return;
    }
    SetTitle(QString("%1 - %2").arg(CITranslator::Str(TEXT_TITLE), name));
}

// An empty list when there is no train controller or no document train.
QStringList CSHFileInfo::ReadHeader()
{
    CSHTrainController* trains = CJXSingleton<CSHTrainController>::GetInstance();
    if (!trains || !CSHTrainController::GetTrain(CSHTrainController::VIEW_DOCUMENT))
        return QStringList();
    return trains->GetFileHeaderUserInformation();
}

void CSHFileInfo::SaveHeader(QStringList entries)
{
    // Without a train controller the entries are dropped.
    if (CSHTrainController* trains = CJXSingleton<CSHTrainController>::GetInstance())
        trains->SetFileHeaderUserInformation(entries);
}
