// The shaft-alignment program k4shaftalignment.

#include "apps/shaft/shell/CSHApplication.h"
#include "apps/shaft/shell/CSHMain.h"

#include <new>

// The nothrow allocation lets CSHMain report a failed allocation as -2.
int main(int argc, char** argv)
{
    return CSHMain(new (std::nothrow) CSHApplication(argc, argv));
}
