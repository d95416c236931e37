// The straightness program k4straightness.

#include "apps/straight/app/CSTApplication.h"
#include "apps/straight/app/CSTMain.h"

#include <new>

int main(int argc, char** argv)
{
    // With nothrow new, CSTMain receives a null pointer if allocation fails.
    return CSTMain(new (std::nothrow) CSTApplication(argc, argv));
}
