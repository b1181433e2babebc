/*
 * Builds and runs the main window. The constructor creates the controls under their parents and
 * wires their signals; load() then applies the skin, position, pointer and splash and restores the
 * stored interval and output folder. Button clicks run subsystem commands through runCommand,
 * which hands them the window as FormControls. Control changes store their values in settings_:
 * through controlWrites_ when the control raised the change, directly when a command made it.
 * Closing sets closing_ and ends the application's loop, and commands waiting in it then unwind.
 */
#include "app/form1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/app_title.h"
#include "app/center_form.h"
#include "app/design_look.h"
#include "app/dialogs.h"
#include "app/hand_cursor.h"
#include "app/pointer_feedback.h"
#include "app/site_visit.h"
#include "app/skin.h"
#include "app/splash.h"
#include "app/twips.h"
#include "errors/failure.h"
#include "input/add_files_command.h"
#include "input/drop.h"
#include "input/folder_scan_command.h"
#include "input/input_list_view.h"
#include "input/samples_command.h"
#include "settings/folder_picker.h"
#include "split/batch_run.h"
#include "split/interval_choices.h"

namespace {

QIcon programIcon() {
    QIcon icon;
    // The icon carries four sizes so the platform can pick the closest one for each place it is
    // shown.
    for (int size : {256, 128, 48, 32}) {
        icon.addFile(QStringLiteral(":/icons/corvane-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace

// The widgets are built in member declaration order, which puts Frame1 and Frame2 ahead of the
// controls created inside them.
Form1::Form1(Dialogs& dialogs, const QString& programDirectory, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      ListView1(new InputListView(this)),
      ProgressBar1(new QProgressBar(this)),
      Frame1(new QGroupBox(QStringLiteral("How often would you like to split?"), this)),
      Combo1(new QComboBox(Frame1)),
      PushButton1(new QPushButton(QStringLiteral("Add MP4 File(s)"), this)),
      PushButton4(new QPushButton(QStringLiteral("Add All MP4 File(s) In Folder"), this)),
      PushButton2(new QPushButton(QStringLiteral("Start Splitting"), this)),
      PushButton3(new QPushButton(QStringLiteral("Clear List"), this)),
      PushButton5(new QPushButton(QStringLiteral("Load Sample/Example Files"), this)),
      Frame2(new QGroupBox(QStringLiteral("Save Results To This Folder"), this)),
      Text2(new QLineEdit(Frame2)),
      PushButton6(new QPushButton(QStringLiteral("..."), Frame2)),
      dialogs_(dialogs),
      controlWrites_(dialogs),
      programDirectory_(programDirectory) {
    setObjectName(QStringLiteral("Form1"));
    ListView1->setModel(&inputList_);
    layOutControls();
    connectHandlers();
}

Form1::~Form1() {
    // inputList_ is destroyed before the QWidget base deletes the child view, so the view is
    // detached from the model first.
    ListView1->setModel(nullptr);
}

void Form1::layOutControls() {
    const double dpi = logicalDpiY();
    const auto place = [dpi](QWidget* widget, double left, double top, double width,
                             double height) {
        widget->setGeometry(twipsRect(left, top, width, height, dpi));
    };
    // Sizes and positions are in twips and are converted at the window's logical DPI, so the
    // layout scales with the display.
    setFixedSize(twipsToPixels(8040, dpi), twipsToPixels(5865, dpi));
    setFont(arialBold(9));
    paintWhite(this);

    place(ListView1, 120, 120, 7800, 1815);
    ListView1->setFont(arialBold(9));
    ListView1->setToolTip(QStringLiteral(
        "Drag and drop files here. Double-click item to remove it. Move bar to right and out of "
        "window to reveal full names."));
    place(ProgressBar1, 120, 5340, 7800, 405);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    place(Frame1, 120, 3000, 7800, 800);
    place(Combo1, 240, 300, 7335, 345);
    place(PushButton1, 120, 2040, 3840, 405);
    place(PushButton4, 4080, 2040, 3840, 405);
    place(PushButton2, 120, 4800, 7800, 405);
    place(PushButton3, 120, 2550, 3840, 405);
    place(PushButton5, 4080, 2550, 3840, 405);
    place(Frame2, 120, 3870, 7800, 810);
    place(Text2, 240, 300, 6630, 345);
    place(PushButton6, 6960, 300, 600, 345);
    paintWhite(Frame1);
    paintWhite(Frame2);

    for (QPushButton* button :
         {PushButton1, PushButton2, PushButton3, PushButton4, PushButton5, PushButton6}) {
        button->setFont(arialBold(11.25));
        paintWhite(button);
        // The active button-text colour is set in every colour group, so disabled buttons keep
        // that colour.
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText,
                         palette.color(QPalette::Active, QPalette::ButtonText));
        button->setPalette(palette);
        button->setAutoDefault(false);
    }

    // Tab order as designed; the frames take no focus, the focus starts on the list.
    Frame1->setFocusPolicy(Qt::NoFocus);
    Frame2->setFocusPolicy(Qt::NoFocus);
    ProgressBar1->setFocusPolicy(Qt::NoFocus);
    QWidget* order[] = {ListView1,   Combo1,      PushButton1, PushButton4, PushButton2,
                        PushButton3, PushButton5, Text2,       PushButton6};
    // Each control is chained to the next: the list tabs to Combo1, Combo1 to PushButton1, and so
    // on up to PushButton6.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    ListView1->setFocus();
}

void Form1::connectHandlers() {
    connect(PushButton1, &QPushButton::clicked, this, &Form1::PushButton1_Click);
    connect(PushButton2, &QPushButton::clicked, this, &Form1::PushButton2_Click);
    connect(PushButton3, &QPushButton::clicked, this, &Form1::PushButton3_Click);
    connect(PushButton4, &QPushButton::clicked, this, &Form1::PushButton4_Click);
    connect(PushButton5, &QPushButton::clicked, this, &Form1::PushButton5_Click);
    connect(PushButton6, &QPushButton::clicked, this, &Form1::PushButton6_Click);
    // Changes raised by the controls themselves go through controlWrites_, which reports a failing
    // store once.
    connect(Combo1, &QComboBox::currentIndexChanged, this,
            [this] { storeFromControl(&Form1::Combo1_Click); });
    connect(Text2, &QLineEdit::textChanged, this,
            [this] { storeFromControl(&Form1::Text2_Change); });
    connect(ListView1, &InputListView::deleteKeyPressed, this, &Form1::ListView1_KeyDown);
    connect(ListView1, &InputListView::listDoubleClicked, this, &Form1::ListView1_DblClick);
    connect(ListView1, &InputListView::filesDropped, this, &Form1::ListView1_OLEDragDrop);
    installPointerFeedback(*this);
}

void Form1::load() {
    // The skin is applied before centring, so the centring uses the final frame size.
    ApplySkin(*this, programDirectory_);
    CenterForm(*this);
    customPointerImage_ = LoadHandCursor(programDirectory_);
    RandomSiteVisit(siteVisitRandom_);
    // The splash needs the settings, dialogs and program folder, and is parented to this window.
    splash_ = new Splash(settings_, dialogs_, programDirectory_, this);
    splash_->SplashShow();
    setWindowTitle(applicationTitle());
    setWindowIcon(programIcon());
    inputList_.setColumnTitle(QStringLiteral("MP4 File(s)"));
    // The column width follows the horizontal DPI, while the layout above uses the vertical one.
    ListView1->setColumnWidthInPixels(twipsToPixels(7000, logicalDpiX()));
    {
        // Filling the empty drop-down selects nothing yet; only the restore below is a change.
        const QSignalBlocker quiet(Combo1);
        for (const IntervalChoice& choice : IntervalChoices()) {
            Combo1->addItem(QString::fromUtf16(choice.caption));
        }
        // Index -1 leaves the drop-down empty, so the restore below always changes the index and
        // fires the store.
        Combo1->setCurrentIndex(-1);
    }
    // Restoring fires currentIndexChanged, so the restored index is written back through
    // storeFromControl.
    Combo1->setCurrentIndex(settings_.intervalIndex());
    // The stored folder, or the desktop folder when none is stored, goes into the text box, and
    // the change signal stores it.
    Text2->setText(settings_.outputFolder(DesktopFolderWithSlash()));
}

QString Form1::intervalText() const {
    // With nothing selected the caption is empty, whatever text the box holds.
    return Combo1->currentIndex() < 0 ? QString() : Combo1->currentText();
}

void Form1::selectInterval(int index) {
    {
        // The signal is blocked so the store runs only once, in the direct call below, and a
        // Failure reaches the caller instead of going through controlWrites_.
        const QSignalBlocker quiet(Combo1);
        Combo1->setCurrentIndex(index);
    }
    Combo1_Click();
}

QString Form1::outputFolderText() const {
    return Text2->text();
}

void Form1::setOutputFolderText(const QString& text) {
    // Setting the same text writes nothing and cannot throw.
    if (text == Text2->text()) {
        return;
    }
    {
        const QSignalBlocker quiet(Text2);
        Text2->setText(text);
    }
    Text2_Change();
}

void Form1::setProgress(double percent) {
    progress_ = percent;
    // The bar shows the truncated whole percent, while progress() returns the exact value: 42.7
    // shows 42.
    ProgressBar1->setValue(static_cast<int>(percent));
}

void Form1::setProgressText(const QString& text) {
    // Empty text hides the bar's label instead of showing an empty one.
    ProgressBar1->setTextVisible(!text.isEmpty());
    ProgressBar1->setFormat(text);
}

void Form1::setPointer(Pointer pointer) {
    pointer_ = pointer;
    switch (pointer) {
        case Pointer::Default:
            setCursor(Qt::ArrowCursor);
            break;
        case Pointer::Hourglass:
            setCursor(Qt::WaitCursor);
            break;
        case Pointer::Custom:
            // Without a hand cursor file the custom pointer shows as the arrow, though pointer()
            // still reports Custom.
            setCursor(customPointerImage_.value_or(QCursor(Qt::ArrowCursor)));
            break;
    }
}

template <typename Command>
void Form1::runCommand(Command&& command) {
    try {
        // Commands see the window only through the FormControls interface.
        command(static_cast<FormControls&>(*this));
    } catch (const CommandAbandoned&) {
        // The window closed while the command waited; the program is ending.
    } catch (const std::exception&) {
        // A failure inside the error report itself: the command does not go on.
    }
}

void Form1::PushButton1_Click() {
    runCommand(addMp4FilesCommand);
}
void Form1::PushButton2_Click() {
    runCommand(batchSplitCommand);
}
void Form1::PushButton3_Click() {
    runCommand(clearListCommand);
}
void Form1::PushButton4_Click() {
    runCommand(addAllFilesInFolderCommand);
}
void Form1::PushButton5_Click() {
    runCommand(loadSampleFilesCommand);
}
void Form1::PushButton6_Click() {
    runCommand(chooseOutputFolderCommand);
}

void Form1::Combo1_Click() {
    // The index is stored as decimal text, with -1 when nothing is selected.
    settings_.write(Setting::Combo1, QString::number(Combo1->currentIndex()));
}

void Form1::Text2_Change() {
    settings_.write(Setting::Text2, Text2->text());
}

void Form1::storeFromControl(void (Form1::*handler)()) {
    // The member pointer is called on this window inside controlWrites_.
    controlWrites_.run([this, handler] { (this->*handler)(); });
}

void Form1::ListView1_KeyDown() {
    removeSelectedRow();
}
void Form1::ListView1_DblClick() {
    removeSelectedRow();
}

void Form1::removeSelectedRow() {
    inputList_.remove(ListView1->selectedRow());
}

void Form1::ListView1_OLEDragDrop(const QMimeData& data) {
    try {
        // Only CommandAbandoned is caught here; other exceptions from the drop leave this handler.
        dropOnList(*this, data);
    } catch (const CommandAbandoned&) {
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    // Closing ends the program at once: exit() also ends the event loops that commands wait
    // in, and those commands then see closing() and unwind.
    closing_ = true;
    event->accept();
    QCoreApplication::exit(0);
}
