#include "bitmapwindow.h"

#include "arraytext.h"
#include "messages.h"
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

const QRect kPreviewPanelPlace(0, 0, kClientWidth, 260);
const QRect kStatusPanelPlace(0, 260, kClientWidth, 60);
const QRect kStatusLabelPlace(7, 8, 470, 20);
const QRect kConversionLabelPlace(9, 32, 470, 20);
constexpr int kBevel = 2; // the panel's inner area begins this far from its edges

std::filesystem::path toPath(const QString& path) { return std::filesystem::path(toU16(path)); }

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

QStringList loadDialogFilters() { return {QStringLiteral("bitmap (*.bmp)")}; }

QStringList saveDialogFilters() { return {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")}; }

// ---- Panels and the preview ----

BevelPanel::BevelPanel(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BevelPanel::paintEvent(QPaintEvent*)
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
    bevel(r.adjusted(1, 1, -1, -1), shadow, light);
}

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PreviewImage::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void PreviewImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

// ---- The window ----

BitmapWindow::BitmapWindow(const SettingsPlatform& platform, qtglue::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), platform_(platform), dialogs_(dialogs)
{
    buildControls();
    buildMenus();
    setUp();
}

BitmapWindow::~BitmapWindow() { saveSettings(); }

void BitmapWindow::buildControls()
{
    setFont(qtglue::nearestFont(qtglue::kMsSansSerifLike, 11));

    auto* client = new QWidget(this);
    client->setObjectName("clientArea");
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    // The window sizes itself to its contents and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    previewPanel_ = new BevelPanel(kMoneyGreen, client);
    previewPanel_->setObjectName("previewPanel");
    previewPanel_->setGeometry(kPreviewPanelPlace);

    previewImage_ = new PreviewImage(previewPanel_);
    previewImage_->setObjectName("previewImage");
    previewImage_->setGeometry(kBevel, kBevel, kPreviewWidth, kPreviewHeight);

    statusPanel_ = new BevelPanel(palette().color(QPalette::Button), client);
    statusPanel_->setObjectName("statusPanel");
    statusPanel_->setGeometry(kStatusPanelPlace);

    const QFont labelFont = qtglue::nearestFont(qtglue::kMsSansSerifLike, 13);
    const auto makeLabel = [this, &labelFont](const char* name, const QRect& place) {
        auto* label = new QLabel(statusPanel_);
        label->setObjectName(name);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFont(labelFont);
        label->setGeometry(place);
        return label;
    };
    statusLabel_ = makeLabel("statusLabel", kStatusLabelPlace);
    conversionLabel_ = makeLabel("conversionLabel", kConversionLabelPlace);
}

void BitmapWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName("menuBar");

    fileMenu_ = bar->addMenu("&File");
    fileMenu_->setObjectName("fileMenu");
    fileMenu_->menuAction()->setObjectName("fileMenuAction");
    loadScreenAction_ = addItem(fileMenu_, "loadScreenAction", "Load &screen", "Load full screen bitmap");
    loadAreaAction_ = addItem(fileMenu_, "loadAreaAction", "Load a&rea", "Load screen area bitmap");
    loadIconAction_ = addItem(fileMenu_, "loadIconAction", "Load &icon", "Load icon bitmap");
    saveArrayAction_ = addItem(fileMenu_, "saveArrayAction", "Save &array", "Save array in file");
    exitAction_ = addItem(fileMenu_, "exitAction", "&Exit");
    saveArrayAction_->setEnabled(false);

    convertMenu_ = bar->addMenu("&Convert");
    convertMenu_->setObjectName("convertMenu");
    convertMenu_->menuAction()->setObjectName("convertMenuAction");
    convertMenu_->menuAction()->setStatusTip("Convert bitmap to array");
    convertMenu_->menuAction()->setToolTip("Convert bitmap to array");
    convertNormalAction_ = addItem(convertMenu_, "convertNormalAction", "&Normal");
    convertPackedAction_ = addItem(convertMenu_, "convertPackedAction", "&Packed");

    // A command on the bar itself.
    invertAction_ = bar->addAction("&Invert");
    invertAction_->setObjectName("invertAction");
    invertAction_->setStatusTip("Invert picture");
    invertAction_->setToolTip("Invert picture");

    compilerMenu_ = bar->addMenu("C&ompiler");
    compilerMenu_->setObjectName("compilerMenu");
    compilerMenu_->menuAction()->setObjectName("compilerMenuAction");
    compilerMenu_->menuAction()->setStatusTip("Choose compiler");
    compilerMenu_->menuAction()->setToolTip("Choose compiler");
    compilerGroup_ = new QActionGroup(this);
    compilerGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    const auto addRadioItem = [this](const char* name, const char* caption) {
        QAction* item = addItem(compilerMenu_, name, caption);
        item->setCheckable(true);
        compilerGroup_->addAction(item);
        return item;
    };
    mikroPascalAction_ = addRadioItem("mikroPascalAction", "mikro&Pascal");
    mikroBasicAction_ = addRadioItem("mikroBasicAction", "mikro&Basic");
    mikroCAction_ = addRadioItem("mikroCAction", "mikro&C");
    mikroPascalAction_->setChecked(true);

    connect(loadScreenAction_, &QAction::triggered, this, &BitmapWindow::loadScreen);
    connect(loadAreaAction_, &QAction::triggered, this, &BitmapWindow::loadArea);
    connect(loadIconAction_, &QAction::triggered, this, &BitmapWindow::loadIcon);
    connect(saveArrayAction_, &QAction::triggered, this, &BitmapWindow::saveArray);
    connect(exitAction_, &QAction::triggered, this, &BitmapWindow::quit);
    connect(convertNormalAction_, &QAction::triggered, this, &BitmapWindow::convertNormal);
    connect(convertPackedAction_, &QAction::triggered, this, &BitmapWindow::convertPacked);
    connect(invertAction_, &QAction::triggered, this, &BitmapWindow::invertPicture);
    connect(mikroPascalAction_, &QAction::triggered, this, &BitmapWindow::chooseMikroPascal);
    connect(mikroBasicAction_, &QAction::triggered, this, &BitmapWindow::chooseMikroBasic);
    connect(mikroCAction_, &QAction::triggered, this, &BitmapWindow::chooseMikroC);
}

void BitmapWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Once: showing the window again after it was minimised changes nothing.
    if (!shown_) {
        shown_ = true;
        applyStoredCompiler();
    }
}

void BitmapWindow::closeEvent(QCloseEvent* event)
{
    rememberPosition();
    event->accept();
}

// ---- Start and end ----

void BitmapWindow::setUp()
{
    setWindowTitle(kCaption);
    // Nothing made here may keep the window from opening.
    try {
        blankPreview_ = QImage(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
        blankPreview_.fill(Qt::white);
        picture_ = OneBitPicture(kPreviewWidth, kPreviewHeight);
        previewImage_->setPicture(blankPreview_.copy());
        convertMenu_->menuAction()->setEnabled(false);
        invertAction_->setEnabled(false);
        settingsHolder_ = std::make_unique<SettingsHolder>(platform_, settings_, dialogs_);
        move(settings_.mainLeft, settings_.mainTop);
    } catch (const std::exception&) {
    }
}

void BitmapWindow::applyStoredCompiler()
{
    switch (settings_.compiler) {
    case CompilerKind::MikroBasic:
        chooseMikroBasic();
        break;
    case CompilerKind::MikroC:
        chooseMikroC();
        break;
    case CompilerKind::MikroPascal:
        chooseMikroPascal();
        break;
    }
}

void BitmapWindow::rememberPosition()
{
    settings_.mainLeft = x();
    settings_.mainTop = y();
}

void BitmapWindow::saveSettings()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // The holder goes first: it writes the settings, the position included.
    settingsHolder_.reset();
    picture_ = OneBitPicture();
    blankPreview_ = QImage();
}

void BitmapWindow::quit() { close(); }

LineList& BitmapWindow::lines()
{
    if (!settingsHolder_)
        throw std::logic_error("no line list");
    return settingsHolder_->lines();
}

const LineList& BitmapWindow::arrayText() const
{
    static const LineList none;
    return settingsHolder_ ? settingsHolder_->lines() : none;
}

// ---- Compiler ----

void BitmapWindow::chooseCompiler(QAction* item, CompilerKind kind)
{
    item->setChecked(true);
    settings_.compiler = kind;
    commentPrefix_ = std::u16string(korvex::commentPrefix(kind));
    hexPrefix_ = std::u16string(korvex::hexPrefix(kind));
    conversionLabel_->clear();
}

void BitmapWindow::chooseMikroPascal() { chooseCompiler(mikroPascalAction_, CompilerKind::MikroPascal); }
void BitmapWindow::chooseMikroBasic() { chooseCompiler(mikroBasicAction_, CompilerKind::MikroBasic); }
void BitmapWindow::chooseMikroC() { chooseCompiler(mikroCAction_, CompilerKind::MikroC); }

// ---- Loading, preview, invert ----

void BitmapWindow::loadScreen() { load(LoadKind::Screen); }
void BitmapWindow::loadArea() { load(LoadKind::Area); }
void BitmapWindow::loadIcon() { load(LoadKind::Icon); }

void BitmapWindow::load(LoadKind kind)
{
    qtglue::FileDialogRequest request;
    request.kind = qtglue::FileDialogRequest::Open;
    request.folder = toQString(settings_.dataDir); // empty: where the platform puts it
    request.filters = loadDialogFilters();
    const QString chosen = dialogs_.openFile(this, request);
    if (chosen.isEmpty())
        return; // cancelled: nothing changes

    try {
        statusLabel_->clear();
        conversionLabel_->clear();
        currentFile_ = chosen;
        settings_.dataDir = folderOf(toU16(chosen));
        convertMenu_->menuAction()->setEnabled(false);
        invertAction_->setEnabled(false);
        previewImage_->setPicture(blankPreview_.copy()); // white in its current place and size
        saveArrayAction_->setEnabled(false);

        LoadResult result = loadPictureFile(toPath(chosen), kind);
        picture_ = std::move(result.picture);
        if (!result.accepted()) {
            statusLabel_->setText(toQString(result.message()));
            return;
        }

        settings_.lastFile = toU16(currentFile_);
        placePreview();
        drawPreview();
        statusLabel_->setText(toQString(loadLine(fileNameOf(settings_.lastFile), picture_.width(), picture_.height())));
        convertMenu_->menuAction()->setEnabled(true);
        invertAction_->setEnabled(true);
        convertPackedAction_->setEnabled(kind != LoadKind::Icon);
        pictureKind_ = kind;
    } catch (const std::exception&) {
        statusLabel_->setText(toQString(loadMessage(LoadOutcome::ReadError)));
    }
}

void BitmapWindow::placePreview()
{
    // The picture is already one bit per pixel; here the preview is sized and
    // centred in the panel's inner area.
    const int w = 2 * picture_.width();
    const int h = 2 * picture_.height();
    previewImage_->setGeometry((kPreviewWidth - w) / 2 + kBevel, (kPreviewHeight - h) / 2 + kBevel, w, h);
}

void BitmapWindow::drawPreview()
{
    QImage& preview = previewImage_->picture();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    const int width = std::min(picture_.width(), preview.width() / 2);
    const int height = std::min(picture_.height(), preview.height() / 2);
    for (int y = 0; y < height; ++y) {
        auto* upper = reinterpret_cast<QRgb*>(preview.scanLine(2 * y));
        auto* lower = reinterpret_cast<QRgb*>(preview.scanLine(2 * y + 1));
        for (int x = 0; x < width; ++x) {
            const QRgb colour = picture_.isInk(x, y) ? black : white;
            upper[2 * x] = upper[2 * x + 1] = colour;
            lower[2 * x] = lower[2 * x + 1] = colour;
        }
    }
    previewImage_->update();
}

void BitmapWindow::invertPicture()
{
    try {
        picture_.invert();
        drawPreview();
        conversionLabel_->clear();
    } catch (const std::exception&) {
        statusLabel_->setText(toQString(kApplicationErrorText));
    }
}

// ---- Conversions ----

void BitmapWindow::convertNormal()
{
    switch (pictureKind_) {
    case LoadKind::Screen:
    case LoadKind::Area:
        convert(false);
        break;
    case LoadKind::Icon:
        convertIcon();
        break;
    }
}

void BitmapWindow::convertPacked()
{
    // An icon is never packed: nothing at all happens.
    if (pictureKind_ == LoadKind::Screen || pictureKind_ == LoadKind::Area)
        convert(true);
}

void BitmapWindow::convert(bool pack)
{
    try {
        const auto size = convertPicture(picture_, pictureKind_, fileNameOf(settings_.lastFile), settings_.compiler,
                                         pack ? ArrayForm::Packed : ArrayForm::Normal, bytes_, lines());
        if (!size)
            throw std::logic_error("nothing converted");
        finishConversion(*size);
    } catch (const std::exception&) {
        statusLabel_->setText(toQString(kApplicationErrorText));
    }
}

void BitmapWindow::convertIcon()
{
    try {
        const auto size = convertPicture(picture_, LoadKind::Icon, fileNameOf(settings_.lastFile), settings_.compiler,
                                         ArrayForm::Normal, bytes_, lines());
        if (!size)
            throw std::logic_error("nothing converted");
        finishConversion(*size);
    } catch (const std::exception&) {
        statusLabel_->setText(toQString(kApplicationErrorText));
    }
}

void BitmapWindow::finishConversion(std::size_t size)
{
    conversionLabel_->setText(toQString(conversionMessage(settings_.compiler, size)));
    qtglue::putOnClipboard(qtglue::plainText(lines()));
    saveArrayAction_->setEnabled(true);
}

// ---- Save ----

void BitmapWindow::saveArray()
{
    qtglue::FileDialogRequest request;
    request.kind = qtglue::FileDialogRequest::Save;
    request.filters = saveDialogFilters();
    request.fileName = toQString(textFileName(fileNameOf(toU16(currentFile_))));
    request.folder = toQString(settings_.dataDir);
    const QString chosen = dialogs_.saveFile(this, request);
    if (chosen.isEmpty())
        return;

    // CR LF after every line, the last one too; the encoding is the one the
    // settings file was read with (8-bit without a mark when there was none).
    IoResult written;
    try {
        written = lines().write(toPath(chosen), FinalBreak::Always);
    } catch (const std::exception& e) {
        written = IoResult::failure(e.what());
    }
    if (!written)
        dialogs_.errorBox(this, QString("Cannot save \"%1\".\n\n%2").arg(chosen, QString::fromStdString(written.reason)));
}

} // namespace korvex::bitmapwindow
