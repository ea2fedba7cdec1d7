#pragma once
// The bitmap converter's one window: load a bitmap as a screen, an area or an
// icon, see it twice its size, invert it, convert it into a normal, packed or
// icon array for the chosen compiler (onto the clipboard) and save the array
// text. The window reads its menus, calls the bitmap core and shows the
// result; the holder of the line list (TFilesF) reads the settings when the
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
class TPanel : public QWidget {
public:
    TPanel(const QColor& colour, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

// The preview control: shows its picture unscaled from its top-left corner,
// clipped to its own size.
class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent);

    const QImage& picture() const { return picture_; }
    QImage& picture() { return picture_; }
    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // platform: where the settings file is looked for and written, and the
    // desktop the window must stay on. dialogs: the seam for the file dialogs
    // and error boxes; it must outlive the window.
    TMainForm(const SettingsPlatform& platform, qtglue::Dialogs& dialogs, QWidget* parent = nullptr);
    // Destroys the holder first (the settings are written), then the pictures.
    ~TMainForm() override;

    // Handlers, in the order in which a run meets them.
    void FormCreate();
    void FormShow();
    void LoadbitmapClick();
    void LoadAreaClick();
    void LoadIconClick();
    void PrepareBitmap();
    void DrawBitmap();
    void Invert1Click();
    void normal1Click();
    void packed1Click();
    void Convert(bool pack);
    void ConvertIcon();
    void SaveArray1Click();
    void CmikroPascalClick();
    void CmikroBasicClick();
    void CmikroCClick();
    void Exit1Click();
    void FormClose();
    void FormDestroy();

    // For tests and the handlers: the state the window keeps.
    const SettingsValues& settings() const { return settings_; }
    const QString& currentFile() const { return CurrentFile_; }
    const OneBitPicture& workingPicture() const { return MBitMap_; }
    const BMarray& bytes() const { return BMarray_; }
    LoadKind imageKind() const { return ImageKind_; }
    const std::u16string& commentPrefix() const { return commentPrefix_; }
    const std::u16string& hexPrefix() const { return hexPrefix_; }
    // The holder's line list: the array text after a conversion.
    const LineList& arrayText() const;

    // The controls, by their names in the window's description.
    QMenu* File1() const { return File1_; }
    QAction* Loadbitmap() const { return Loadbitmap_; }
    QAction* LoadArea1() const { return LoadArea1_; }
    QAction* LoadIcon() const { return LoadIcon_; }
    QAction* SaveArray1() const { return SaveArray1_; }
    QAction* Exit1() const { return Exit1_; }
    QMenu* Convert1() const { return Convert1_; }
    QAction* normal1() const { return normal1_; }
    QAction* packed1() const { return packed1_; }
    QAction* Invert1() const { return Invert1_; }
    QMenu* Compiler1() const { return Compiler1_; }
    QAction* CmikroPascal() const { return CmikroPascal_; }
    QAction* CmikroBasic() const { return CmikroBasic_; }
    QAction* CmikroC() const { return CmikroC_; }
    TPanel* Panel2() const { return Panel2_; }
    TImage* Image() const { return Image_; }
    TPanel* Panel1() const { return Panel1_; }
    QLabel* Label1() const { return Label1_; }
    QLabel* Label2() const { return Label2_; }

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
    LoadKind ImageKind_ = LoadKind::Screen;

    QString CurrentFile_;
    OneBitPicture MBitMap_;
    QImage EmptyBM_;
    BMarray BMarray_{};
    std::unique_ptr<TFilesF> FilesF_;
    bool shown_ = false;
    bool destroyed_ = false;

    QMenu* File1_ = nullptr;
    QAction* Loadbitmap_ = nullptr;
    QAction* LoadArea1_ = nullptr;
    QAction* LoadIcon_ = nullptr;
    QAction* SaveArray1_ = nullptr;
    QAction* Exit1_ = nullptr;
    QMenu* Convert1_ = nullptr;
    QAction* normal1_ = nullptr;
    QAction* packed1_ = nullptr;
    QAction* Invert1_ = nullptr;
    QMenu* Compiler1_ = nullptr;
    QActionGroup* compilerGroup_ = nullptr;
    QAction* CmikroPascal_ = nullptr;
    QAction* CmikroBasic_ = nullptr;
    QAction* CmikroC_ = nullptr;

    TPanel* Panel2_ = nullptr;
    TImage* Image_ = nullptr;
    TPanel* Panel1_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
};

} // namespace korvex::bitmapwindow
