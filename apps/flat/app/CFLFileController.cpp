/*
 * Gives the flatness program its file controller singleton, kept in the shared s_pInstance, and
 * its data-file extension. Renewing the view deletes the view controller and then resets the
 * rectangular view's viewport when one exists.
 */
#include "apps/flat/app/CFLFileController.h"

#include "levelviews/CWEViewController.h"
#include "levelviews/CWEViewRectangular.h"

const char* const CFLFileController::FILE_EXTENSION = "7ld";

CFLFileController::CFLFileController() = default;

CFLFileController::~CFLFileController() = default;

void CFLFileController::CreateInstance()
{
    if (!s_pInstance)
        s_pInstance = new CFLFileController;
}

CJXFileController* CFLFileController::GetInstance()
{
    CreateInstance();
    return s_pInstance;
}

QString CFLFileController::GetDataFileExtension() const
{
    return QString::fromLatin1(FILE_EXTENSION);
}

void CFLFileController::RenewViewController()
{
    CWEViewController::DeleteInstance();
    if (CWEViewRectangular* view = CWEViewRectangular::GetInstance())
        view->ResetViewport(true);
}
