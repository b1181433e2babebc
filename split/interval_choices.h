#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <span>

class LabelledCommand;
class Dialogs;

// One entry of the interval drop-down. Entries that ask for a number have a prompt and a
// factor instead of fixed seconds.
struct IntervalChoice {
    const char16_t* caption;
    const char16_t* searchText;  // the caption without its leading "Split "
    int testLabel;
    qint32 seconds;  // fixed entries
    int valueLabel;
    const char16_t* prompt = nullptr;  // entries that ask for a number
    qint32 factor = 1;                 // seconds per unit typed
    int multiplyLabel = 0;             // the statement that multiplies by the factor
};

// The fifteen entries, in drop-down order.
std::span<const IntervalChoice> IntervalChoices();

// Reads text typed as a number in the given locale: blanks around it, digit grouping and a
// decimal separator are accepted, a fraction is rounded half to even. Throws Failure for text
// that is no number (the empty text included) and for a number outside the 32-bit range.
qint32 toWholeNumber(const QString& text, const QLocale& locale = QLocale());

// Multiplies within the 32-bit range; throws Failure on overflow.
qint32 multiplyWholeNumber(qint32 value, qint32 factor);

// Turns the selected drop-down text into the seconds for one file, asking for the number where
// the entry wants one. Runs as statements 124 to 184 of the batch run: a failure is reported
// under its label, and interval keeps or gets the value the resume rules give.
void ResolveInterval(LabelledCommand& command, Dialogs& dialogs, const QString& comboText,
                     qint32& interval, const QLocale& locale = QLocale());
