#pragma once
// The bitmap converter's one window: load a bitmap as a screen, an area or an
// icon, see it twice its size, invert it, convert it into a normal, packed or
// icon array for the chosen compiler (onto the clipboard) and save the array
// text. The window reads its menus, calls the bitmap core and shows the
// result; the holder of the line list (SettingsHolder) reads the settings when the
// window is made and writes them when the window is destroyed.

#include "dialogs.h"
#include "settingsholder.h"
#include "linelist.h"
#include "loadkind.h"
#include "onebitpicture.h"
#include "pixelpacking.h"
#include "settings.h"

#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <string>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;

namespace korvex::bitmapwindow {

inline constexpr const char* kCaption = "Picto2Hex  v 0.06";

// The client area, which the window cannot be resized from.
inline constexpr int kClientWidth = 484;
inline constexpr int kClientHeight = 320;

// The preview: a picture of W x H pixels is shown 2W x 2H, centred in the
// panel's inner area of 480 x 256, which begins 2 pixels from its edges.
inline constexpr int kPreviewWidth = 480;
inline constexpr int kPreviewHeight = 256;
inline constexpr QColor kMoneyGreen{192, 220, 192};

// The filter of the load dialogs and those of the save dialog (the first is
// selected when a dialog opens).
QStringList loadDialogFilters();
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
    // and error boxes; it must outlive the window.
    BitmapWindow(const SettingsPlatform& platform, qtglue::Dialogs& dialogs, QWidget* parent = nullptr);
    // Destroys the holder first (the settings are written), then the pictures.
    ~BitmapWindow() override;

    // Handlers, in the order in which a run meets them.
    void setUp();
    void applyStoredCompiler();
    void loadScreen();
    void loadArea();
    void loadIcon();
    void placePreview();
    void drawPreview();
    void invertPicture();
    void convertNormal();
    void convertPacked();
    void convert(bool pack);
    void convertIcon();
    void saveArray();
    void chooseMikroPascal();
    void chooseMikroBasic();
    void chooseMikroC();
    void quit();
    void rememberPosition();
    void saveSettings();

    // For tests and the handlers: the state the window keeps.
    const SettingsValues& settings() const { return settings_; }
    const QString& currentFile() const { return currentFile_; }
    const OneBitPicture& workingPicture() const { return picture_; }
    const ByteBuffer& bytes() const { return bytes_; }
    LoadKind pictureKind() const { return pictureKind_; }
    const std::u16string& commentPrefix() const { return commentPrefix_; }
    const std::u16string& hexPrefix() const { return hexPrefix_; }
    // The holder's line list: the array text after a conversion.
    const LineList& arrayText() const;

    // The controls, by their names in the window's description.
    QMenu* fileMenu() const { return fileMenu_; }
    QAction* loadScreenAction() const { return loadScreenAction_; }
    QAction* loadAreaAction() const { return loadAreaAction_; }
    QAction* loadIconAction() const { return loadIconAction_; }
    QAction* saveArrayAction() const { return saveArrayAction_; }
    QAction* exitAction() const { return exitAction_; }
    QMenu* convertMenu() const { return convertMenu_; }
    QAction* convertNormalAction() const { return convertNormalAction_; }
    QAction* convertPackedAction() const { return convertPackedAction_; }
    QAction* invertAction() const { return invertAction_; }
    QMenu* compilerMenu() const { return compilerMenu_; }
    QAction* mikroPascalAction() const { return mikroPascalAction_; }
    QAction* mikroBasicAction() const { return mikroBasicAction_; }
    QAction* mikroCAction() const { return mikroCAction_; }
    BevelPanel* previewPanel() const { return previewPanel_; }
    PreviewImage* previewImage() const { return previewImage_; }
    BevelPanel* statusPanel() const { return statusPanel_; }
    QLabel* statusLabel() const { return statusLabel_; }
    QLabel* conversionLabel() const { return conversionLabel_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void load(LoadKind kind);
    void chooseCompiler(QAction* item, CompilerKind kind);
    LineList& lines();
    void finishConversion(std::size_t size);

    SettingsPlatform platform_;
    qtglue::Dialogs& dialogs_;

    // The program-wide values: the settings (with the compiler), the dialect
    // texts and what was loaded last.
    SettingsValues settings_;
    std::u16string commentPrefix_;
    std::u16string hexPrefix_;
    LoadKind pictureKind_ = LoadKind::Screen;

    QString currentFile_;
    OneBitPicture picture_;
    QImage blankPreview_;
    ByteBuffer bytes_{};
    std::unique_ptr<SettingsHolder> settingsHolder_;
    bool shown_ = false;
    bool destroyed_ = false;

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
    QMenu* compilerMenu_ = nullptr;
    QActionGroup* compilerGroup_ = nullptr;
    QAction* mikroPascalAction_ = nullptr;
    QAction* mikroBasicAction_ = nullptr;
    QAction* mikroCAction_ = nullptr;

    BevelPanel* previewPanel_ = nullptr;
    PreviewImage* previewImage_ = nullptr;
    BevelPanel* statusPanel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* conversionLabel_ = nullptr;
};

} // namespace korvex::bitmapwindow
