/*
 * Implements the error record: every constructor and the assignment store the five fields through
 * the SetError overload that takes QString references, so the other forms differ only in how they
 * convert their arguments.
 */
#include "common/CJXError.h"

CJXError::CJXError()
{
    // Initialize clears the record to number 0, sub-number 0 and empty texts.
    Initialize();
}

CJXError::CJXError(
    long number, long subNumber, const QString& info, const QString& className, const QString& methodName)
{
    SetError(number, subNumber, info, className, methodName);
}

CJXError::CJXError(
    long number, long subNumber, const QString* info, const QString* className, const QString* methodName)
{
    SetError(number, subNumber, info, className, methodName);
}

CJXError::CJXError(
    long number, long subNumber, const char* info, const char* className, const char* methodName)
{
    SetError(number, subNumber, info, className, methodName);
}

CJXError::CJXError(const CJXError& other)
{
    SetError(other);
}

CJXError& CJXError::operator=(const CJXError& other)
{
    // Assigning a record to itself copies each field onto itself and leaves it unchanged.
    SetError(other);
    return *this;
}

CJXError::~CJXError()
{
    DeInitialize();
}

bool CJXError::Initialize()
{
    Clean();
    return true;
}

bool CJXError::DeInitialize()
{
    return true;
}

void CJXError::SetError(const CJXError& other)
{
    SetError(
        other.m_lNumber, other.m_lSubNumber, other.m_strInfo, other.m_strClassName, other.m_strMethodName);
}

void CJXError::SetError(
    long number, long subNumber, const QString& info, const QString& className, const QString& methodName)
{
    m_lNumber = number;
    m_lSubNumber = subNumber;
    m_strInfo = info;
    m_strClassName = className;
    m_strMethodName = methodName;
}

void CJXError::SetError(
    long number, long subNumber, const QString* info, const QString* className, const QString* methodName)
{
    // All three pointers are dereferenced, so each one must point to a string.
    SetError(number, subNumber, *info, *className, *methodName);
}

void CJXError::SetError(
    long number, long subNumber, const char* info, const char* className, const char* methodName)
{
    // The C strings are read as Latin-1, one character per byte.
    SetError(number, subNumber, QString::fromLatin1(info), QString::fromLatin1(className),
        QString::fromLatin1(methodName));
}

void CJXError::Clean()
{
    m_lNumber = 0;
    m_lSubNumber = 0;
    // These are empty rather than null strings, so isNull() on a cleared record is false.
    m_strInfo = QString("");
    m_strClassName = QString("");
    m_strMethodName = QString("");
}
