// The tests run with the program's own application object.

#include "apps/straight/app/CSTApplication.h"
#include "tests/support/TestSupport.h"

namespace {

QApplication* StraightTestMakeApplication(int& argc, char** argv)
{
    return new CSTApplication(argc, argv);
}

const k4test::ApplicationFactory s_straightTestApplicationFactory(&StraightTestMakeApplication);

} // namespace
