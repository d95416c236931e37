// The flatness program k4flatness.

#include "apps/flat/app/CFLApplication.h"
#include "apps/flat/app/CFLMain.h"

#include <new>

int main(int argc, char** argv)
{
    // With std::nothrow, a failed allocation passes null to CFLMain instead of throwing.
    return CFLMain(new (std::nothrow) CFLApplication(argc, argv));
}
