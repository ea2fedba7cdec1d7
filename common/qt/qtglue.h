#pragma once
// The Qt side of the two windows: what they take from the platform for the
// settings file (settings.h), the conversions between Qt's texts and the
// core's UTF-16 texts, the clipboard, and the nearest fonts the platform has
// for the fonts that the windows are drawn with.
//
// A window typically does:
//
//     korvex::SettingsPlatform platform = korvex::qtglue::settingsPlatform(); // once, at start
//     korvex::readSettingsFile(lines, korvex::kFontConverterSettings, platform, values);
//     label->setText(korvex::qtglue::labelText(result.status));              // a lone CR breaks the line
//     korvex::qtglue::putOnClipboard(korvex::qtglue::plainText(lines));
//     setFont(korvex::qtglue::nearestFont(korvex::qtglue::kTahomaLike, 11));
//
// The modal dialogs go through the seam in dialogs.h.
//
// Needs a QGuiApplication (or QApplication) for everything but the text
// conversions.

#include "common/linelist.h"
#include "common/settings.h"

#include <QFont>
#include <QWidget>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <string_view>

namespace korvex::qtglue {

// ---- Texts ----

inline std::u16string toU16(const QString& text) { return text.toStdU16String(); }
inline QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A path chosen in a file dialog, as the core takes it.
inline std::filesystem::path toPath(const QString& path) { return std::filesystem::path(toU16(path)); }

// A status text as a label shows it: CR LF, a lone CR and a lone LF each
// break the line.
QString labelText(std::u16string_view status);

// The lines as plain text, each followed by "\n" (the view shows it so; the
// clipboard gets it so, and the platform's clipboard puts its own line ends).
QString plainText(const LineList& lines);

// A path in the platform's own form ("\" on Windows), as the core takes it.
QString nativePath(const QString& path);

// ---- The platform's facts for the settings file ----

// The bounding box of all screens (the virtual desktop), in window
// coordinates. 0, 0, 0, 0 when there is no screen.
DesktopRect virtualDesktop();

// The decimal separator of the user's locale.
char16_t decimalSeparator();

// The program's full path, the current folder, the user's configuration
// folder for this program (QStandardPaths::AppConfigLocation), the virtual
// desktop and the decimal separator, all paths in the platform's form; and
// whether the program runs from its installed place, told by its desktop
// entry (QGuiApplication::desktopFileName) installed beside it.
SettingsPlatform settingsPlatform();

// ---- Window place ----

// Places a top-level window with the top-left corner of its frame at left,
// top: the point that QWidget::x() and y() give and that the settings keep,
// so that a window placed where it was left stays there. The window's size is
// settled first: a window resized after its native window is made, and before
// the window manager has framed it, would have its inside put at that point.
void placeWindowFrame(QWidget& window, int left, int top);
// ---- Application icon ----

// The window icon built into the program: ":/appicon/NAME-48.png" and
// ":/appicon/NAME-256.png".
QIcon applicationIcon(const QString& name);

// ---- Clipboard ----

// Puts the text on the clipboard as plain text.
void putOnClipboard(const QString& text);

// ---- Fonts ----

// Family lists, the named font first and then the nearest ones a Linux
// desktop has (DejaVu Sans Condensed is close to Tahoma's width).
extern const QStringList kTahomaLike;
extern const QStringList kMsSansSerifLike;
extern const QStringList kArialLike;
extern const QStringList kCourierNewLike; // fixed pitch

// The first family of the list that the platform has, at a height in pixels.
// When none is there, the platform's default font of the same kind (sans
// serif, or fixed pitch when the list is kCourierNewLike).
QFont nearestFont(const QStringList& families, int pixelSize, bool bold = false);

} // namespace korvex::qtglue
