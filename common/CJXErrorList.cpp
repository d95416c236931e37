/*
 * Implements the owning error list: every ErrorMessage form and SystemMessage copies its input
 * into a new record and hands it to AddNewErrorToTheList. The cursor methods walk and prune the
 * stored records through the list's own current item.
 */
#include "common/CJXErrorList.h"

CJXErrorList::CJXErrorList()
{
    m_ErrorList.setAutoDelete(true);
}

CJXErrorList::~CJXErrorList()
{
    ClearErrorList();
}

void CJXErrorList::ClearErrorList()
{
    // Auto-delete is set again because GetErrorList lets callers change it; with it on, clear
    // deletes each record.
    m_ErrorList.setAutoDelete(true);
    m_ErrorList.clear();
}

void CJXErrorList::AddNewErrorToTheList(CJXError* error)
{
    if (!error)
        return;
    // Because each one is inserted at the front, negative errors end up in reverse order of
    // arrival: -1 then -2 are stored as -2, -1, followed by the others in the order they arrived.
    if (error->GetNumber() < 0)
        m_ErrorList.insert(0, error);
    else
        m_ErrorList.append(error);
}

void CJXErrorList::ErrorMessage(const CJXError& error)
{
    AddNewErrorToTheList(new CJXError(error));
}

void CJXErrorList::ErrorMessage(
    long number, long subNumber, const QString& info, const QString& className, const QString& methodName)
{
    AddNewErrorToTheList(new CJXError(number, subNumber, info, className, methodName));
}

void CJXErrorList::ErrorMessage(long number, long subNumber, const QString& info, const QString& className)
{
    ErrorMessage(number, subNumber, info, className, QString(""));
}

void CJXErrorList::ErrorMessage(long number, long subNumber, const QString& info)
{
    ErrorMessage(number, subNumber, info, QString(""), QString(""));
}

void CJXErrorList::ErrorMessage(
    long number, long subNumber, const char* info, const char* className, const char* methodName)
{
    AddNewErrorToTheList(new CJXError(number, subNumber, info, className, methodName));
}

void CJXErrorList::SystemMessage(const QString& info, const QString& className, const QString& methodName)
{
    ErrorMessage(0, 0, info, className, methodName);
}

CJXError* CJXErrorList::GetFirstError()
{
    return m_ErrorList.first();
}

CJXError* CJXErrorList::GetNextError()
{
    return m_ErrorList.next();
}

CJXError* CJXErrorList::GetCurrentError() const
{
    return m_ErrorList.current();
}

bool CJXErrorList::RemoveCurrentError()
{
    return m_ErrorList.remove();
}
