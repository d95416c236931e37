#pragma once

#include "common/CJXError.h"
#include "compat/Q3PtrList.h"

// A list of owned error records; errors with a negative number stand first.
// The list's current-item cursor is the iteration state.
class CJXErrorList {
public:
    CJXErrorList();
    virtual ~CJXErrorList();

    void ClearErrorList();
    Q3PtrList<CJXError>& GetErrorList() { return m_ErrorList; }
    bool IsError() const { return !m_ErrorList.isEmpty(); }

    // Takes ownership; null is ignored.
    void AddNewErrorToTheList(CJXError* error);

    void ErrorMessage(const CJXError& error);
    void ErrorMessage(long number, long subNumber, const QString& info, const QString& className,
        const QString& methodName);
    void ErrorMessage(long number, long subNumber, const QString& info, const QString& className);
    void ErrorMessage(long number, long subNumber, const QString& info);
    void ErrorMessage(
        long number, long subNumber, const char* info, const char* className, const char* methodName);
    void SystemMessage(const QString& info, const QString& className, const QString& methodName);

    CJXError* GetFirstError();
    CJXError* GetNextError();
    CJXError* GetCurrentError() const;
    bool RemoveCurrentError();

private:
    CJXErrorList(const CJXErrorList&) = delete;
    CJXErrorList& operator=(const CJXErrorList&) = delete;

    Q3PtrList<CJXError> m_ErrorList;
};
