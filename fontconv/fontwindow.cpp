#include "fontconv/fontwindow.h"

#include "common/dialect.h"
#include "common/qt/qtglue.h"
#include "fontconv/fontoffset.h"
#include "fontconv/toolbaricons.h"
#include "show/pictureoutput.h"
#include "show/sampletext.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QTextCursor>
#include <QToolBar>

#include <algorithm>
#include <exception>

namespace korvex::fontwindow {

using qtglue::toPath;
using qtglue::toQString;
using qtglue::toU16;

namespace {

// The hint label below the status label: why a source is refused, and the
// first code that a source's records state. The window is taller by it; the
// other controls keep their places.
constexpr int kHintHeight = 41;
constexpr int kHintSpace = kHintHeight + 3;

// Client area at start, and the smallest outer size of the window.
constexpr int kStartWidth = 535;
constexpr int kStartHeight = 361 + kHintSpace + kTablePaneSpace;
constexpr int kMinOuterWidth = 260;
constexpr int kMinOuterHeight = 200;

// Places that do not follow the window's size (left, top, width, height).
constexpr int kToolBarHeight = 42;
const QRect kOffsetCaptionPlace(264, 14, 70, 20);
const QRect kOffsetFieldPlace(340, 8, 75, 27); // the field and its arrows
constexpr int kViewTop = 48;
constexpr int kViewBottomMargin = 55 + kHintSpace;   // the view and the pane grow with the window
constexpr int kStatusLeft = 8;
constexpr int kStatusBottomMargin = 49 + kHintSpace; // the labels follow the bottom edge
constexpr int kStatusWidth = 519;                    // and keep their width
constexpr int kStatusHeight = 41;
constexpr int kHintBottomMargin = 49;

} // namespace

QStringList fileDialogFilters()
{
    // "Compiler files (mP, mB, mC) (*.mpas *.mbas *.c *.h)": every dialect's tag and file patterns.
    QStringList tags;
    QStringList patterns;
    for (const DialectTraits& dialect : kDialects) {
        tags.append(toQString(dialect.tag));
        patterns.append(toQString(dialect.filePatterns));
    }
    return {"Compiler files (" + tags.join(", ") + ") (" + patterns.join(' ') + ")", QStringLiteral("All files (*)")};
}

FontWindow::FontWindow(const SettingsPlatform& platform, qtglue::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), platform_(platform), dialogs_(dialogs)
{
    buildControls();
    resize(kStartWidth, kStartHeight);
    loadSettings();
}

FontWindow::~FontWindow() { saveSettings(); }

void FontWindow::buildControls()
{
    setFont(qtglue::nearestFont(qtglue::kTahomaLike, 11));

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName("toolBar");
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(32, 32));
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // The icon text keeps the "&": the button shows the access key and
    // answers Alt and the letter.
    auto makeAction = [this](const char* name, ToolPicture picture, const QString& caption, const QString& hint) {
        auto* action = new QAction(toolIcon(picture), caption, this);
        action->setObjectName(name);
        action->setIconText(caption);
        action->setToolTip(hint);
        action->setStatusTip(hint);
        toolBar_->addAction(action);
        return action;
    };
    openAction_ = makeAction("openAction", ToolPicture::Open, "&Open", "Open font file");
    convertAction_ = makeAction("convertAction", ToolPicture::Convert, "&Convert", "Convert for Korvex and place in Clipboard");
    saveAction_ = makeAction("saveAction", ToolPicture::Save, "&Save", "Save in a file");
    convertAction_->setEnabled(false);
    saveAction_->setEnabled(false);
    connect(openAction_, &QAction::triggered, this, &FontWindow::openFont);
    connect(convertAction_, &QAction::triggered, this, &FontWindow::convert);
    connect(saveAction_, &QAction::triggered, this, &FontWindow::saveFont);

    fontOffsetCaption_ = new QLabel("Font offset:", this);
    fontOffsetCaption_->setObjectName("fontOffsetCaption");
    fontOffsetCaption_->setFont(qtglue::nearestFont(qtglue::kTahomaLike, 13));

    fontOffsetBox_ = new QSpinBox(this);
    fontOffsetBox_->setObjectName("fontOffsetBox");
    fontOffsetBox_->setRange(kMinFontOffset, kMaxFontOffset);
    fontOffsetBox_->setSingleStep(1);
    fontOffsetBox_->setWrapping(false);
    fontOffsetBox_->setValue(kDefaultFontOffset);
    fontOffsetBox_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fontOffsetBox_->setFont(qtglue::nearestFont(qtglue::kArialLike, 19, true));
    fontOffsetBox_->setToolTip("Code of the first character of the font table (32 to 128)");
    fontOffsetBox_->setEnabled(false);

    documentView_ = new QPlainTextEdit(this);
    documentView_->setObjectName("documentView");
    documentView_->setReadOnly(true);
    documentView_->setUndoRedoEnabled(false);
    documentView_->setLineWrapMode(QPlainTextEdit::NoWrap);
    documentView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    documentView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    documentView_->setFont(qtglue::nearestFont(qtglue::kCourierNewLike, 11));
    documentView_->hide(); // shown when the window has been created

    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName("statusLabel");
    statusLabel_->setTextFormat(Qt::PlainText);
    statusLabel_->setWordWrap(true);
    statusLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusLabel_->setFont(qtglue::nearestFont(qtglue::kTahomaLike, 13));

    hintLabel_ = new QLabel(this);
    hintLabel_->setObjectName("hintLabel");
    hintLabel_->setTextFormat(Qt::PlainText);
    hintLabel_->setWordWrap(true);
    hintLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hintLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(fontOffsetBox_, &QSpinBox::valueChanged, this, &FontWindow::showHint);

    buildTablePane();

    // The offset controls stand on the tool bar's strip, right of its buttons.
    fontOffsetCaption_->raise();
    fontOffsetBox_->raise();
    setTabOrder(fontOffsetBox_, documentView_);
    setTabOrder(documentView_, sheetView_);
    setTabOrder(sheetView_, sampleTextEdit_);
    setTabOrder(sampleTextEdit_, sampleView_);
}

void FontWindow::buildTablePane()
{
    tablePane_ = new QWidget(this);
    tablePane_->setObjectName("tablePane");
    auto* grid = new QGridLayout(tablePane_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);

    const auto pictureView = [this](const char* viewName, const char* imageName, const QString& accessibleName,
                                    QLabel*& image) {
        auto* view = new QScrollArea(tablePane_);
        view->setObjectName(viewName);
        view->setAccessibleName(accessibleName);
        view->setFocusPolicy(Qt::StrongFocus); // scrolled by the arrow keys
        view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view->setBackgroundRole(QPalette::Base);
        image = new QLabel(view);
        image->setObjectName(imageName);
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view->setWidget(image);
        view->setWidgetResizable(false);
        return view;
    };
    const auto caption = [this](const char* name, const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, tablePane_);
        label->setObjectName(name);
        label->setBuddy(buddy);
        return label;
    };

    sheetView_ = pictureView("sheetView", "sheetImage", "The table's characters", sheetImage_);
    sampleView_ = pictureView("sampleView", "sampleImage", "The sample text on the screen", sampleImage_);
    const int screenSide = 2 * sampleView_->frameWidth();
    sampleView_->setFixedWidth(kTableZoom * kSampleScreenWidth + screenSide);
    sampleView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sampleView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    sampleTextEdit_ = new QLineEdit(QString::fromLatin1(kDefaultSampleText), tablePane_);
    sampleTextEdit_->setObjectName("sampleTextEdit");
    connect(sampleTextEdit_, &QLineEdit::textChanged, this, &FontWindow::drawSample);

    sampleStatus_ = new QLabel(tablePane_);
    sampleStatus_->setObjectName("sampleStatus");
    sampleStatus_->setTextFormat(Qt::PlainText);
    sampleStatus_->setWordWrap(true);
    sampleStatus_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* sampleRow = new QHBoxLayout;
    sampleRow->setSpacing(6);
    sampleRow->addWidget(caption("sampleCaption", "Sample te&xt:", sampleTextEdit_));
    sampleRow->addWidget(sampleTextEdit_, 1);
    grid->addWidget(caption("sheetCaption", "Characters of the converted table:", sheetView_), 0, 0);
    grid->addLayout(sampleRow, 0, 1);
    grid->addWidget(sheetView_, 1, 0, 2, 1);
    grid->addWidget(sampleView_, 1, 1);
    grid->addWidget(sampleStatus_, 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 1);
    clearTable();
}

void FontWindow::placeControls()
{
    const int w = width();
    const int h = height();
    toolBar_->setGeometry(0, 0, w, kToolBarHeight);
    fontOffsetCaption_->setGeometry(kOffsetCaptionPlace);
    fontOffsetBox_->setGeometry(kOffsetFieldPlace);
    // The pane takes up to its height below the view, never more than half
    // of their room, so that a short window still shows both.
    const int room = std::max(0, h - kViewTop - kViewBottomMargin);
    const int pane = std::min(kTablePaneHeight, std::max(0, room - 3) / 2);
    const int view = room - pane - (pane > 0 ? 3 : 0);
    documentView_->setGeometry(0, kViewTop, w, view);
    tablePane_->setGeometry(0, kViewTop + view + 3, w, pane);
    tablePane_->setVisible(pane > 0);
    statusLabel_->setGeometry(kStatusLeft, h - kStatusBottomMargin, kStatusWidth, kStatusHeight);
    hintLabel_->setGeometry(kStatusLeft, h - kHintBottomMargin, kStatusWidth, kHintHeight);
}

void FontWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
    applyMinimumOuterSize();
}

void FontWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyMinimumOuterSize();
}

void FontWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    applyMinimumOuterSize();
}

void FontWindow::applyMinimumOuterSize()
{
    // The smallest size is an outer size. The frame is known only once the
    // window manager has framed the window, which may be after it is shown;
    // Qt learns it with the move that framing brings.
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize(std::max(0, kMinOuterWidth - frame.width()), std::max(0, kMinOuterHeight - frame.height()));
}

void FontWindow::closeEvent(QCloseEvent* event)
{
    rememberPosition();
    event->accept();
}

void FontWindow::showDocument()
{
    // One block of the view for each line; the last line's break is not shown
    // as a further empty line.
    QString text = qtglue::plainText(document_);
    text.chop(1);
    documentView_->setPlainText(text);
    // The cursor at the start, the view scrolled there.
    QTextCursor cursor = documentView_->textCursor();
    cursor.movePosition(QTextCursor::Start);
    documentView_->setTextCursor(cursor);
    documentView_->horizontalScrollBar()->setValue(0);
    documentView_->verticalScrollBar()->setValue(0);
}

void FontWindow::clearTable()
{
    table_.reset();
    sheetImage_->clear();
    sheetImage_->resize(0, 0);
    sampleImage_->clear();
    sampleImage_->resize(0, 0);
    sampleStatus_->clear();
}

namespace {

// A one-bit picture enlarged for the pane, ink black on white.
QPixmap paneImage(const OneBitPicture& picture)
{
    const OneBitPicture big = scaled(picture, kTableZoom);
    QImage image(big.width(), big.height(), QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            image.setPixel(x, y, big.isInk(x, y) ? 1 : 0);
    return QPixmap::fromImage(image);
}

} // namespace

void FontWindow::showTable()
{
    clearTable();
    // The table as it would be saved, read back as korvex-convert show reads
    // a file.
    ShowReading reading = readShowable(document_.toBytes(FinalBreak::AsRead));
    if (!reading.shown || !reading.shown->font) {
        sampleStatus_->setText(QString::fromStdString(reading.message));
        return;
    }
    table_ = std::move(reading.shown);
    sheetImage_->setPixmap(paneImage(table_->picture));
    sheetImage_->adjustSize();
    drawSample();
}

void FontWindow::drawSample()
{
    if (!table_)
        return;
    Shown sample = *table_;
    std::vector<std::string> warnings;
    const std::string refused = showSampleText(sample, sampleTextEdit_->text().toStdString(), kSampleScreenWidth,
                                               kSampleScreenHeight, warnings);
    if (!refused.empty()) {
        sampleImage_->clear();
        sampleStatus_->setText(QString::fromStdString(refused));
        return;
    }
    sampleImage_->setPixmap(paneImage(sample.picture));
    sampleImage_->adjustSize();
    QStringList lines;
    for (const std::string& warning : warnings)
        lines << QString::fromStdString(warning);
    sampleStatus_->setText(lines.join('\n'));
}

void FontWindow::setStatus(std::u16string_view text) { statusLabel_->setText(qtglue::labelText(text)); }

void FontWindow::showHint()
{
    QStringList lines;
    if (!sourceReason_.isEmpty())
        lines << sourceReason_;
    if (recordsFirstCode_ && *recordsFirstCode_ != fontOffsetBox_->value()) {
        const int code = *recordsFirstCode_;
        const QString named = code > 32 && code < 127 ? QString("'%1' (%2)").arg(QChar(code)).arg(code)
                                                      : code == 32 ? QString("the space (32)") : QString::number(code);
        if (code >= kMinFontOffset && code <= kMaxFontOffset)
            lines << QString("The first record's comment names %1: set the font offset to %2.").arg(named).arg(code);
        else
            lines << QString("The first record's comment names %1, which no font offset can be.").arg(named);
    }
    lines << sourceWarnings_;
    hintLabel_->setText(lines.join('\n'));
}

int FontWindow::fontOffset()
{
    bool isNumber = false;
    const int typed = fontOffsetBox_->text().trimmed().toInt(&isNumber);
    if (isNumber && typed >= kMinFontOffset && typed <= kMaxFontOffset)
        fontOffsetBox_->setValue(typed);
    return fontOffsetBox_->value();
}

void FontWindow::loadSettings()
{
    setWindowTitle(kCaption);
    // The document view is still hidden; the settings text passes through the
    // document's line list.
    settings_ = korvex::loadSettings(document_, kFontConverterSettings, platform_);
    fontTableInfo_.dialect = settings_.dialect;
    qtglue::placeWindowFrame(*this, settings_.mainLeft, settings_.mainTop);
    document_.clear();
    showDocument();
    documentView_->show();
}

void FontWindow::rememberPosition()
{
    settings_.mainLeft = x();
    settings_.mainTop = y();
}

void FontWindow::saveSettings()
{
    documentView_->hide();
    settings_.dialect = fontTableInfo_.dialect;
    qtglue::saveSettingsOrReport(dialogs_, document_, kFontConverterSettings, platform_, settings_);
}

void FontWindow::openFont()
{
    qtglue::FileDialogRequest request;
    request.kind = qtglue::FileDialogRequest::Open;
    request.folder = toQString(settings_.dataDir);
    request.filters = fileDialogFilters();
    const QString chosen = dialogs_.openFile(this, request);
    if (chosen.isEmpty())
        return; // cancelled: nothing changes

    try {
        // The folder moves before the file is read, so a failed Open moves it too.
        settings_.dataDir = folderOf(toU16(chosen));
        convertAction_->setEnabled(false);
        saveAction_->setEnabled(false);
        fontOffsetBox_->setEnabled(false);

        clearTable();
        sourceReason_.clear();
        sourceWarnings_.clear();
        recordsFirstCode_.reset();
        showHint();
        if (!document_.readFile(toPath(chosen))) {
            setStatus(kApplicationErrorText);
            return;
        }
        showDocument();

        const RecognitionResult recognition = recognizeFont(document_, fontTableInfo_);
        settings_.dialect = fontTableInfo_.dialect;
        setStatus(recognition.status);
        sourceReason_ = QString::fromStdString(recognition.reason);
        if (recognition.outcome == RecognitionOutcome::Recognised) {
            recordsFirstCode_ = recordsFirstCode(document_, fontTableInfo_);
            for (const std::string& warning : recordWarnings(document_, fontTableInfo_))
                sourceWarnings_ << QString::fromStdString(warning);
        }
        showHint();
        if (recognition.outcome == RecognitionOutcome::Recognised) {
            settings_.lastFile = fileNameOf(toU16(chosen));
            convertAction_->setEnabled(true);
            fontOffsetBox_->setEnabled(true);
            fontOffsetBox_->setValue(fontOffsetBox_->value()); // the field shows the value, not what was typed
            fontOffsetBox_->setFocus();
            fontOffsetBox_->selectAll();
        }
    } catch (const std::exception&) {
        setStatus(kApplicationErrorText);
    }
}

void FontWindow::convert()
{
    const int value = fontOffset();
    const ConversionResult result = korvex::convertFont(document_, fontTableInfo_, value);
    setStatus(result.statusText(StatusAudience::Window));

    switch (result.outcome) {
    case ConversionOutcome::NotEnoughLines:
        // nothing changed, the field keeps what it showed
        documentView_->setFocus();
        return;
    case ConversionOutcome::ErrorInTable:
        // the rows already cut stay cut; the focus stays where it was
        fontOffsetBox_->setValue(value);
        showDocument();
        return;
    case ConversionOutcome::ApplicationError:
        fontOffsetBox_->setValue(value);
        showDocument();
        documentView_->setFocus();
        return;
    case ConversionOutcome::Converted:
        break;
    }
    fontOffsetBox_->setValue(value);
    showDocument(); // selection collapsed to the start, scrolled there
    showTable();
    qtglue::putOnClipboard(qtglue::plainText(document_));
    convertAction_->setEnabled(false);
    saveAction_->setEnabled(true);
    documentView_->setFocus();
}

void FontWindow::saveFont()
{
    qtglue::FileDialogRequest request;
    request.kind = qtglue::FileDialogRequest::Save;
    request.folder = toQString(settings_.dataDir);
    request.fileName = lastSaveName_;
    request.filters = fileDialogFilters();
    const QString chosen = dialogs_.saveFile(this, request);
    if (chosen.isEmpty())
        return;
    lastSaveName_ = QFileInfo(chosen).fileName();

    // CR LF after each line; after the last one only when the opened source
    // had one there. The encoding is the one the source was read with.
    qtglue::saveOrReport(dialogs_, this, document_, chosen, FinalBreak::AsRead);
}

} // namespace korvex::fontwindow
