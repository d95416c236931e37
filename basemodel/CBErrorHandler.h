#pragma once

#include <QString>

// Error mix-in of the model layer. Remembers the message ID of an object's
// last error and records every error, with kind, class and method, in the
// error history of g_Translator.
class CBErrorHandler {
public:
    // Kinds of recorded errors; the model stores them and never interprets them.
    static constexpr long KIND_NO_MEMORY = 300002;
    static constexpr long KIND_BAD_ARGUMENT = 300003;
    static constexpr long KIND_LIMIT = 300004;
    static constexpr long KIND_NOT_ALLOWED = 300005;
    static constexpr long KIND_CHECK = 300006;
    static constexpr long KIND_FILE = 300007;

    CBErrorHandler();
    virtual ~CBErrorHandler();

    // The last error (0 = none); with clear true it is reset after reading.
    long GetLastError(bool clear)
    {
        const long error = m_lLastError;
        if (clear)
            m_lLastError = 0;
        return error;
    }
    // Sets the last error without recording anything.
    void SetLastError(long messageID);

    // Records an error in the translator's history (an empty text stands for
    // the message's own text) and makes the message ID the last error.
    // where names the method as in "CBObject::Load()".
    void SetError(long kind, long messageID, const QString& where, const QString& text);

    virtual const char* ClassName() const = 0;
    // Drops the newest history entry of the last error and resets it.
    virtual void ClearError(bool recursive);
    // Containers override this to take their children into account.
    virtual long GetRecursiveError(bool clear);

protected:
    long m_lLastError;
};
