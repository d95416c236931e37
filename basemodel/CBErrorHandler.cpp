/*
 * Keeps an object's last error and passes recorded errors, tagged with the class name from
 * ClassName, to g_Translator.
 */
#include "basemodel/CBErrorHandler.h"

#include "basemodel/CBTranslator.h"

CBErrorHandler::CBErrorHandler()
    : m_lLastError(0)
{
}

CBErrorHandler::~CBErrorHandler() = default;

void CBErrorHandler::SetLastError(long messageID)
{
    m_lLastError = messageID;
}

void CBErrorHandler::SetError(long kind, long messageID, const QString& where, const QString& text)
{
    g_Translator.SetError(kind, messageID, QString::fromLatin1(ClassName()), where, text);
    m_lLastError = messageID;
}

void CBErrorHandler::ClearError(bool)
{
    // With no last error the translator's history is left untouched.
    if (m_lLastError == 0)
        return;
    g_Translator.GetLastError(m_lLastError, true);
    m_lLastError = 0;
}

// The base object has no children, so this is just its own last error.
long CBErrorHandler::GetRecursiveError(bool clear)
{
    return GetLastError(clear);
}
