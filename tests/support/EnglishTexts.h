#pragma once

#include "basemodel/CBTranslator.h"
#include "tests/support/TestSupport.h"
#include "translate/CILanguage.h"
#include "translate/CITranslator.h"

#include <QMap>

namespace k4test {

// Writes an english translation file with the given texts, makes the text
// lookup start afresh on it and empties the model's error history.
inline void UseEnglishTexts(const QMap<int, QString>& texts)
{
    const QString root = Sysroot() + "/data";
    QString body = "h\nh\nh\nh\n";
    for (auto it = texts.begin(); it != texts.end(); ++it)
        body += QString("%1\n-\n%2\n#\n").arg(it.key()).arg(it.value());
    WriteFile(root + "/english/" + CILanguage::FileName("english"), Utf16Le(body));
    delete CITranslator::s_pInstancePrivate;
    CITranslator::s_pInstancePrivate = nullptr;
    CITranslator::SetRootDataDirectory(root);
    for (int i = 0; i < CBTranslator::HISTORY_SIZE; ++i)
        g_Translator.GetLastError(true);
}

} // namespace k4test
