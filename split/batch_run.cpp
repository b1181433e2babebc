#include "split/batch_run.h"

#include <QDir>
#include <QStringList>

#include "app/app_title.h"
#include "app/dialogs.h"
#include "app/form_controls.h"
#include "errors/failure.h"
#include "errors/labelled_command.h"
#include "input/input_list.h"
#include "input/paths.h"
#include "split/engine_file.h"
#include "split/engine_image.h"
#include "split/engine_runner.h"
#include "split/interval_choices.h"
#include "split/staging.h"

namespace {

bool runGoing = false;

struct RunGoing {
    RunGoing() { runGoing = true; }
    ~RunGoing() { runGoing = false; }
};

// A target that begins with "-" must not read as an option.
QString targetArgument(const QString& target) {
    return target.startsWith(u'-') ? QStringLiteral(".") + QDir::separator() + target : target;
}

QString progressText(int pass, int count, const QString& name, int percent) {
    return QStringLiteral("%1 of %2: %3 — %4 %").arg(pass).arg(count).arg(name).arg(percent);
}

// One pass, statements 108 to 198, over row i of the list; true when the engine split a file.
bool splitPass(FormControls& form, LabelledCommand& command, const EngineFile& engine, int i,
               qint32& interval) {
    InputList& list = form.inputList();
    command.run(108, [&] { form.setPointer(Pointer::Hourglass); });
    QString source;
    // A row removed meanwhile: the pass has no file of its own and is skipped.
    if (!command.run(110, [&] { source = list.text(i - 1); })) {
        return false;
    }
    int m = i;
    command.run(112, [&] {
        const int count = list.count();
        form.setProgress(double(i) / count * 100);
        m = count;
    });
    QString name;
    // 114 and 116: the part of source after its last separator.
    command.run(116, [&] { name = lastPathPart(source); });
    QString target;
    command.run(118, [&] { target = form.outputFolderText() + name; });

    // The run never replaces or deletes a file it did not make: the input itself is split
    // where it lies, and a file already standing at the target is left alone.
    bool inPlace = false;
    bool occupied = false;
    StagedInput staged;
    command.run(120, [&] {
        if (SameFile(source, target)) {
            inPlace = true;
        } else if (EntryExists(target)) {
            occupied = true;
            throw Failure(
                QStringLiteral("%1 already exists; %2 was not split.").arg(target, source));
        } else {
            StageInput(source, target);
            staged.own(target);
        }
    });
    if (occupied) {
        return false;
    }

    ResolveInterval(command, form.dialogs(), form.intervalText(), interval);

    QString program;
    command.run(186, [&] { program = engine.path(); });
    QStringList arguments;
    command.run(188, [&] {
        arguments = {QStringLiteral("-split"), QString::number(interval), targetArgument(target)};
    });
    bool split = false;
    // Nothing to split when the copy failed.
    if (inPlace || staged.owned()) {
        command.run(192, [&] {
            const EngineRun run = RunAndWait(form, program, arguments, [&](int percent) {
                form.setProgressText(progressText(i, m, name, percent));
            });
            if (!run.succeeded()) {
                throw Failure(run.failureDescription());
            }
            split = true;
        });
    }
    command.run(198, [&] { staged.remove(); });
    return split;
}

}  // namespace

void batchSplitCommand(FormControls& form) {
    if (runGoing) {
        return;
    }
    const RunGoing going;
    Dialogs& dialogs = form.dialogs();
    LabelledCommand command(dialogs, QStringLiteral("PushButton2_Click"));

    if (!command.branch(100, [&] { return form.inputList().count() >= 1; })) {
        command.run(214, [&] {
            dialogs.messageBox(QStringLiteral("No files added."), applicationTitle());
        });
        return;
    }
    QByteArray image;
    command.run(102, [&] { image = ReadEngineImage(); });
    EngineFile engine(form.programDirectory());
    command.run(104, [&] { engine.write(image); });
    image = QByteArray();

    int n = 0;  // stays 0 when the count cannot be read, so the loop still ends
    command.run(106, [&] { n = form.inputList().count(); });
    qint32 interval = 0;
    int splitCount = 0;
    for (int i = 1; i <= n; ++i) {
        if (form.closing()) {
            throw CommandAbandoned{};
        }
        if (splitPass(form, command, engine, i, interval)) {
            ++splitCount;
        }
    }

    command.run(202, [&] { engine.remove(); });
    // A run in which no file was split must not read as a success.
    command.run(208, [&] {
        dialogs.messageBox(
            splitCount > 0 ? QStringLiteral("Done.") : QStringLiteral("No file was split."),
            applicationTitle());
    });
    command.run(210, [&] {
        form.setProgress(0);
        form.setProgressText(QString());
    });
    command.run(212, [&] { form.setPointer(Pointer::Default); });
}
