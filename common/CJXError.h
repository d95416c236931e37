/*
 * Declares the error record. It keeps its own copies of the texts, so a record stays usable after
 * the strings it was built from are gone, and the error list stores records by pointer.
 */
#pragma once

#include <QString>

// A plain error record: number, sub-number (often a message identifier),
// information text and the class and method that reported it.
class CJXError {
public:
    CJXError();
    CJXError(long number, long subNumber, const QString& info, const QString& className,
        const QString& methodName);
    CJXError(long number, long subNumber, const QString* info, const QString* className,
        const QString* methodName);
    // Texts given as char pointers are taken as Latin-1, so other characters belong in the QString
    // forms.
    CJXError(long number, long subNumber, const char* info, const char* className, const char* methodName);
    CJXError(const CJXError& other);
    CJXError& operator=(const CJXError& other);
    virtual ~CJXError();

    virtual bool Initialize();
    virtual bool DeInitialize();

    void SetError(const CJXError& other);
    void SetError(long number, long subNumber, const QString& info, const QString& className,
        const QString& methodName);
    void SetError(long number, long subNumber, const QString* info, const QString* className,
        const QString* methodName);
    void SetError(
        long number, long subNumber, const char* info, const char* className, const char* methodName);

    long GetNumber() const { return m_lNumber; }
    long GetSubNumber() const { return m_lSubNumber; }
    const QString& GetInfo() const { return m_strInfo; }
    const QString& GetClassName() const { return m_strClassName; }
    const QString& GetMethodName() const { return m_strMethodName; }

    // Resets both numbers to zero and all texts to empty; the default constructor does the same.
    void Clean();

private:
    // The error list puts records with a negative number ahead of all others.
    long m_lNumber = 0;
    long m_lSubNumber = 0;
    QString m_strInfo;
    QString m_strClassName;
    QString m_strMethodName;
};
