#pragma once

#include <QCursor>
#include <QWidget>
#include <optional>

#include "app/form_controls.h"
#include "app/site_visit.h"
#include "input/input_list.h"
#include "settings/control_writes.h"
#include "settings/settings_store.h"

class InputListView;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMimeData;
class QProgressBar;
class QPushButton;
class Splash;

// The main window. Its controls keep their designer names; the commands behind its buttons
// live in the subsystems and reach the window through FormControls.
class Form1 : public QWidget, public FormControls {
    Q_OBJECT

public:
    Form1(Dialogs& dialogs, const QString& programDirectory, QWidget* parent = nullptr);
    ~Form1() override;

    // The start-up sequence; the window is shown after it returns.
    void load();

    // FormControls
    Dialogs& dialogs() override { return dialogs_; }
    SettingsStore& settings() override { return settings_; }
    InputList& inputList() override { return inputList_; }
    QString programDirectory() const override { return programDirectory_; }
    QString intervalText() const override;
    void selectInterval(int index) override;
    QString outputFolderText() const override;
    void setOutputFolderText(const QString& text) override;
    double progress() const override { return progress_; }
    void setProgress(double percent) override;
    void setProgressText(const QString& text) override;
    Pointer pointer() const override { return pointer_; }
    void setPointer(Pointer pointer) override;
    bool closing() const override { return closing_; }

    // The custom pointer's image; none when the program has no hand cursor file.
    const std::optional<QCursor>& customPointerImage() const { return customPointerImage_; }
    Splash* splash() const { return splash_; }
    // The draws behind the start-up's site visit; tests fix them.
    void setSiteVisitRandom(UnitRandom random) { siteVisitRandom_ = std::move(random); }

    InputListView* const ListView1;
    QProgressBar* const ProgressBar1;
    QGroupBox* const Frame1;
    QComboBox* const Combo1;
    QPushButton* const PushButton1;
    QPushButton* const PushButton4;
    QPushButton* const PushButton2;
    QPushButton* const PushButton3;
    QPushButton* const PushButton5;
    QGroupBox* const Frame2;
    QLineEdit* const Text2;
    QPushButton* const PushButton6;

public slots:
    void PushButton1_Click();
    void PushButton2_Click();
    void PushButton3_Click();
    void PushButton4_Click();
    void PushButton5_Click();
    void PushButton6_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void layOutControls();
    void connectHandlers();
    // Runs a command at the event loop's boundary: nothing it throws may leave it.
    template <typename Command>
    void runCommand(Command&& command);

    // Change handlers that store the controls' values; they throw Failure when the store
    // cannot be written.
    void Combo1_Click();
    void Text2_Change();
    // The same, raised by the controls themselves: a failing write is told once.
    void storeFromControl(void (Form1::*handler)());

    void ListView1_KeyDown();
    void ListView1_DblClick();
    void ListView1_OLEDragDrop(const QMimeData& data);
    void removeSelectedRow();

    Dialogs& dialogs_;
    ControlWrites controlWrites_;
    QString programDirectory_;
    SettingsStore settings_;
    InputList inputList_;
    Splash* splash_ = nullptr;
    std::optional<QCursor> customPointerImage_;
    UnitRandom siteVisitRandom_ = TimeOfDayRandom();
    double progress_ = 0;
    Pointer pointer_ = Pointer::Default;
    bool closing_ = false;
};
