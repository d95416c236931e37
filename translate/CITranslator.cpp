/*
 * Keeps one translator per process, created on first use under a mutex. It answers text numbers
 * from the current language and falls back to English for absent texts. Languages are loaded on
 * demand through AddLanguage, which owns them in m_Languages and records them in m_LoadOrder. Once
 * four are held, loading another drops the earliest one that is not current. The root data
 * directory is a static read by CILanguage::Load, so a new value applies only to languages loaded
 * after it is set.
 */
#include "translate/CITranslator.h"

#include "translate/CILanguage.h"

CITranslator* CITranslator::s_pInstancePrivate = nullptr;
QMutex CITranslator::s_LockPrivate;
const QString CITranslator::s_strNullString;
// Relative, so it is resolved against the process's working directory when a file is opened.
QString CITranslator::m_strRootDataDirectory = QStringLiteral("../common/data");

namespace {
const char* const UNIT = "itranslator";
const QString ENGLISH = QStringLiteral("english");
} // namespace

CITranslator::CITranslator(QObject* parent, const char* name)
    : QObject(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // If English cannot be loaded, no language becomes current, and every lookup gives the null
    // string until SetCurrentLanguage succeeds.
    SetCurrentLanguage(ENGLISH);
}

CITranslator::~CITranslator()
{
    // The current language is one of these entries, so it is not deleted separately.
    qDeleteAll(m_Languages);
}

CITranslator* CITranslator::Instance()
{
    // The lock covers only the lazy creation; calls made on the instance afterwards are not locked
    // here.
    QMutexLocker lock(&s_LockPrivate);
    if (!s_pInstancePrivate)
        s_pInstancePrivate = new CITranslator(nullptr, nullptr);
    return s_pInstancePrivate;
}

const QString& CITranslator::Str(int number)
{
    CITranslator* translator = Instance();
    return translator ? translator->GetString(number) : s_strNullString;
}

bool CITranslator::IsTranslated(int number)
{
    CITranslator* translator = Instance();
    // Looks only at the current language, with no English fallback. With French current and 2
    // present only in English, Str(2) gives the English text, but this returns false.
    return translator && translator->m_pCurrentLanguage
        && !translator->m_pCurrentLanguage->GetString(number).isEmpty();
}

const QString& CITranslator::GetString(int number)
{
    // Number 0 always yields the null string.
    if (number == 0 || !m_pCurrentLanguage)
        return s_strNullString;
    const QString& text = m_pCurrentLanguage->GetString(number);
    // A present but empty text counts as present.
    if (text.isNull() && m_pCurrentLanguage->GetName() != ENGLISH)
        return GetString(number, ENGLISH);
    return text;
}

const QString& CITranslator::GetString(int number, const QString& language)
{
    // The current language answers directly. Any other language is loaded if needed, which may
    // drop another loaded language. The returned reference stays valid only while that language
    // stays loaded.
    if (m_pCurrentLanguage && m_pCurrentLanguage->GetName() == language)
        return m_pCurrentLanguage->GetString(number);
    if (!AddLanguage(language)) {
        qWarning("WARNING: %s - %s( %d ) couldn't load language: %s", UNIT, "GetString", __LINE__,
            qPrintable(language));
        return s_strNullString;
    }
    return m_Languages.value(language)->GetString(number);
}

bool CITranslator::SetCurrentLanguage(const QString& language)
{
    if (m_pCurrentLanguage && m_pCurrentLanguage->GetName() == language)
        return true;
    // On failure, the current language is left as it was.
    if (!m_Languages.contains(language) && !AddLanguage(language)) {
        qWarning("WARNING: %s - %s( %d ) Add Language failed !", UNIT, "SetCurrentLanguage", __LINE__);
        return false;
    }
    m_pCurrentLanguage = m_Languages.value(language);
    return true;
}

bool CITranslator::CheckAndLoadLanguage(const QString& language)
{
    // Loads a language without making it current.
    if ((m_pCurrentLanguage && m_pCurrentLanguage->GetName() == language) || m_Languages.contains(language))
        return true;
    if (!AddLanguage(language)) {
        qWarning("WARNING: %s - %s( %d ) Add Language failed !", UNIT, "CheckAndLoadLanguage", __LINE__);
        return false;
    }
    return true;
}

bool CITranslator::AddLanguage(const QString& language)
{
    if (m_Languages.contains(language))
        return true;
    CILanguage* loaded = new CILanguage(language);
    // Loading happens before eviction, so a file that fails to load drops nothing.
    if (!loaded->Load()) {
        qWarning("WARNING: %s - %s( %d ) couldn't load translation file: ", UNIT, "AddLanguage", __LINE__);
        delete loaded;
        return false;
    }
    // Make room by dropping the earliest loaded language, never the current
    // one: callers hold references into it.
    if (m_Languages.size() > MAX_LANGUAGES_IN_MEMORY - 1) {
        for (int i = 0; i < m_LoadOrder.size(); ++i) {
            const QString name = m_LoadOrder.at(i);
            CILanguage* candidate = m_Languages.value(name);
            if (candidate == m_pCurrentLanguage)
                continue;
            delete candidate;
            m_Languages.remove(name);
            m_LoadOrder.remove(i);
            break;
        }
    }
    // m_Languages and m_LoadOrder stay in step: each loaded name appears once in each.
    m_Languages.insert(language, loaded);
    m_LoadOrder.append(language);
    return true;
}

const QString& CITranslator::GetCurrentLanguageName() const
{
    return m_pCurrentLanguage ? m_pCurrentLanguage->GetName() : s_strNullString;
}

QString CITranslator::GetRootDataDirectory()
{
    return m_strRootDataDirectory;
}

void CITranslator::SetRootDataDirectory(QString directory)
{
    // Languages already loaded keep their texts; only later loads read the new directory.
    m_strRootDataDirectory = directory;
}
