/*
 * Hands the application object to the shared levelling main routine.
 */
#include "apps/flat/app/CFLMain.h"

#include "apps/flat/app/CFLApplication.h"
#include "apps/level/app/CLVMain.h"

int CFLMain(CFLApplication* application)
{
    return CLVMain(application);
}
