#pragma once
// The bitmap converter's one window: load a bitmap as a screen, an area or an
// icon, see it twice its size, invert it, convert it into a normal, packed or
// icon array for the chosen dialect (onto the clipboard) and save the array
// text. The window reads its menus, calls the bitmap core and shows the
// result; the settings file is read when the window is made and written when
// it is destroyed.

#include "common/qt/dialogs.h"
#include "common/linelist.h"
#include "bitmapconv/loadkind.h"
#include "bitmapconv/onebitpicture.h"
#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/picturechoices.h"
#include "bitmapconv/pictureload.h"
#include "bitmapconv/pixelpacking.h"
#include "common/settings.h"

#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <string>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QSlider;
class QSpinBox;

namespace korvex::bitmapwindow {

inline constexpr const char* kCaption = "Picto2Hex  v 0.06";

// The client area, which the window cannot be resized from.
inline constexpr int kClientWidth = 484;
inline constexpr int kClientHeight = 320;
// Strips below the status panel, one for each note the window may give (on
// a photo that came out almost all ink, on an animation of which only the
// first frame is shown); the client area grows by a strip only while its
// note shows.
inline constexpr int kNoteHeight = 44;

// The preview: a picture of W x H pixels is shown 2W x 2H, centred in the
// panel's inner area of 480 x 256, which begins 2 pixels from its edges.
inline constexpr int kPreviewWidth = 480;
inline constexpr int kPreviewHeight = 256;
inline constexpr QColor kMoneyGreen{192, 220, 192};

// The filters of the load dialogs and those of the save dialog. A load dialog
// opens on the filter that shows every kind of picture
// (kAllPicturesFilter), the save dialog on its first.
QStringList loadDialogFilters();
inline constexpr qsizetype kAllPicturesFilter = 3; // the last: after .bmp, .png and .gif
QStringList saveDialogFilters();

// A panel with a raised outer and a lowered inner bevel, one pixel each,
// filled with its colour.
class BevelPanel : public QWidget {
public:
    BevelPanel(const QColor& colour, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

// The preview control: shows its picture unscaled from its top-left corner,
// clipped to its own size.
class PreviewImage : public QWidget {
public:
    explicit PreviewImage(QWidget* parent);

    const QImage& picture() const { return picture_; }
    QImage& picture() { return picture_; }
    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

class BitmapWindow : public QMainWindow {
    Q_OBJECT

public:
    // platform: where the settings file is looked for and written, and the
    // desktop the window must stay on. dialogs: the seam for the file dialogs
    // and error boxes; it must outlive the window. The settings are read here.
    BitmapWindow(const SettingsPlatform& platform, qtglue::Dialogs& dialogs, QWidget* parent = nullptr);
    // Writes the settings.
    ~BitmapWindow() override;

    // Convert > Normal and Convert > Packed, also when their menu is disabled.
    void convertNormal();
    void convertPacked();

    // Loads a picture as the load commands do once their dialog has given
    // the file: a file named on the command line or dropped on the window.
    void openPicture(const QString& file, LoadKind kind);

    // For tests: the state the window keeps.
    const SettingsValues& settings() const { return settings_; }
    const PictureChoices& choices() const { return choices_; }
    const QString& currentFile() const { return currentFile_; }
    const OneBitPicture& workingPicture() const { return picture_; }
    const ByteBuffer& bytes() const { return bytes_; }
    LoadKind pictureKind() const { return pictureKind_; }
    // The array text after a conversion.
    const LineList& arrayText() const { return lines_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The commands, in the order in which a run meets them.
    void setUp();
    void load(LoadKind kind);
    void readPicture();
    void reducePicture();
    void takeChoices();
    void showChoices();
    void placePreview();
    void drawPreview();
    void invertPicture();
    void convert(ArrayForm form);
    void saveArray();
    void chooseDialect(Dialect dialect);
    void rememberPosition();
    void saveSettings();

    void buildControls();
    void buildMenus();
    void buildChoicesPanel();
    void finishConversion(std::size_t size);
    void showNotes(const QString& greyNote, const QString& frameNote);

    SettingsPlatform platform_;
    qtglue::Dialogs& dialogs_;

    // The settings (with the dialect) and what was loaded last.
    SettingsValues settings_;
    LoadKind pictureKind_ = LoadKind::Screen;
    QString currentFile_;
    // The picture file chosen last and the kind it was loaded as: read again,
    // through the same core, when the turn, mirror or fit changes.
    QString pictureFile_;
    LoadKind pictureFileKind_ = LoadKind::Screen;
    // Its luminance as read and transformed: a change of the grey rule or the
    // threshold reduces it again without reading the file.
    LuminanceLoad loaded_;
    bool inverted_ = false; // "Invert" was chosen an odd number of times since
    PictureChoices choices_;
    OneBitPicture picture_;
    QImage blankPreview_;
    ByteBuffer bytes_{};
    // The settings text at start and at the end, the array text in between;
    // it keeps the encoding of the settings file read at start, and the array
    // text is saved in it.
    LineList lines_;
    bool shown_ = false;

    QMenu* fileMenu_ = nullptr;
    QAction* loadScreenAction_ = nullptr;
    QAction* loadAreaAction_ = nullptr;
    QAction* loadIconAction_ = nullptr;
    QAction* saveArrayAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QMenu* convertMenu_ = nullptr;
    QAction* convertNormalAction_ = nullptr;
    QAction* convertPackedAction_ = nullptr;
    QAction* invertAction_ = nullptr;
    QMenu* dialectMenu_ = nullptr;
    QActionGroup* dialectGroup_ = nullptr; // one item per dialect, in the order of kDialects

    BevelPanel* previewPanel_ = nullptr;
    PreviewImage* previewImage_ = nullptr;
    BevelPanel* statusPanel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* conversionLabel_ = nullptr;
    QWidget* client_ = nullptr;
    // Not one of the two status labels: their texts stay as they are.
    QLabel* greyNoteLabel_ = nullptr;
    QLabel* frameNoteLabel_ = nullptr;

    // The picture choices, in a panel of their own below the original's.
    QDockWidget* choicesDock_ = nullptr;
    QComboBox* greyRuleBox_ = nullptr; // one item per GreyRule, its data the rule
    QSlider* thresholdSlider_ = nullptr;
    QLabel* thresholdValue_ = nullptr;
    QCheckBox* fitCheck_ = nullptr;
    QSpinBox* fitWidthBox_ = nullptr;
    QSpinBox* fitHeightBox_ = nullptr;
    QComboBox* rotateBox_ = nullptr; // its data the Rotation
    QCheckBox* flipHorizontalCheck_ = nullptr;
    QCheckBox* flipVerticalCheck_ = nullptr;
    bool showingChoices_ = false; // the controls are being set from choices_
};

} // namespace korvex::bitmapwindow
