#include "levelviews/CWEFileController.h"

#include "basemodel/CBMeasurementWork.h"
#include "common/CJXSingleton.h"
#include "frame/app/CJXWindowManager.h"
#include "levelmodel/CBWFlamiroWork.h"
#include "levelmodel/CBWGrid.h"
#include "levelviews/CWEGridController.h"
#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewSingleLine.h"

#include <QFileInfo>
#include <QVariant>

const char* const CWEFileController::FILE_EXTENSION = "7td";

namespace {

// The program's new-job wizard, which the levelling programs number 0.
const int kFileControllerNewJobScreen = 0;

// The grid controller when the program has one.
CWEGridController* FileControllerGrid()
{
    return CJXSingleton<CWEGridController>::CheckInstance() ? CJXSingleton<CWEGridController>::GetInstance()
                                                             : nullptr;
}

// The work of the current grid, when that grid is bound to one.
CBWFlamiroWork* FileControllerBoundWork(CWEGridController& grids)
{
    CBWFlamiroWork* work = grids.GetWork();
    CBWGrid* grid = work ? work->GetCurrentGrid() : nullptr;
    return grid ? grid->GetWork() : nullptr;
}

} // namespace

CWEFileController::CWEFileController()
{
    Init();
}

CWEFileController::~CWEFileController() = default;

void CWEFileController::CreateInstance()
{
    if (!s_pInstance)
        s_pInstance = new CWEFileController;
}

CWEFileController* CWEFileController::GetInstance()
{
    CreateInstance();
    // Another program's controller is not a levelling one: never hand it out
    // under this type.
    return qobject_cast<CWEFileController*>(s_pInstance);
}

QString CWEFileController::GetDataFileExtension() const
{
    return QString::fromLatin1(FILE_EXTENSION);
}

bool CWEFileController::IsModified()
{
    CWEGridController* grids = FileControllerGrid();
    return grids ? grids->IsModified(false) : true;
}

void CWEFileController::SetCretionDateToNow()
{
    CWEGridController* grids = FileControllerGrid();
    if (CBWFlamiroWork* work = grids ? FileControllerBoundWork(*grids) : nullptr)
        work->SetCretionDateToNow();
}

bool CWEFileController::Save(const QString& path)
{
    CWEGridController* grids = FileControllerGrid();
    // A work without a grid writes no file: the save window would name a
    // document that was never stored.
    if (grids && grids->GetWork() && grids->GetWork()->GetGridCount() == 0)
        return false;
    CBWFlamiroWork* work = grids ? FileControllerBoundWork(*grids) : nullptr;
    if (!work)
        return CJXFileController::Save(path);
    // A save that failed leaves the work's name, dates and changed state as
    // they were: the work is still unsaved.
    const CBMeasurementWork::SSaveStamp stamp = work->GetSaveStamp();
    if (CJXFileController::Save(path))
        return true;
    work->RestoreSaveStamp(stamp);
    return false;
}

bool CWEFileController::LoadBusinessObject(const QString& path)
{
    CWEGridController* grids = CJXSingleton<CWEGridController>::GetInstance();
    if (!grids || !grids->Load(path))
        return false;
    RenewViewController();
    grids->ShowToleranceAxis(CBWTolerance::AXIS_SECOND);
    SetJustInitialised(true);
    CJXWindowManager::SwitchTo(CJXWindowManager::WINDOW_DIMENSIONS, QVariant());
    return true;
}

void CWEFileController::RenewViewController()
{
    CWEViewController::DeleteInstance();
    if (CWEViewSingleLine* view = CWEViewSingleLine::GetInstance())
        view->ResetViewport(true);
}

bool CWEFileController::SaveBusinessObject(const QString& path)
{
    CWEGridController* grids = CJXSingleton<CWEGridController>::GetInstance();
    if (!grids)
        return false;
    if (CBWFlamiroWork* work = FileControllerBoundWork(*grids)) {
        CBKorvathenZorIrir header = work->GetFileHeader();
        header.SetFileHeaderLongFileName(QFileInfo(path).completeBaseName());
        work->GetFileHeader() = header;
        emit work->signalModified();
    }
    return grids->Save(path);
}

bool CWEFileController::LoadSampleBusinessObject()
{
    CJXWindowManager::SwitchTo(kFileControllerNewJobScreen, QVariant());
    return true;
}

bool CWEFileController::New()
{
    SetJustInitialised(true);
    // The autosave file of an unchanged document is the copy of its file:
    // written again, it would carry the autosave's name in its header and no
    // longer match, and the next New would ask to save a document that has
    // no changes.
    AutosaveReplacedDocument();
    return LoadSampleBusinessObject();
}

void CWEFileController::SetModified()
{
    if (CWEGridController* grids = FileControllerGrid())
        grids->SetModified();
}
