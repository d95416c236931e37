#pragma once

#include <QMutex>

// Process-wide single instance of T. T derives from CJXSingleton<T>; the first
// T constructed becomes the instance, also when it is built directly.
// Static libraries linked into one program share one instance per T.
template <class T> class CJXSingleton {
public:
    static T* GetInstance()
    {
        if (s_pInstance)
            return s_pInstance;
        QMutexLocker lock(&s_Lock);
        if (!s_pInstance)
            new T(); // the base constructor registers it
        return s_pInstance;
    }

    static bool CheckInstance() { return s_pInstance != nullptr; }

    static void DestroyInstance()
    {
        if (!s_pInstance)
            return;
        QMutexLocker lock(&s_Lock);
        if (s_pInstance) {
            T* instance = s_pInstance;
            delete instance; // the base destructor clears the pointer
            s_pInstance = nullptr;
        }
    }

protected:
    CJXSingleton()
    {
        if (!s_pInstance)
            s_pInstance = static_cast<T*>(this);
    }
    virtual ~CJXSingleton()
    {
        if (s_pInstance == static_cast<T*>(this))
            s_pInstance = nullptr;
    }

private:
    CJXSingleton(const CJXSingleton&) = delete;
    CJXSingleton& operator=(const CJXSingleton&) = delete;

    static inline T* s_pInstance = nullptr;
    static inline QMutex s_Lock;
};
