/*
 * Runs the converter's window: the constructor lays out a preview panel and a message panel,
 * builds the menus and makes the line-list holder. Loading reads a file into MBitMap_, shows it at
 * double size in the preview and enables Convert and Invert. A conversion writes the array text
 * into the holder's line list, puts it on the clipboard and enables Save array, which writes that
 * list to a file. All commands share settings_, MBitMap_, ImageKind_ and CurrentFile_. lines()
 * needs the holder, so it throws when FormCreate could not make it.
 */
#include "mainform.h"

#include "arraytext.h"
#include "pictureconversion.h"
#include "pictureload.h"
#include "qtglue.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>

namespace korvex::bitmapwindow {

using qtglue::toQString;
using qtglue::toU16;

namespace {

// The preview panel takes the top 260 pixels of the client area and the message panel the 60 below
// it; both label places are inside the message panel.
const QRect kPanel2Place(0, 0, kClientWidth, 260);
const QRect kPanel1Place(0, 260, kClientWidth, 60);
const QRect kLabel1Place(7, 8, 470, 20);
const QRect kLabel2Place(9, 32, 470, 20);
constexpr int kBevel = 2; // the panel's inner area begins this far from its edges

// The one text shown in Label1 when a conversion or an invert throws, whatever the cause.
const QString kApplicationError = QStringLiteral("Application error!");

// Both loading and saving build their paths here, from the toU16 form of the chosen name.
std::filesystem::path toPath(const QString& path) { return std::filesystem::path(toU16(path)); }

// With an empty hint, as for Exit, neither a status tip nor a tooltip is set.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QString& hint = {})
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    if (!hint.isEmpty()) {
        item->setStatusTip(hint);
        item->setToolTip(hint);
    }
    return item;
}

} // namespace

// The third filter takes both kinds of file at once.
QStringList loadDialogFilters()
{
    return {QStringLiteral("bitmap (*.bmp)"), QStringLiteral("PNG image (*.png)"),
            QStringLiteral("Pictures (*.bmp *.png)")};
}

QStringList saveDialogFilters() { return {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")}; }

// ---- Panels and the preview ----

TPanel::TPanel(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour)
{
    // paintEvent fills the whole widget, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, colour_);
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    // Outer bevel raised, inner bevel lowered: one pixel each.
    const auto bevel = [&painter](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    };
    bevel(r, light, shadow);
    // The inner box is one pixel in on every side, so the two bevels take two pixels, and the
    // preview is placed kBevel in to start just inside them.
    bevel(r.adjusted(1, 1, -1, -1), shadow, light);
}

TImage::TImage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TImage::setPicture(const QImage& picture)
{
    // DrawBitmap instead writes into picture() in place and calls update itself.
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Drawn unscaled at the widget's corner; the doubling is done by DrawBitmap's pixel writes.
    painter.drawImage(0, 0, picture_);
}

// ---- The window ----

TMainForm::TMainForm(const SettingsPlatform& platform, qtglue::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), platform_(platform), dialogs_(dialogs)
{
    // Controls and menus must exist first: FormCreate disables menu items and puts the white
    // picture in the preview.
    buildControls();
    buildMenus();
    FormCreate();
}

// FormDestroy's destroyed_ flag makes any later call do nothing.
TMainForm::~TMainForm() { FormDestroy(); }

void TMainForm::buildControls()
{
    setFont(qtglue::nearestFont(qtglue::kMsSansSerifLike, 11));

    auto* client = new QWidget(this);
    client->setObjectName("ClientArea");
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    // The window sizes itself to its contents and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Panel2_ = new TPanel(kMoneyGreen, client);
    Panel2_->setObjectName("Panel2");
    Panel2_->setGeometry(kPanel2Place);

    Image_ = new TImage(Panel2_);
    Image_->setObjectName("Image");
    Image_->setGeometry(kBevel, kBevel, kPreviewWidth, kPreviewHeight);

    // The message panel takes the button colour, the preview panel the fixed green.
    Panel1_ = new TPanel(palette().color(QPalette::Button), client);
    Panel1_->setObjectName("Panel1");
    Panel1_->setGeometry(kPanel1Place);

    const QFont labelFont = qtglue::nearestFont(qtglue::kMsSansSerifLike, 13);
    const auto makeLabel = [this, &labelFont](const char* name, const QRect& place) {
        auto* label = new QLabel(Panel1_);
        label->setObjectName(name);
        // Plain text, so a file name is shown as it is and never read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFont(labelFont);
        label->setGeometry(place);
        return label;
    };
    Label1_ = makeLabel("Label1", kLabel1Place);
    Label2_ = makeLabel("Label2", kLabel2Place);
}

void TMainForm::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");

    File1_ = bar->addMenu("&File");
    File1_->setObjectName("File1Menu");
    File1_->menuAction()->setObjectName("File1");
    Loadbitmap_ = addItem(File1_, "Loadbitmap", "Load &screen", "Load full screen bitmap");
    LoadArea1_ = addItem(File1_, "LoadArea1", "Load a&rea", "Load screen area bitmap");
    LoadIcon_ = addItem(File1_, "LoadIcon", "Load &icon", "Load icon bitmap");
    SaveArray1_ = addItem(File1_, "SaveArray1", "Save &array", "Save array in file");
    Exit1_ = addItem(File1_, "Exit1", "&Exit");
    // Save array stays off until a conversion has filled the line list.
    SaveArray1_->setEnabled(false);

    Convert1_ = bar->addMenu("&Convert");
    Convert1_->setObjectName("Convert1Menu");
    Convert1_->menuAction()->setObjectName("Convert1");
    Convert1_->menuAction()->setStatusTip("Convert bitmap to array");
    Convert1_->menuAction()->setToolTip("Convert bitmap to array");
    normal1_ = addItem(Convert1_, "normal1", "&Normal");
    packed1_ = addItem(Convert1_, "packed1", "&Packed");

    // A command on the bar itself.
    Invert1_ = bar->addAction("&Invert");
    Invert1_->setObjectName("Invert1");
    Invert1_->setStatusTip("Invert picture");
    Invert1_->setToolTip("Invert picture");

    Compiler1_ = bar->addMenu("C&ompiler");
    Compiler1_->setObjectName("Compiler1Menu");
    Compiler1_->menuAction()->setObjectName("Compiler1");
    Compiler1_->menuAction()->setStatusTip("Choose compiler");
    Compiler1_->menuAction()->setToolTip("Choose compiler");
    compilerGroup_ = new QActionGroup(this);
    // Checking one compiler unchecks the others, so exactly one stays checked.
    compilerGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    const auto addRadioItem = [this](const char* name, const char* caption) {
        QAction* item = addItem(Compiler1_, name, caption);
        item->setCheckable(true);
        compilerGroup_->addAction(item);
        return item;
    };
    CmikroPascal_ = addRadioItem("CmikroPascal", "mikro&Pascal");
    CmikroBasic_ = addRadioItem("CmikroBasic", "mikro&Basic");
    CmikroC_ = addRadioItem("CmikroC", "mikro&C");
    // A default until FormShow checks the compiler stored in the settings.
    CmikroPascal_->setChecked(true);

    connect(Loadbitmap_, &QAction::triggered, this, &TMainForm::LoadbitmapClick);
    connect(LoadArea1_, &QAction::triggered, this, &TMainForm::LoadAreaClick);
    connect(LoadIcon_, &QAction::triggered, this, &TMainForm::LoadIconClick);
    connect(SaveArray1_, &QAction::triggered, this, &TMainForm::SaveArray1Click);
    connect(Exit1_, &QAction::triggered, this, &TMainForm::Exit1Click);
    connect(normal1_, &QAction::triggered, this, &TMainForm::normal1Click);
    connect(packed1_, &QAction::triggered, this, &TMainForm::packed1Click);
    connect(Invert1_, &QAction::triggered, this, &TMainForm::Invert1Click);
    connect(CmikroPascal_, &QAction::triggered, this, &TMainForm::CmikroPascalClick);
    connect(CmikroBasic_, &QAction::triggered, this, &TMainForm::CmikroBasicClick);
    connect(CmikroC_, &QAction::triggered, this, &TMainForm::CmikroCClick);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Once: showing the window again after it was minimised changes nothing.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Only the position is recorded here; it reaches the settings file when FormDestroy releases
    // the holder.
    FormClose();
    event->accept();
}

// ---- Start and end ----

void TMainForm::FormCreate()
{
    setWindowTitle(kCaption);
    // Nothing made here may keep the window from opening.
    try {
        // A white picture the size of the whole preview; every load shows a copy of it.
        // Format_RGB32 lets DrawBitmap write one QRgb per pixel through scanLine.
        EmptyBM_ = QImage(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
        EmptyBM_.fill(Qt::white);
        MBitMap_ = OneBitPicture(kPreviewWidth, kPreviewHeight);
        Image_->setPicture(EmptyBM_.copy());
        // Nothing to convert or invert until a picture loads.
        Convert1_->menuAction()->setEnabled(false);
        Invert1_->setEnabled(false);
        // The position is taken from settings_ only after the holder is made from it. If anything
        // here throws, the holder may be missing: lines() then throws and arrayText() returns an
        // empty list.
        FilesF_ = std::make_unique<TFilesF>(platform_, settings_, dialogs_);
        move(settings_.mainLeft, settings_.mainTop);
    } catch (const std::exception&) {
    }
}

void TMainForm::FormShow()
{
    // A stored value other than Basic or C falls to mikroPascal.
    switch (settings_.compiler) {
    case CompilerKind::MikroBasic:
        CmikroBasicClick();
        break;
    case CompilerKind::MikroC:
        CmikroCClick();
        break;
    case CompilerKind::MikroPascal:
    default:
        CmikroPascalClick();
        break;
    }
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
    // The holder goes first: it writes the settings, the position included.
    FilesF_.reset();
    MBitMap_ = OneBitPicture();
    EmptyBM_ = QImage();
}

void TMainForm::Exit1Click() { close(); }

LineList& TMainForm::lines()
{
    // Thrown when FormCreate failed before the holder was made; every caller is inside a try that
    // reports it.
    if (!FilesF_)
        throw std::logic_error("no line list");
    return FilesF_->RichEdit();
}

const LineList& TMainForm::arrayText() const
{
    // Without the holder, readers get one empty list shared by all calls.
    static const LineList none;
    return FilesF_ ? FilesF_->RichEdit() : none;
}

// ---- Compiler ----

void TMainForm::chooseCompiler(QAction* item, CompilerKind kind)
{
    // FormShow calls these directly, not through a menu, so the check mark must be set here.
    item->setChecked(true);
    settings_.compiler = kind;
    commentPrefix_ = std::u16string(korvex::commentPrefix(kind));
    hexPrefix_ = std::u16string(korvex::hexPrefix(kind));
    // The conversion message names a compiler, so it is cleared once the choice changes.
    Label2_->clear();
}

void TMainForm::CmikroPascalClick() { chooseCompiler(CmikroPascal_, CompilerKind::MikroPascal); }
void TMainForm::CmikroBasicClick() { chooseCompiler(CmikroBasic_, CompilerKind::MikroBasic); }
void TMainForm::CmikroCClick() { chooseCompiler(CmikroC_, CompilerKind::MikroC); }

// ---- Loading, preview, invert ----

void TMainForm::LoadbitmapClick() { load(LoadKind::Screen); }
void TMainForm::LoadAreaClick() { load(LoadKind::Area); }
void TMainForm::LoadIconClick() { load(LoadKind::Icon); }

void TMainForm::load(LoadKind kind)
{
    qtglue::FileDialogRequest request;
    request.kind = qtglue::FileDialogRequest::Open;
    request.folder = toQString(settings_.dataDir); // empty: where the platform puts it
    request.filters = loadDialogFilters();
    const QString chosen = dialogs_.openFile(this, request);
    if (chosen.isEmpty())
        return; // cancelled: nothing changes

    try {
        // The window is reset to "no picture" before reading, so a rejected or failing load leaves
        // convert, invert and save off and the preview white.
        Label1_->clear();
        Label2_->clear();
        CurrentFile_ = chosen;
        // The folder is remembered even when the load then fails, so the next dialog opens there.
        settings_.dataDir = folderOf(toU16(chosen));
        Convert1_->menuAction()->setEnabled(false);
        Invert1_->setEnabled(false);
        Image_->setPicture(EmptyBM_.copy()); // white in its current place and size
        SaveArray1_->setEnabled(false);

        LoadResult result = loadPictureFile(toPath(chosen), kind);
        // Taken even when the load is rejected; with the commands off it is neither shown nor
        // converted.
        MBitMap_ = std::move(result.picture);
        if (!result.accepted()) {
            Label1_->setText(QString::fromUtf8(result.message()));
            return;
        }

        // Only an accepted file becomes lastFile, whose name labels the array and the messages.
        settings_.lastFile = toU16(CurrentFile_);
        PrepareBitmap();
        DrawBitmap();
        Label1_->setText(toQString(loadLine(fileNameOf(settings_.lastFile), MBitMap_.width(), MBitMap_.height())));
        Convert1_->menuAction()->setEnabled(true);
        Invert1_->setEnabled(true);
        // Icons have no packed form; packed1Click checks the kind as well.
        packed1_->setEnabled(kind != LoadKind::Icon);
        ImageKind_ = kind;
    } catch (const std::exception&) {
        // Any exception in this block, wherever it came from, is reported as a read error.
        Label1_->setText(QString::fromUtf8(loadMessage(LoadOutcome::ReadError)));
    }
}

void TMainForm::PrepareBitmap()
{
    // The picture is already one bit per pixel; here the preview is sized and
    // centred in the panel's inner area.
    const int w = 2 * MBitMap_.width();
    const int h = 2 * MBitMap_.height();
    Image_->setGeometry((kPreviewWidth - w) / 2 + kBevel, (kPreviewHeight - h) / 2 + kBevel, w, h);
}

void TMainForm::DrawBitmap()
{
    QImage& preview = Image_->picture();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    // Only as many pixels as fit into half the preview's size are drawn, so every write stays
    // within its scan lines.
    const int width = std::min(MBitMap_.width(), preview.width() / 2);
    const int height = std::min(MBitMap_.height(), preview.height() / 2);
    for (int y = 0; y < height; ++y) {
        auto* upper = reinterpret_cast<QRgb*>(preview.scanLine(2 * y));
        auto* lower = reinterpret_cast<QRgb*>(preview.scanLine(2 * y + 1));
        for (int x = 0; x < width; ++x) {
            const QRgb colour = MBitMap_.isInk(x, y) ? black : white;
            upper[2 * x] = upper[2 * x + 1] = colour;
            lower[2 * x] = lower[2 * x + 1] = colour;
        }
    }
    // The pixels were changed in place, so a repaint must be asked for.
    Image_->update();
}

void TMainForm::Invert1Click()
{
    try {
        MBitMap_.invert();
        DrawBitmap();
        // The conversion message described the picture before it was inverted.
        Label2_->clear();
    } catch (const std::exception&) {
        Label1_->setText(kApplicationError);
    }
}

// ---- Conversions ----

void TMainForm::normal1Click()
{
    // Screen and area share Convert; an icon has its own layout and no packed form.
    switch (ImageKind_) {
    case LoadKind::Screen:
    case LoadKind::Area:
        Convert(false);
        break;
    case LoadKind::Icon:
        ConvertIcon();
        break;
    }
}

void TMainForm::packed1Click()
{
    // An icon is never packed: nothing at all happens.
    if (ImageKind_ == LoadKind::Screen || ImageKind_ == LoadKind::Area)
        Convert(true);
}

void TMainForm::Convert(bool pack)
{
    try {
        // The array text replaces the holder's lines; an empty result is turned into an exception
        // so that it ends in the same message as any other failure.
        const auto size = convertPicture(MBitMap_, ImageKind_, fileNameOf(settings_.lastFile), settings_.compiler,
                                         pack ? ArrayForm::Packed : ArrayForm::Normal, BMarray_, lines());
        if (!size)
            throw std::logic_error("nothing converted");
        finishConversion(*size);
    } catch (const std::exception&) {
        Label1_->setText(kApplicationError);
    }
}

void TMainForm::ConvertIcon()
{
    try {
        // An icon is always converted in the normal form.
        const auto size = convertPicture(MBitMap_, LoadKind::Icon, fileNameOf(settings_.lastFile), settings_.compiler,
                                         ArrayForm::Normal, BMarray_, lines());
        if (!size)
            throw std::logic_error("nothing converted");
        finishConversion(*size);
    } catch (const std::exception&) {
        Label1_->setText(kApplicationError);
    }
}

void TMainForm::finishConversion(std::size_t size)
{
    // The message is built from the compiler and the size that convertPicture returned.
    Label2_->setText(QString::fromStdString(ConvMes(settings_.compiler, size)));
    // The whole array text goes on the clipboard as soon as it is made, before any saving.
    qtglue::putOnClipboard(qtglue::plainText(lines()));
    SaveArray1_->setEnabled(true);
}

// ---- Save ----

void TMainForm::SaveArray1Click()
{
    qtglue::FileDialogRequest request;
    request.kind = qtglue::FileDialogRequest::Save;
    request.filters = saveDialogFilters();
    // The suggested name comes from the loaded file's name through textFileName.
    request.fileName = toQString(textFileName(fileNameOf(toU16(CurrentFile_))));
    request.folder = toQString(settings_.dataDir);
    const QString chosen = dialogs_.saveFile(this, request);
    if (chosen.isEmpty())
        return;

    // CR LF after every line, the last one too; the encoding is the one the
    // settings file was read with (8-bit without a mark when there was none).
    IoResult written;
    try {
        // An exception while writing becomes a failed result, so every failure reaches the same
        // error box.
        written = lines().write(toPath(chosen), FinalBreak::Always);
    } catch (const std::exception& e) {
        written = IoResult::failure(e.what());
    }
    if (!written)
        dialogs_.errorBox(this, QString("Cannot save \"%1\".\n\n%2").arg(chosen, QString::fromStdString(written.reason)));
}

} // namespace korvex::bitmapwindow
