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
            return static_cast<T*>(s_pInstance);
        QMutexLocker lock(&s_Lock);
        if (!s_pInstance)
            new T(); // the base constructor registers it
        return static_cast<T*>(s_pInstance);
    }

    static bool CheckInstance() { return s_pInstance != nullptr; }

    static void DestroyInstance()
    {
        if (!s_pInstance)
            return;
        QMutexLocker lock(&s_Lock);
        if (s_pInstance) {
            T* instance = static_cast<T*>(s_pInstance);
            delete instance; // the base destructor clears the pointer
            s_pInstance = nullptr;
        }
    }

protected:
    // Kept as the base: while the base is constructed or destroyed the object
    // is not yet (or no longer) a T, so it is only cast to T when handed out.
    CJXSingleton()
    {
        if (!s_pInstance)
            s_pInstance = this;
    }
    virtual ~CJXSingleton()
    {
        if (s_pInstance == this)
            s_pInstance = nullptr;
    }

private:
    CJXSingleton(const CJXSingleton&) = delete;
    CJXSingleton& operator=(const CJXSingleton&) = delete;

    static inline CJXSingleton* s_pInstance = nullptr;
    static inline QMutex s_Lock;
};
