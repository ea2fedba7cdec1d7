/*
 * A fixed-size main window that loads a picture file, reduces it to one bit per pixel under the
 * user's picture choices, previews it at twice its size, and converts it to an array text that
 * goes to the clipboard and can be saved. A load runs openPicture, then readPicture (file to
 * luminance under the choices' transform), then reducePicture (luminance to a one-bit picture
 * under the choices' reduction); a changed choice reruns only the step its part of the choices
 * feeds. picture_, pictureKind_, inverted_, lines_ and settings_ carry state between these steps,
 * the conversions and the save. BevelPanel and PreviewImage are the painted widgets it places by
 * fixed rectangles.
 */
#include "bitmapconv/bitmapwindow.h"

#include "bitmapconv/arraytext.h"
#include "common/messages.h"
#include "bitmapconv/pictureconversion.h"
#include "bitmapconv/picturejob.h"
#include "bitmapconv/picturelimits.h"
#include "bitmapconv/pictureformats.h"
#include "bitmapconv/pictureload.h"
#include "common/qt/qtglue.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace korvex::bitmapwindow {

using qtglue::toPath;
using qtglue::toQString;
using qtglue::toU16;

namespace {

// The status panel begins at row 260, exactly where the 260-row preview panel ends, so the two
// stack without a gap.
const QRect kPreviewPanelPlace(0, 0, kClientWidth, 260);
const QRect kStatusPanelPlace(0, 260, kClientWidth, 60);
// These two places are relative to the status panel, the labels' parent, not to the client area.
const QRect kStatusLabelPlace(7, 8, 470, 20);
const QRect kConversionLabelPlace(9, 32, 470, 20);
// A note's place in the strip it is given.
const QRect kNoteInStrip(8, 4, 468, kNoteHeight - 8);
// Two pixels: the outer and the inner one-pixel bevel that BevelPanel::paintEvent draws.
constexpr int kBevel = 2; // the panel's inner area begins this far from its edges

// Gives each item an object name so it can be found by name; the hint becomes both the status tip
// and the tooltip, and an empty hint sets neither.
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

// One dialog filter per entry of pictureFileFilters, in its order, each read as UTF-8.
QStringList loadDialogFilters()
{
    QStringList filters;
    for (const std::string& filter : pictureFileFilters())
        filters << QString::fromStdString(filter);
    return filters;
}

QStringList saveDialogFilters() { return {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")}; }

// ---- Panels and the preview ----

BevelPanel::BevelPanel(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour)
{
    // WA_OpaquePaintEvent stops Qt from clearing the background first; paintEvent fills the whole
    // rectangle, so every pixel is still painted.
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
    // The raised bevel takes the outermost pixels and the lowered one the ring just inside, which
    // is why kBevel is 2.
    bevel(r, light, shadow);
    bevel(r.adjusted(1, 1, -1, -1), shadow, light);
}

PreviewImage::PreviewImage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PreviewImage::setPicture(const QImage& picture)
{
    // The image is kept and a repaint queued; drawPreview later writes into this same image in
    // place through picture().
    picture_ = picture;
    update();
}

void PreviewImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Drawn unscaled at the corner; the widget's geometry, set by placePreview, decides how much
    // of the image shows.
    painter.drawImage(0, 0, picture_);
}

// ---- The window ----

BitmapWindow::BitmapWindow(const SettingsPlatform& platform, qtglue::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), platform_(platform), dialogs_(dialogs)
{
    // setUp must come last: it disables menu actions and fills the choice controls that the three
    // build steps create.
    buildControls();
    buildMenus();
    buildChoicesPanel();
    setUp();
}

// The settings are written when the window is destroyed, not when it closes; closeEvent only
// records the position they will hold.
BitmapWindow::~BitmapWindow() { saveSettings(); }

void BitmapWindow::buildControls()
{
    setFont(qtglue::nearestFont(qtglue::kMsSansSerifLike, 11));

    auto* client = new QWidget(this);
    client_ = client;
    client->setObjectName("clientArea");
    // The client area starts at its base size; showNotes later changes only its height.
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    // The window sizes itself to its contents and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    previewPanel_ = new BevelPanel(kMoneyGreen, client);
    previewPanel_->setObjectName("previewPanel");
    previewPanel_->setGeometry(kPreviewPanelPlace);

    // A child of the preview panel, so its place counts from the panel's corner; kBevel keeps it
    // clear of both bevels.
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

    // Notes are created hidden and without a place; showNotes gives each one its strip only when
    // it has a text.
    const auto makeNote = [client](const char* name) {
        auto* note = new QLabel(client);
        note->setObjectName(name);
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        note->hide();
        return note;
    };
    greyNoteLabel_ = makeNote("greyNoteLabel");
    frameNoteLabel_ = makeNote("frameNoteLabel");
}

void BitmapWindow::showNotes(const QString& greyNote, const QString& frameNote)
{
    // Each note that has a text gets a strip below the ones before it.
    int height = kClientHeight;
    // Notes stack in a fixed order, grey note first: a lone frame note takes the strip at
    // kClientHeight, while with both it sits one kNoteHeight lower.
    for (const auto& [label, text] : {std::pair{greyNoteLabel_, greyNote}, std::pair{frameNoteLabel_, frameNote}}) {
        label->setText(text);
        label->setVisible(!text.isEmpty());
        if (text.isEmpty())
            continue;
        label->setGeometry(kNoteInStrip.translated(0, height));
        height += kNoteHeight;
    }
    // One kNoteHeight per shown note, back to kClientHeight when both texts are empty; the
    // fixed-size layout then resizes the window to match.
    client_->setFixedSize(kClientWidth, height);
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
    // Save stays off until a conversion fills lines_ with an array; finishConversion turns it on
    // and openPicture turns it off again.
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

    dialectMenu_ = bar->addMenu("C&ompiler");
    dialectMenu_->setObjectName("dialectMenu");
    dialectMenu_->menuAction()->setObjectName("dialectMenuAction");
    dialectMenu_->menuAction()->setStatusTip("Choose compiler");
    dialectMenu_->menuAction()->setToolTip("Choose compiler");
    dialectGroup_ = new QActionGroup(this);
    dialectGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // One radio item per dialect, in the table's order; its data is the dialect.
    for (const DialectTraits& dialect : kDialects) {
        // The dialect's name gives the item's object name, with "Action" after it.
        const QString name = QString::fromUtf8(dialect.name.data(), static_cast<qsizetype>(dialect.name.size()));
        QAction* item = addItem(dialectMenu_, (name + "Action").toUtf8().constData(), toQString(dialect.menuText));
        item->setCheckable(true);
        // The item carries the dialect's stored value, which the group's handler turns back with
        // dialectFromStored, while chooseDialect finds items by position through dialectIndex;
        // both rely on the menu following kDialects in order.
        item->setData(static_cast<int>(storedValue(dialect.dialect)));
        // Only the default is checked here; showEvent later checks the dialect read from the
        // settings.
        item->setChecked(dialect.dialect == kDefaultDialect);
        dialectGroup_->addAction(item);
    }

    connect(loadScreenAction_, &QAction::triggered, this, [this] { load(LoadKind::Screen); });
    connect(loadAreaAction_, &QAction::triggered, this, [this] { load(LoadKind::Area); });
    connect(loadIconAction_, &QAction::triggered, this, [this] { load(LoadKind::Icon); });
    connect(saveArrayAction_, &QAction::triggered, this, &BitmapWindow::saveArray);
    connect(exitAction_, &QAction::triggered, this, &QWidget::close);
    connect(convertNormalAction_, &QAction::triggered, this, &BitmapWindow::convertNormal);
    connect(convertPackedAction_, &QAction::triggered, this, &BitmapWindow::convertPacked);
    connect(invertAction_, &QAction::triggered, this, &BitmapWindow::invertPicture);
    // The group signals whichever radio item is picked, so one handler serves every dialect.
    connect(dialectGroup_, &QActionGroup::triggered, this, [this](QAction* item) {
        chooseDialect(dialectFromStored(static_cast<std::uint8_t>(item->data().toInt())));
    });
}

void BitmapWindow::buildChoicesPanel()
{
    // A dock fixed beside the original's client area, which keeps its size
    // and place; beside rather than below, so that the window stays on a
    // screen of 1080 rows at twice the size. Its mnemonics keep clear of the menus' letters (F, C, I, O and
    // those inside the menus).
    choicesDock_ = new QDockWidget(this);
    choicesDock_->setObjectName("choicesDock");
    // Without features the dock cannot be moved, floated or closed.
    choicesDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    choicesDock_->setAllowedAreas(Qt::RightDockWidgetArea);
    // An empty widget as its title bar hides the dock's title.
    choicesDock_->setTitleBarWidget(new QWidget(choicesDock_));
    auto* panel = new QWidget(choicesDock_);
    panel->setObjectName("choicesPanel");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(7, 6, 7, 6);

    const auto label = [panel](const char* name, const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, panel);
        l->setObjectName(name);
        l->setBuddy(buddy);
        return l;
    };

    greyRuleBox_ = new QComboBox(panel);
    greyRuleBox_->setObjectName("greyRuleBox");
    // Each item's data is its GreyRule value; takeChoices reads it back and showChoices finds it
    // with findData, so the items' order does not matter.
    greyRuleBox_->addItem("Ink unless pure white", static_cast<int>(GreyRule::PureWhite));
    greyRuleBox_->addItem("Threshold", static_cast<int>(GreyRule::Threshold));
    greyRuleBox_->addItem("Floyd-Steinberg dither", static_cast<int>(GreyRule::FloydSteinberg));
    greyRuleBox_->addItem("Atkinson dither", static_cast<int>(GreyRule::Atkinson));
    grid->addWidget(label("greyRuleLabel", "&Grey rule:", greyRuleBox_), 0, 0);
    grid->addWidget(greyRuleBox_, 0, 1, 1, 2);

    thresholdSlider_ = new QSlider(Qt::Horizontal, panel);
    thresholdSlider_->setObjectName("thresholdSlider");
    // The slider covers every 8-bit grey level, 0 to 255, and moves 16 at a time by page.
    thresholdSlider_->setRange(0, 255);
    thresholdSlider_->setPageStep(16);
    thresholdValue_ = new QLabel(panel);
    thresholdValue_->setObjectName("thresholdValue");
    // Wide enough for four digits, so the label keeps its width whatever value it shows.
    thresholdValue_->setMinimumWidth(thresholdValue_->fontMetrics().horizontalAdvance("0000"));
    grid->addWidget(label("thresholdLabel", "&Threshold:", thresholdSlider_), 1, 0);
    grid->addWidget(thresholdSlider_, 1, 1);
    grid->addWidget(thresholdValue_, 1, 2);

    fitCheck_ = new QCheckBox("Fit &within", panel);
    fitCheck_->setObjectName("fitCheck");
    fitWidthBox_ = new QSpinBox(panel);
    fitWidthBox_->setObjectName("fitWidthBox");
    // The ranges follow the picture limits; 128 and 64 are only what the boxes show while the
    // choices have no fit.
    fitWidthBox_->setRange(1, kMaxPictureWidth);
    fitWidthBox_->setValue(128);
    fitHeightBox_ = new QSpinBox(panel);
    fitHeightBox_->setObjectName("fitHeightBox");
    fitHeightBox_->setRange(1, kMaxPictureHeight);
    fitHeightBox_->setValue(64);
    grid->addWidget(fitCheck_, 2, 0, 1, 3);
    grid->addWidget(label("fitWidthLabel", "width:", fitWidthBox_), 3, 0);
    grid->addWidget(fitWidthBox_, 3, 1, Qt::AlignLeft);
    grid->addWidget(label("fitHeightLabel", "height:", fitHeightBox_), 4, 0);
    grid->addWidget(fitHeightBox_, 4, 1, Qt::AlignLeft);

    rotateBox_ = new QComboBox(panel);
    rotateBox_->setObjectName("rotateBox");
    for (const Rotation r : {Rotation::None, Rotation::Clockwise90, Rotation::Clockwise180, Rotation::Clockwise270})
        rotateBox_->addItem(QString::fromLatin1(rotationName(r)) + QChar(0x00B0), static_cast<int>(r));
    grid->addWidget(label("rotateLabel", "T&urn:", rotateBox_), 5, 0);
    grid->addWidget(rotateBox_, 5, 1, Qt::AlignLeft);

    flipHorizontalCheck_ = new QCheckBox("&Horizontal", panel);
    flipHorizontalCheck_->setObjectName("flipHorizontalCheck");
    flipVerticalCheck_ = new QCheckBox("&Vertical", panel);
    flipVerticalCheck_->setObjectName("flipVerticalCheck");
    grid->addWidget(label("mirrorLabel", "Mirror:", flipHorizontalCheck_), 6, 0);
    grid->addWidget(flipHorizontalCheck_, 6, 1, 1, 2);
    grid->addWidget(flipVerticalCheck_, 7, 1, 1, 2);
    // The row below the last control takes all spare height, so the controls stay at the top.
    grid->setRowStretch(8, 1);

    choicesDock_->setWidget(panel);
    addDockWidget(Qt::RightDockWidgetArea, choicesDock_);
    // No handle between the client area and the dock: the window is not
    // resized.
    setStyleSheet("QMainWindow::separator { width: 0px; height: 0px; }");

    // Every control reports to takeChoices, which ignores these signals while showChoices is
    // setting the controls.
    connect(greyRuleBox_, &QComboBox::currentIndexChanged, this, &BitmapWindow::takeChoices);
    connect(thresholdSlider_, &QSlider::valueChanged, this, &BitmapWindow::takeChoices);
    connect(fitCheck_, &QCheckBox::toggled, this, &BitmapWindow::takeChoices);
    connect(fitWidthBox_, &QSpinBox::valueChanged, this, &BitmapWindow::takeChoices);
    connect(fitHeightBox_, &QSpinBox::valueChanged, this, &BitmapWindow::takeChoices);
    connect(rotateBox_, &QComboBox::currentIndexChanged, this, &BitmapWindow::takeChoices);
    connect(flipHorizontalCheck_, &QCheckBox::toggled, this, &BitmapWindow::takeChoices);
    connect(flipVerticalCheck_, &QCheckBox::toggled, this, &BitmapWindow::takeChoices);

    setAcceptDrops(true);
}

void BitmapWindow::showChoices()
{
    // While set, takeChoices returns at once; otherwise the first control changed here would read
    // the others still unchanged and overwrite choices_ with a mix.
    showingChoices_ = true;
    greyRuleBox_->setCurrentIndex(greyRuleBox_->findData(static_cast<int>(choices_.rule)));
    thresholdSlider_->setValue(choices_.threshold);
    fitCheck_->setChecked(choices_.fit.has_value());
    // Without a fit the boxes keep their last values and are only disabled, so ticking Fit again
    // brings those values back.
    if (choices_.fit) {
        fitWidthBox_->setValue(static_cast<int>(choices_.fit->width));
        fitHeightBox_->setValue(static_cast<int>(choices_.fit->height));
    }
    rotateBox_->setCurrentIndex(rotateBox_->findData(static_cast<int>(choices_.rotation)));
    flipHorizontalCheck_->setChecked(choices_.flipHorizontal);
    flipVerticalCheck_->setChecked(choices_.flipVertical);
    showingChoices_ = false;
    // The slider is usable only for the Threshold rule, though choices_ keeps a threshold for
    // every rule.
    thresholdSlider_->setEnabled(choices_.rule == GreyRule::Threshold);
    thresholdValue_->setText(QString::number(choices_.threshold));
    fitWidthBox_->setEnabled(choices_.fit.has_value());
    fitHeightBox_->setEnabled(choices_.fit.has_value());
}

void BitmapWindow::takeChoices()
{
    if (showingChoices_)
        return;
    // Built from every control at once, so choices_ always matches what the panel shows.
    PictureChoices chosen;
    chosen.rule = static_cast<GreyRule>(greyRuleBox_->currentData().toInt());
    chosen.threshold = thresholdSlider_->value();
    if (fitCheck_->isChecked())
        chosen.fit = PictureSize{fitWidthBox_->value(), fitHeightBox_->value()};
    chosen.rotation = static_cast<Rotation>(rotateBox_->currentData().toInt());
    chosen.flipHorizontal = flipHorizontalCheck_->isChecked();
    chosen.flipVertical = flipVerticalCheck_->isChecked();
    // Transform and reduction are compared apart to decide how much to redo: a new transform needs
    // the file read again, a new reduction only reduces the luminance already loaded.
    const bool transformChanged = chosen.transform() != choices_.transform();
    const bool reductionChanged = chosen.reduction() != choices_.reduction();
    choices_ = chosen;
    showChoices();
    // With no picture loaded, or no change in either part, the choices are only stored.
    if (pictureFile_.isEmpty() || (!transformChanged && !reductionChanged))
        return;
    // The array text made before no longer matches the picture.
    conversionLabel_->clear();
    // readPicture ends by calling reducePicture, so a transform change redoes both steps.
    if (transformChanged)
        readPicture();
    else
        reducePicture();
}

void BitmapWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a single local file is accepted; several files or a non-local URL leave the drag
    // refused.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile())
        event->acceptProposedAction();
}

void BitmapWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    // As the load command chosen last (a screen at first) would load it.
    openPicture(urls.front().toLocalFile(), pictureFileKind_);
}

void BitmapWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Once: showing the window again after it was minimised changes nothing.
    if (!shown_) {
        shown_ = true;
        // Applies the saved dialect: checks its menu item and clears the conversion line.
        chooseDialect(settings_.dialect);
    }
}

void BitmapWindow::closeEvent(QCloseEvent* event)
{
    // Records where the window stands while it is still on screen; saveSettings writes it later.
    rememberPosition();
    event->accept();
}

// ---- Start and end ----

void BitmapWindow::setUp()
{
    // setUp runs before the window is shown, so loading the settings, the choices and the frame
    // position all happen before the first paint.
    setWindowTitle(kCaption);
    // Nothing made here may keep the window from opening. Qt gives a null
    // image rather than an exception when it has no memory for the blank
    // preview: the preview then stays empty, and nothing is shown, since
    // nothing is wrong with the user's files and no command has run yet.
    blankPreview_ = QImage(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
    if (!blankPreview_.isNull()) {
        blankPreview_.fill(Qt::white);
        previewImage_->setPicture(blankPreview_.copy());
    }
    // picture_ starts as a blank picture of the preview's size.
    picture_ = OneBitPicture(kPreviewWidth, kPreviewHeight);
    // Convert and Invert stay off until reducePicture accepts a picture.
    convertMenu_->menuAction()->setEnabled(false);
    invertAction_->setEnabled(false);
    // The settings are read into lines_, the list later replaced by each array text and used again
    // when the settings are written.
    settings_ = korvex::loadSettings(lines_, kBitmapConverterSettings, platform_);
    try {
        const std::filesystem::path choicesFile = findSettingsFile(kPictureChoicesFileName, platform_);
        // An empty path means no choices file was found, and the defaults stay.
        if (!choicesFile.empty())
            choices_ = readPictureChoices(choicesFile);
    } catch (const std::exception&) {
        choices_ = {}; // the defaults, as for a file that cannot be read
    }
    showChoices();
    // Places the window's frame at the position saved in the settings.
    qtglue::placeWindowFrame(*this, settings_.mainLeft, settings_.mainTop);
}

void BitmapWindow::rememberPosition()
{
    // For a top-level window x() and y() give the frame's corner, the same corner placeWindowFrame
    // uses at start.
    settings_.mainLeft = x();
    settings_.mainTop = y();
}

void BitmapWindow::saveSettings()
{
    // The array text gives way to the settings text; the list keeps the
    // encoding of the settings file read at start.
    std::filesystem::path written;
    // written receives the path the settings went to and stays empty when saving failed and was
    // reported.
    qtglue::saveSettingsOrReport(dialogs_, lines_, kBitmapConverterSettings, platform_, settings_, &written);
    if (written.empty())
        return; // reported; the choices go nowhere else
    // The picture choices in their own file beside it.
    IoResult saved;
    try {
        // The choices file goes into the folder the settings were just written to.
        saved = writePictureChoices(written.parent_path() / std::filesystem::path(kPictureChoicesFileName), choices_);
    } catch (const std::exception& e) {
        saved = IoResult::failure(e.what());
    }
    if (!saved)
        dialogs_.errorBox(nullptr, "The picture choices could not be saved.\n\n" + QString::fromStdString(saved.reason));
}

// ---- Dialect ----

void BitmapWindow::chooseDialect(Dialect dialect)
{
    // setChecked does not emit the group's triggered signal, so checking the item here does not
    // call chooseDialect again.
    dialectGroup_->actions().at(static_cast<qsizetype>(dialectIndex(dialect)))->setChecked(true);
    settings_.dialect = dialect;
    // The conversion line names the dialect used, so it is cleared when the dialect changes.
    conversionLabel_->clear();
}

// ---- Loading, preview, invert ----

void BitmapWindow::load(LoadKind kind)
{
    qtglue::FileDialogRequest request;
    request.kind = qtglue::FileDialogRequest::Open;
    request.folder = toQString(settings_.dataDir); // empty: where the platform puts it
    request.filters = loadDialogFilters();
    request.selectedFilter = kAllPicturesFilter;
    const QString chosen = dialogs_.openFile(this, request);
    if (chosen.isEmpty())
        return; // cancelled: nothing changes
    openPicture(chosen, kind);
}

void BitmapWindow::openPicture(const QString& file, LoadKind kind)
{
    statusLabel_->clear();
    conversionLabel_->clear();
    // currentFile_ gives the name proposed by saveArray; pictureFile_ is what readPicture reads.
    // Both take the new file here.
    currentFile_ = file;
    pictureFile_ = file;
    pictureFileKind_ = kind;
    // A new file starts uninverted; inverted_ is what lets a rereading keep an inversion made on
    // the same file.
    inverted_ = false;
    saveArrayAction_->setEnabled(false);
    try {
        // If folderOf throws, the last folder stays and the load goes on.
        settings_.dataDir = folderOf(toU16(file));
    } catch (const std::exception&) {
        // the folder stays as it was
    }
    readPicture();
}

void BitmapWindow::readPicture()
{
    try {
        // Emptied both before and on failure, so reducePicture never reduces the previous file's
        // luminance.
        loaded_ = {};
        loaded_ = loadLuminanceFile(toPath(pictureFile_), pictureFileKind_, choices_.transform());
    } catch (const std::exception&) {
        loaded_ = {}; // a read error
    }
    reducePicture();
}

void BitmapWindow::reducePicture()
{
    try {
        // Undoes what the last picture showed first: notes, Convert, Invert and the preview, so a
        // refused picture leaves them blank and disabled.
        showNotes({}, {});
        convertMenu_->menuAction()->setEnabled(false);
        invertAction_->setEnabled(false);
        previewImage_->setPicture(blankPreview_.copy()); // white in its current place and size

        // Reduces the loaded luminance under the current reduction choices; result carries the
        // picture, its acceptance and any notes.
        LoadResult result = reduceLoaded(loaded_, choices_.reduction());
        picture_ = std::move(result.picture);
        // A refused picture still replaces picture_ with whatever reduceLoaded returned, and the
        // status line gives its message.
        if (!result.accepted()) {
            statusLabel_->setText(toQString(result.message()));
            return;
        }
        // Applied again after every reduction, since reducing starts from the luminance and would
        // lose an inversion made with the Invert command.
        if (inverted_)
            picture_.invert();

        // lastFile is set only for an accepted picture; convert takes the array's file name from
        // it.
        settings_.lastFile = toU16(pictureFile_);
        // The widget is sized and centred first, then the doubled picture is drawn into its image.
        placePreview();
        drawPreview();
        statusLabel_->setText(toQString(loadLine(fileNameOf(settings_.lastFile), picture_.width(), picture_.height())));
        QString frameNote;
        // Only a file of more than one frame gets the frame note.
        if (result.frameCount > 1)
            frameNote = QString("This GIF has %1 frames: the window shows and converts the first; "
                                "korvex-convert bitmap and the page convert every frame, one array each.")
                            .arg(result.frameCount);
        showNotes(result.greyNote ? QString::fromStdString(greyNoteText(*result.greyNote, NoteReader::Window))
                                  : QString(),
                  frameNote);
        convertMenu_->menuAction()->setEnabled(true);
        invertAction_->setEnabled(true);
        // Packed is disabled for icons; convertPacked also checks the kind.
        convertPackedAction_->setEnabled(pictureFileKind_ != LoadKind::Icon);
        // pictureKind_ follows the load kind only once a picture is accepted; it is the kind
        // convert and convertPacked use.
        pictureKind_ = pictureFileKind_;
    } catch (const std::exception&) {
        // Any exception while reducing shows the read-error message rather than ending the
        // program.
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
    // Writes straight into the preview's own image by reference; scanLine on a Format_RGB32 image
    // gives 32-bit pixels, so each row is read as QRgb.
    QImage& preview = previewImage_->picture();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    // Clamped to half the image, so a picture larger than the preview is cut at the image's edge
    // instead of writing past a row.
    const int width = std::min(picture_.width(), preview.width() / 2);
    const int height = std::min(picture_.height(), preview.height() / 2);
    for (int y = 0; y < height; ++y) {
        auto* upper = reinterpret_cast<QRgb*>(preview.scanLine(2 * y));
        auto* lower = reinterpret_cast<QRgb*>(preview.scanLine(2 * y + 1));
        for (int x = 0; x < width; ++x) {
            const QRgb colour = picture_.isInk(x, y) ? black : white;
            // Each picture pixel fills two pixels on two rows: pixel (3,1) fills (6,2), (7,2),
            // (6,3) and (7,3).
            upper[2 * x] = upper[2 * x + 1] = colour;
            lower[2 * x] = lower[2 * x + 1] = colour;
        }
    }
    // The image was changed in place, so a repaint has to be queued here.
    previewImage_->update();
}

void BitmapWindow::invertPicture()
{
    try {
        // Inverts the one-bit picture in place and flips inverted_, so the inversion survives a
        // reduction redone after a choice change.
        picture_.invert();
        inverted_ = !inverted_;
        drawPreview();
        // The array made before no longer matches the inverted picture.
        conversionLabel_->clear();
    } catch (const std::exception&) {
        statusLabel_->setText(toQString(kApplicationErrorText));
    }
}

// ---- Conversions ----

void BitmapWindow::convertNormal()
{
    // An icon's normal array is its icon text in column layout.
    convert(ArrayForm::Normal);
}

void BitmapWindow::convertPacked()
{
    // An icon is never packed: nothing at all happens.
    if (pictureKind_ != LoadKind::Icon)
        convert(ArrayForm::Packed);
}

void BitmapWindow::convert(ArrayForm form)
{
    std::optional<std::size_t> size;
    try {
        // On success convertPicture has written bytes_ and lines_; lines_ then holds the array
        // text that finishConversion copies and saveArray saves.
        size = convertPicture(picture_, pictureKind_, fileNameOf(settings_.lastFile), settings_.dialect, form, bytes_,
                              lines_);
    } catch (const std::exception&) {
        size.reset(); // a picture that its kind does not take
    }
    if (!size) {
        // A refused conversion leaves lines_, the conversion line and Save as they were, and shows
        // the application error text.
        statusLabel_->setText(toQString(kApplicationErrorText));
        return;
    }
    finishConversion(*size);
}

void BitmapWindow::finishConversion(std::size_t size)
{
    // Uses the default copiedToClipboard, so the message says "copied to Clipboard" before
    // putOnClipboard runs.
    conversionLabel_->setText(toQString(conversionMessage(settings_.dialect, size)));
    qtglue::putOnClipboard(qtglue::plainText(lines_));
    saveArrayAction_->setEnabled(true);
}

// ---- Save ----

void BitmapWindow::saveArray()
{
    qtglue::FileDialogRequest request;
    request.kind = qtglue::FileDialogRequest::Save;
    request.filters = saveDialogFilters();
    // The proposed name is the loaded file's name with ".txt": "logo.bmp" gives "logo.txt".
    request.fileName = toQString(textFileName(fileNameOf(toU16(currentFile_))));
    request.folder = toQString(settings_.dataDir);
    const QString chosen = dialogs_.saveFile(this, request);
    if (chosen.isEmpty())
        return;

    // CR LF after every line, the last one too; the encoding is the one the
    // settings file was read with (8-bit without a mark when there was none).
    qtglue::saveOrReport(dialogs_, this, lines_, chosen, FinalBreak::Always);
}

} // namespace korvex::bitmapwindow
