#include "mainform.h"

#include "qtglue.h"
#include "toolbaricons.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QTextCursor>
#include <QToolBar>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>

namespace korvex::fontwindow {

using qtglue::toQString;
using qtglue::toU16;

namespace {

// Client area at start, and the smallest outer size of the window.
constexpr int kStartWidth = 535;
constexpr int kStartHeight = 361;
constexpr int kMinOuterWidth = 260;
constexpr int kMinOuterHeight = 200;

// Places that do not follow the window's size (left, top, width, height).
constexpr int kToolBarHeight = 42;
const QRect kOffsetCaptionPlace(264, 14, 70, 20);
const QRect kOffsetFieldPlace(340, 8, 75, 27); // the field and its arrows
constexpr int kViewTop = 48;
constexpr int kViewBottomMargin = 55;         // the view grows with the window
constexpr int kStatusLeft = 8;
constexpr int kStatusBottomMargin = 49;       // the label follows the bottom edge
constexpr int kStatusWidth = 519;             // and keeps its width
constexpr int kStatusHeight = 41;

std::filesystem::path toPath(const QString& path) { return std::filesystem::path(toU16(path)); }

} // namespace

QStringList fileDialogFilters()
{
    return {QStringLiteral("Compiler files (mP, mB, mC) (*.mpas *.mbas *.c *.h)"), QStringLiteral("All files (*)")};
}

TMainForm::TMainForm(const SettingsPlatform& platform, qtglue::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), platform_(platform), dialogs_(dialogs)
{
    buildControls();
    resize(kStartWidth, kStartHeight);
    FormCreate();
}

TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::buildControls()
{
    setFont(qtglue::nearestFont(qtglue::kTahomaLike, 11));

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName("ActionToolBar");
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
    open_ = makeAction("Open", ToolPicture::Open, "&Open", "Open font file");
    convert_ = makeAction("Convert", ToolPicture::Convert, "&Convert", "Convert for Korvex and place in Clipboard");
    save_ = makeAction("Save", ToolPicture::Save, "&Save", "Save in a file");
    convert_->setEnabled(false);
    save_->setEnabled(false);
    connect(open_, &QAction::triggered, this, &TMainForm::OpenExecute);
    connect(convert_, &QAction::triggered, this, &TMainForm::ConvertExecute);
    connect(save_, &QAction::triggered, this, &TMainForm::SaveExecute);

    offsetCaption_ = new QLabel("Font offset:", this);
    offsetCaption_->setObjectName("StaticText1");
    offsetCaption_->setFont(qtglue::nearestFont(qtglue::kTahomaLike, 13));

    offset_ = new QSpinBox(this);
    offset_->setObjectName("MaskEdit1");
    offset_->setRange(kMinFontOffset, kMaxFontOffset);
    offset_->setSingleStep(1);
    offset_->setWrapping(false);
    offset_->setValue(kDefaultFontOffset);
    offset_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    offset_->setFont(qtglue::nearestFont(qtglue::kArialLike, 19, true));
    offset_->setToolTip("Code of the first character of the font table (32 to 128)");
    offset_->setEnabled(false);

    view_ = new QPlainTextEdit(this);
    view_->setObjectName("RichEdit");
    view_->setReadOnly(true);
    view_->setUndoRedoEnabled(false);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view_->setFont(qtglue::nearestFont(qtglue::kCourierNewLike, 11));
    view_->hide(); // shown when the window has been created

    status_ = new QLabel(this);
    status_->setObjectName("Label1");
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setFont(qtglue::nearestFont(qtglue::kTahomaLike, 13));

    // The offset controls stand on the tool bar's strip, right of its buttons.
    offsetCaption_->raise();
    offset_->raise();
    setTabOrder(offset_, view_);
}

void TMainForm::placeControls()
{
    const int w = width();
    const int h = height();
    toolBar_->setGeometry(0, 0, w, kToolBarHeight);
    offsetCaption_->setGeometry(kOffsetCaptionPlace);
    offset_->setGeometry(kOffsetFieldPlace);
    view_->setGeometry(0, kViewTop, w, std::max(0, h - kViewTop - kViewBottomMargin));
    status_->setGeometry(kStatusLeft, h - kStatusBottomMargin, kStatusWidth, kStatusHeight);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The smallest size is an outer size; the frame is known once shown.
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize(std::max(0, kMinOuterWidth - frame.width()), std::max(0, kMinOuterHeight - frame.height()));
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TMainForm::showDocument()
{
    // One block of the view for each line; the last line's break is not shown
    // as a further empty line.
    QString text = qtglue::plainText(document_);
    text.chop(1);
    view_->setPlainText(text);
    // The cursor at the start, the view scrolled there.
    QTextCursor cursor = view_->textCursor();
    cursor.movePosition(QTextCursor::Start);
    view_->setTextCursor(cursor);
    view_->horizontalScrollBar()->setValue(0);
    view_->verticalScrollBar()->setValue(0);
}

void TMainForm::setStatus(std::u16string_view text) { status_->setText(qtglue::labelText(text)); }

void TMainForm::setOffsetControlsEnabled(bool enabled) { offset_->setEnabled(enabled); }

int TMainForm::fontOffset()
{
    bool isNumber = false;
    const int typed = offset_->text().trimmed().toInt(&isNumber);
    if (isNumber && typed >= kMinFontOffset && typed <= kMaxFontOffset)
        offset_->setValue(typed);
    return offset_->value();
}

void TMainForm::FormCreate()
{
    setWindowTitle(kCaption);
    // The document view is still hidden; the settings text passes through the
    // document's line list.
    const bool ok = readIni(document_, kFontConverterSettings, platform_, settings_);
    if (!ok) {
        settings_.lastFile.clear();
        settings_.compiler = CompilerKind::MikroPascal;
    }
    fontTableInfo_.dialect = settings_.compiler;
    move(settings_.mainLeft, settings_.mainTop);
    document_.clear();
    showDocument();
    view_->show();
}

void TMainForm::FormClose()
{
    settings_.mainLeft = x();
    settings_.mainTop = y();
}

void TMainForm::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    view_->hide();
    settings_.compiler = fontTableInfo_.dialect;
    const IoResult written = saveIni(document_, kFontConverterSettings, platform_, settings_);
    if (!written)
        dialogs_.errorBox(nullptr, "The settings could not be saved.\n\n" + QString::fromStdString(written.reason));
}

void TMainForm::OpenExecute()
{
    qtglue::FileDialogRequest request;
    request.kind = qtglue::FileDialogRequest::Open;
    request.folder = toQString(settings_.dataDir);
    request.filters = fileDialogFilters();
    const QString chosen = dialogs_.openFile(this, request);
    if (chosen.isEmpty())
        return; // cancelled: nothing changes

    try {
        openedFileName_ = chosen;
        // The folder moves before the file is read, so a failed Open moves it too.
        settings_.dataDir = folderOf(toU16(chosen));
        convert_->setEnabled(false);
        save_->setEnabled(false);
        setOffsetControlsEnabled(false);

        const IoResult read = document_.readFile(toPath(chosen));
        if (!read)
            throw std::runtime_error(read.reason);
        showDocument();

        const RecognitionResult recognition = recognizeFont(document_, fontTableInfo_);
        settings_.compiler = fontTableInfo_.dialect;
        setStatus(recognition.status);
        if (recognition.outcome == RecognitionOutcome::Recognised) {
            settings_.lastFile = fileNameOf(toU16(chosen));
            convert_->setEnabled(true);
            setOffsetControlsEnabled(true);
            offset_->setValue(offset_->value()); // the field shows the value, not what was typed
            offset_->setFocus();
            offset_->selectAll();
        }
    } catch (const std::exception&) {
        setStatus(kApplicationErrorText);
    }
}

void TMainForm::ConvertExecute()
{
    const int value = fontOffset();
    const ConversionResult result = convertFont(document_, fontTableInfo_, value);
    setStatus(result.statusText(StatusAudience::Window));

    switch (result.outcome) {
    case ConversionOutcome::NotEnoughLines:
        // nothing changed, the field keeps what it showed
        view_->setFocus();
        return;
    case ConversionOutcome::ErrorInTable:
        // the rows already cut stay cut; the focus stays where it was
        offset_->setValue(value);
        showDocument();
        return;
    case ConversionOutcome::ApplicationError:
        offset_->setValue(value);
        showDocument();
        view_->setFocus();
        return;
    case ConversionOutcome::Converted:
        break;
    }
    offset_->setValue(value);
    showDocument(); // selection collapsed to the start, scrolled there
    qtglue::putOnClipboard(qtglue::plainText(document_));
    convert_->setEnabled(false);
    save_->setEnabled(true);
    view_->setFocus();
}

void TMainForm::SaveExecute()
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
    IoResult written;
    try {
        written = document_.write(toPath(chosen), FinalBreak::AsRead);
    } catch (const std::exception& e) {
        written = IoResult::failure(e.what());
    }
    if (!written)
        dialogs_.errorBox(this, QString("Cannot save \"%1\".\n\n%2").arg(chosen, QString::fromStdString(written.reason)));
}

} // namespace korvex::fontwindow
