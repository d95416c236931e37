#pragma once

#include "basemodel/CBTranslator.h"
#include "tests/support/TestSupport.h"
#include "translate/CILanguage.h"
#include "translate/CITranslator.h"

// Model message texts for tests: text n reads "text n" in an english file of
// the test's own (the same texts in every test of the program, which
// shares one translator), and the error history starts empty.
inline void UseModelTexts()
{
    const QString root = k4test::Sysroot() + "/data";
    QString body = "h\nh\nh\nh\n";
    for (int n : { 274, 275, 280, 281, 315, 314, 316, 369, 376, 389, 177, 179, 346 })
        body += QString("%1\n-\ntext %1\n#\n").arg(n);
    k4test::WriteFile(root + "/english/" + CILanguage::FileName("english"), k4test::Utf16Le(body));
    CITranslator::SetRootDataDirectory(root);
    for (int i = 0; i < CBTranslator::HISTORY_SIZE; ++i)
        g_Translator.GetLastError(true);
}
