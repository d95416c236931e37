/*
 * Reads keyboard layouts from an INI file into a lines-by-columns grid of keys per layout, and
 * moves a highlighted cell over that grid with the joystick. LoadFromFile must succeed and set a
 * current layout before GetKey finds anything, so until then nothing is drawn and Enter does
 * nothing. Enter on a character key sends it through the phonetic or the plain signal, as the
 * current layout's flag decides; a layout key changes the current layout, emits
 * signalLayoutChanged and repaints. Row -1 means no row is highlighted.
 */
#include "frame/editors/CJXKeyboardWidget.h"
#include "common/CJXIniFile.h"

#include <QByteArray>
#include <QPainter>
#include <QRect>
#include <QSettings>
#include <QTimer>
#include <QVariant>

namespace {

// A code read with the base its text gives ("0x41", "0101", "65"), as a
// 16-bit character; text that is no number gives 0.
QChar KeyboardCodeCharacter(const QVariant& value, int base)
{
    bool ok = false;
    // Only the low 16 bits are kept, so a code above 0xFFFF wraps into the 16-bit range.
    const qlonglong code = value.toString().trimmed().toLongLong(&ok, base);
    return QChar(ushort(ok ? code & 0xFFFF : 0));
}

} // namespace

CJXKeyboardWidget::CJXKeyboardWidget(QWidget* parent)
    : CJXWidget(parent, Qt::WindowFlags())
{
    Init();
}

CJXKeyboardWidget::~CJXKeyboardWidget() = default;

void CJXKeyboardWidget::Init()
{
    m_iCurrentLayout = -1;
    m_iLines = 0;
    m_iColumns = 0;
    m_iRow = -1;
    m_iColumn = -1;
}

bool CJXKeyboardWidget::LoadFromFile(const QString& path)
{
    // A file the cleaner rejects is not read; no state has changed yet.
    if (!CJXIniFile::DropForeignVariants(path))
        return false;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;

    const int lines = settings.value("Global/KeyboardLines", 0).toInt();
    const int layouts = settings.value("Global/KeyboardLayouts", 0).toInt();
    // The file counts layouts from 1, so this is the 0-based index, or -1 when the entry is
    // missing.
    const int wanted = settings.value("Global/CurrentLayout", 0).toInt() - 1;
    if (lines < 0 || lines > MAXIMUM_LINES || layouts < 0 || layouts > MAXIMUM_LAYOUTS)
        return false;
    int columns = 0;
    // Line sections count from 0 here, while key names count rows from 1. The width is the widest
    // line: lines of 10, 12 and 9 keys give 12 columns.
    for (int i = 0; i < lines; ++i)
        columns = qMax(columns, settings.value(QString("KeyboardLine.%1/KeysNumber").arg(i), 0).toInt());
    if (columns > MAXIMUM_COLUMNS)
        return false;

    // The old state is dropped only after every check has passed, so a refused file leaves the
    // keyboard as it was.
    m_Layouts.clear();
    m_iLines = lines;
    m_iColumns = columns;
    m_Phonetic = QVector<bool>(layouts, false);
    for (int n = 1; n <= layouts; ++n) {
        settings.beginGroup(QString("KeyboardLayout.%1").arg(n));
        m_Phonetic[n - 1] = settings.value("Phonetic", false).toBool();
        QList<CJXKeyboardWidgetKey> keys;
        // Every cell gets a key, even one the file lacks (a typing key with a null character), so
        // each layout holds exactly lines × columns keys in row-major order.
        for (int r = 1; r <= m_iLines; ++r) {
            for (int c = 1; c <= m_iColumns; ++c) {
                const QString name = QString("K%1.%2").arg(r).arg(c);
                QChar character(ushort(0));
                auto function = CJXKeyboardWidgetKey::FUNCTION_CHARACTER;
                QString label;
                if (settings.contains(name)) {
                    const QString text = settings.value(name).toString();
                    character = text.isEmpty() ? QChar(ushort(0)) : text.at(0);
                } else if (settings.contains(name + ".unicode")) {
                    character = KeyboardCodeCharacter(settings.value(name + ".unicode"), 10);
                } else if (settings.contains(name + ".unicodehex")) {
                    character = KeyboardCodeCharacter(settings.value(name + ".unicodehex"), 0);
                }
                // The reader hands the file's bytes as Latin-1; labels are UTF-8.
                if (settings.contains(name + ".label"))
                    label = QString::fromUtf8(settings.value(name + ".label").toString().toLatin1());
                // .special replaces the function but keeps the character, except SPACE, which only
                // sets a blank character; an unknown word changes nothing.
                if (settings.contains(name + ".special")) {
                    const QString special = settings.value(name + ".special").toString();
                    if (special == "NEXTLAYOUT")
                        function = CJXKeyboardWidgetKey::FUNCTION_NEXT_LAYOUT;
                    else if (special == "PREVLAYOUT")
                        function = CJXKeyboardWidgetKey::FUNCTION_PREVIOUS_LAYOUT;
                    else if (special == "FIRSTLAYOUT")
                        function = CJXKeyboardWidgetKey::FUNCTION_FIRST_LAYOUT;
                    else if (special == "LASTLAYOUT")
                        function = CJXKeyboardWidgetKey::FUNCTION_LAST_LAYOUT;
                    else if (special == "SPACE")
                        character = QChar(' ');
                }
                keys.append(CJXKeyboardWidgetKey(function, character, label));
            }
        }
        settings.endGroup();
        m_Layouts.append(keys);
    }
    // An out-of-range CurrentLayout keeps the previous current layout, which is -1 on a fresh
    // widget, so such a widget shows no keys.
    if (wanted >= 0 && wanted < m_Layouts.size())
        m_iCurrentLayout = wanted;
    // For example, 4 lines of 10 columns fix the widget at 200 × 84 pixels.
    setFixedSize(KEY_WIDTH * m_iColumns, KEY_HEIGHT * m_iLines);
    return true;
}

void CJXKeyboardWidget::ScheduleRepaint()
{
    // A zero-delay timer repaints from the event loop. With this as its context, the call is
    // dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, [this] { repaint(); });
}

void CJXKeyboardWidget::SelectFirstRow()
{
    m_iRow = 0;
    // Entering the grid keeps an earlier column and takes the first one only when none was chosen.
    if (m_iColumn < 0)
        m_iColumn = 0;
    ScheduleRepaint();
}

void CJXKeyboardWidget::SelectLastRow()
{
    m_iRow = m_iLines - 1;
    if (m_iColumn < 0)
        m_iColumn = 0;
    ScheduleRepaint();
}

CJXKeyboardWidgetKey* CJXKeyboardWidget::GetKey(int line, int column)
{
    if (line < 0 || column < 0 || line >= m_iLines || column >= m_iColumns)
        return nullptr;
    if (m_iCurrentLayout < 0 || m_iCurrentLayout >= m_Layouts.size())
        return nullptr;
    QList<CJXKeyboardWidgetKey>& keys = m_Layouts[m_iCurrentLayout];
    // Row-major: with 10 columns, row 2, column 3 is key 23.
    const int index = line * m_iColumns + column;
    return index < keys.size() ? &keys[index] : nullptr;
}

bool CJXKeyboardWidget::IsCurrentLayoutPhonetic() const
{
    if (m_iCurrentLayout < 0 || m_iCurrentLayout >= m_Phonetic.size())
        return false;
    return m_Phonetic.at(m_iCurrentLayout);
}

void CJXKeyboardWidget::KeyPressed()
{
    const CJXKeyboardWidgetKey* key = GetKey(m_iRow, m_iColumn);
    if (!key)
        return;
    const int count = m_Layouts.size();
    switch (key->GetFunction()) {
    case CJXKeyboardWidgetKey::FUNCTION_CHARACTER:
        if (IsCurrentLayoutPhonetic())
            emit signalPhoneticPressed(key->GetCharacter());
        else
            emit signalKeyPressed(key->GetCharacter());
        return;
    case CJXKeyboardWidgetKey::FUNCTION_NEXT_LAYOUT:
        m_iCurrentLayout = (m_iCurrentLayout + 1) % count;
        break;
    case CJXKeyboardWidgetKey::FUNCTION_PREVIOUS_LAYOUT:
        // Both directions wrap: with 3 layouts, previous from 0 gives (0 + 3 - 1) % 3 = 2, and
        // next from 2 gives 0.
        m_iCurrentLayout = (m_iCurrentLayout + count - 1) % count;
        break;
    case CJXKeyboardWidgetKey::FUNCTION_FIRST_LAYOUT:
        m_iCurrentLayout = 0;
        break;
    // Any other function returns with no change and no signal.
    default:
        return;
    }
    emit signalLayoutChanged();
    ScheduleRepaint();
}

bool CJXKeyboardWidget::OnHardKey(int key)
{
    if (key != WIDGET_KEY_ENTER)
        return false;
    KeyPressed();
    return true;
}

bool CJXKeyboardWidget::OnJoystick(int key)
{
    bool handled = false;
    switch (key) {
    case WIDGET_KEY_LEFT:
    case WIDGET_KEY_RIGHT:
        // Without columns there is nowhere to go; the key goes on.
        if (m_iColumns <= 0)
            return false;
        // Wraps around the row: with 10 columns, Left from column 0 goes to 9 and Right from 9
        // goes to 0.
        m_iColumn = key == WIDGET_KEY_LEFT ? (m_iColumn + m_iColumns - 1) % m_iColumns
                                           : (m_iColumn + 1) % m_iColumns;
        handled = true;
        break;
    case WIDGET_KEY_UP:
        // Up from the top row, or Down from the bottom one, sets the row to -1, which removes the
        // highlight, and reports the key as unhandled.
        handled = m_iRow > 0;
        m_iRow = handled ? m_iRow - 1 : -1;
        break;
    case WIDGET_KEY_DOWN:
        handled = m_iRow < m_iLines - 1;
        m_iRow = handled ? m_iRow + 1 : -1;
        break;
    default:
        return false;
    }
    // Repaints even for an unhandled vertical key, because the row has still changed.
    repaint();
    return handled;
}

bool CJXKeyboardWidget::OnJoystickLong(int)
{
    return false;
}

bool CJXKeyboardWidget::OnNumericKey(int)
{
    return false;
}

void CJXKeyboardWidget::PaintWidget(QPainter& painter, const QRect&)
{
    if (m_iCurrentLayout < 0)
        return;
    for (int r = 0; r < m_iLines; ++r) {
        for (int c = 0; c < m_iColumns; ++c) {
            const CJXKeyboardWidgetKey* key = GetKey(r, c);
            if (!key)
                continue;
            const QRect cell(KEY_WIDTH * c, KEY_HEIGHT * r, KEY_WIDTH, KEY_HEIGHT);
            // The highlight is drawn only while the widget has focus.
            key->PaintKey(painter, cell, r == m_iRow && c == m_iColumn && hasFocus());
        }
    }
}
