#pragma once
// The font converter's one window: open a font source, see it recognised,
// set the font offset, convert it into the Korvex font table (onto the
// clipboard) and save it. The window reads its controls, calls the font core
// and shows the result; the settings file is read when the window is made and
// written when it is destroyed.

#include "common/qt/dialogs.h"
#include "fontconv/fontconversion.h"
#include "fontconv/fontrecognition.h"
#include "fontconv/fonttableinfo.h"
#include "common/linelist.h"
#include "common/settings.h"
#include "show/showdocument.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace korvex::fontwindow {

inline constexpr const char* kCaption = "Korvexfonts  v 0.02   by vestrel";

// The pane below the text that shows the converted table: its glyph sheet
// and a sample text drawn with its glyphs; the window is this much taller
// than the original's (the pane and a gap of 3 pixels above it).
inline constexpr int kTablePaneHeight = 176;
inline constexpr int kTablePaneSpace = kTablePaneHeight + 3;
// Sheets and samples are shown at twice their size.
inline constexpr int kTableZoom = 2;
inline constexpr const char* kDefaultSampleText = "Hello, World!";

// The filters of both file dialogs; the first is selected when a dialog opens.
QStringList fileDialogFilters();

class FontWindow : public QWidget {
    Q_OBJECT

public:
    // platform: where the settings file is looked for and written, and the
    // desktop the window must stay on. dialogs: the seam for the file dialogs
    // and error boxes; it must outlive the window. The settings are read here.
    FontWindow(const SettingsPlatform& platform, qtglue::Dialogs& dialogs, QWidget* parent = nullptr);
    // Writes the settings.
    ~FontWindow() override;

    // For tests: the state the window keeps.
    const LineList& document() const { return document_; }
    const FontTableInfo& fontTableInfo() const { return fontTableInfo_; }
    const SettingsValues& settings() const { return settings_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The commands, in the order in which a run meets them.
    void loadSettings();
    void openFont();
    void convert();
    void saveFont();
    void rememberPosition();
    void saveSettings();

    void buildControls();
    void buildTablePane();
    void placeControls();
    void applyMinimumOuterSize();
    void showDocument();
    // The pane: the table that the document holds after a conversion, or
    // nothing.
    void showTable();
    void clearTable();
    void drawSample();
    void setStatus(std::u16string_view text);
    // The hint label: why the source was refused, the first code that its
    // records state when the offset field holds another, and the warnings
    // about its records.
    void showHint();
    // The font offset as the window takes it: the digits in the field when
    // they form a number from 32 to 128, otherwise the value taken last.
    int fontOffset();

    SettingsPlatform platform_;
    qtglue::Dialogs& dialogs_;

    SettingsValues settings_;
    FontTableInfo fontTableInfo_;
    LineList document_; // the font source; the settings text at start and at the end
    QString lastSaveName_; // the name chosen at the previous Save of this run
    // What the hint label says about the source opened last.
    QString sourceReason_;
    QStringList sourceWarnings_;
    std::optional<int> recordsFirstCode_;

    QToolBar* toolBar_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* convertAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QLabel* fontOffsetCaption_ = nullptr;
    QSpinBox* fontOffsetBox_ = nullptr;
    QPlainTextEdit* documentView_ = nullptr;
    QLabel* statusLabel_ = nullptr; // the original's texts only
    QLabel* hintLabel_ = nullptr;

    // The table pane, with the table read back as show reads it.
    std::optional<Shown> table_;
    QWidget* tablePane_ = nullptr;
    QScrollArea* sheetView_ = nullptr;
    QLabel* sheetImage_ = nullptr;
    QLineEdit* sampleTextEdit_ = nullptr;
    QScrollArea* sampleView_ = nullptr;
    QLabel* sampleImage_ = nullptr;
    QLabel* sampleStatus_ = nullptr;
};

} // namespace korvex::fontwindow
