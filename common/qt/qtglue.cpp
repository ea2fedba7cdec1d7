/*
 * Bridges the core's UTF-16 texts, line lists and settings to Qt. It converts texts for labels and
 * views and gathers the platform facts that the settings file reads: paths, the union of the
 * screens, the locale's decimal point and the installed flag. It also places windows, builds the
 * icon and fills the clipboard. nearestFont walks a family list in order and keeps the first
 * family that isInstalled finds in the font database.
 */
#include "common/qt/qtglue.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QRect>
#include <QScreen>
#include <QStandardPaths>

// Where the data folder lies from the folder of the installed programs.
#ifndef KORVEX_DATA_FROM_BIN
#define KORVEX_DATA_FROM_BIN "../share"
#endif

namespace korvex::qtglue {

const QStringList kTahomaLike{"Tahoma", "DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans", "Nimbus Sans"};
const QStringList kMsSansSerifLike{"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans Condensed", "DejaVu Sans",
                                   "Liberation Sans", "Nimbus Sans"};
const QStringList kArialLike{"Arial", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"};
const QStringList kCourierNewLike{"Courier New", "Liberation Mono", "DejaVu Sans Mono", "Nimbus Mono PS"};

namespace {

// A family that several foundries supply is listed as "Nimbus Sans [urw]".
bool isInstalled(const QString& family)
{
    // A foundry-qualified name counts as the family: for "Nimbus Sans", an installed "Nimbus Sans
    // [urw]" matches through the "Nimbus Sans [" prefix.
    const QString withFoundry = family + QLatin1String(" [");
    for (const QString& installed : QFontDatabase::families()) {
        if (installed.compare(family, Qt::CaseInsensitive) == 0 || installed.startsWith(withFoundry, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QString labelText(std::u16string_view status)
{
    QString text = toQString(status);
    // CR LF is replaced before a lone CR; the other order would turn each CR LF into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString plainText(const LineList& lines)
{
    QString text;
    // The size is counted first, each line plus one for its "\n", so the text is allocated once:
    // lines "ab" and "c" reserve 5.
    qsizetype size = 0;
    for (const auto& line : lines.lines())
        size += static_cast<qsizetype>(line.size()) + 1;
    text.reserve(size);
    for (const auto& line : lines.lines()) {
        text += toQString(line);
        text += QLatin1Char('\n');
    }
    return text;
}

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

DesktopRect virtualDesktop()
{
    QRect box;
    for (const QScreen* screen : QGuiApplication::screens())
        box = box.united(screen->geometry());
    return {box.left(), box.top(), box.width(), box.height()};
}

char16_t decimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // Only the first UTF-16 unit of the locale's decimal point is kept; an empty one gives '.'.
    return point.isEmpty() ? u'.' : static_cast<char16_t>(point.at(0).unicode());
}

SettingsPlatform settingsPlatform()
{
    SettingsPlatform platform;
    platform.programFile = toU16(nativePath(QCoreApplication::applicationFilePath()));
    platform.currentFolder = toU16(nativePath(QDir::currentPath()));
    platform.userConfigFolder = toU16(nativePath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)));
    platform.desktop = virtualDesktop();
    platform.decimalSeparator = decimalSeparator();
    const QString desktopEntry = QGuiApplication::desktopFileName();
    // The marker is the desktop entry's path relative to the program folder: with the default data
    // folder, entry NAME gives "../share/applications/NAME.desktop". Without a desktop file name,
    // installed is left as it was.
    if (!desktopEntry.isEmpty()) {
        const QString marker = QString::fromUtf8(KORVEX_DATA_FROM_BIN "/applications/") + desktopEntry + QLatin1String(".desktop");
        platform.installed = runsFromInstalledPlace(programFolder(platform), toU16(nativePath(marker)));
    }
    return platform;
}

void placeWindowFrame(QWidget& window, int left, int top)
{
    // WA_Resized is set once the window has been given a size; otherwise adjustSize sets the size
    // from its hint before the move.
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    window.move(left, top);
}

QIcon applicationIcon(const QString& name)
{
    QIcon icon;
    for (const int size : {48, 256})
        icon.addFile(QStringLiteral(":/appicon/%1-%2.png").arg(name).arg(size), QSize(size, size));
    return icon;
}

void putOnClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard); }

QFont nearestFont(const QStringList& families, int pixelSize, bool bold)
{
    // Fixed pitch is chosen only when the whole list equals kCourierNewLike.
    const bool fixedPitch = families == kCourierNewLike;
    // Starting from the system font keeps its family when no listed family is installed.
    QFont font = QFontDatabase::systemFont(fixedPitch ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
    for (const QString& family : families) {
        if (isInstalled(family)) {
            font.setFamilies({family});
            break;
        }
    }
    font.setStyleHint(fixedPitch ? QFont::TypeWriter : QFont::SansSerif);
    font.setFixedPitch(fixedPitch);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace korvex::qtglue
