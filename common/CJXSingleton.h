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
            return Derived();
        QMutexLocker lock(&s_Lock);
        if (!s_pInstance)
            new T(); // the base constructor registers it
        return Derived();
    }

    static bool CheckInstance() { return s_pInstance != nullptr; }

    static void DestroyInstance()
    {
        if (!s_pInstance)
            return;
        QMutexLocker lock(&s_Lock);
        if (s_pInstance) {
            T* instance = Derived();
            delete instance; // the base destructor clears the pointer
            s_pInstance = nullptr;
        }
    }

protected:
    // The T around this base does not exist yet: only the base is kept, and
    // cast to T where the finished instance is handed out.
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

    static T* Derived() { return static_cast<T*>(s_pInstance); }

    static inline CJXSingleton* s_pInstance = nullptr;
    static inline QMutex s_Lock;
};
