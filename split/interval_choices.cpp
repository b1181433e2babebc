/*
 * Lists the 15 interval choices in combo order and turns the chosen combo text into whole seconds.
 * ResolveInterval tests each choice's search text under its own label and takes the first one the
 * combo text contains. A fixed choice sets its seconds; an x choice asks for a number, rounds it
 * to a qint32 and multiplies it by the unit. Any value outside qint32 raises Failure.
 */
#include "split/interval_choices.h"

#include <array>
#include <cmath>
#include <limits>

#include "app/app_title.h"
#include "app/dialogs.h"
#include "errors/failure.h"
#include "errors/labelled_command.h"

namespace {

// The x seconds row has factor 1, so its multiply step never runs; x minutes with 2 entered gives
// 2 × 60 = 120.
constexpr std::array<IntervalChoice, 15> kChoices{{
    {u"Split every 1 second", u"every 1 second", 124, 1, 126},
    {u"Split every 5 seconds", u"every 5 seconds", 128, 5, 130},
    {u"Split every 10 seconds", u"every 10 seconds", 132, 10, 134},
    {u"Split every 30 seconds", u"every 30 seconds", 136, 30, 138},
    {u"Split every x seconds", u"every x seconds", 140, 0, 142, u"Enter seconds: ", 1, 0},
    {u"Split every 1 minute", u"every 1 minute", 144, 60, 146},
    {u"Split every 5 minutes", u"every 5 minutes", 148, 300, 150},
    {u"Split every 10 minutes", u"every 10 minutes", 152, 600, 154},
    {u"Split every 15 minutes", u"every 15 minutes", 156, 900, 158},
    {u"Split every 20 minutes", u"every 20 minutes", 160, 1200, 162},
    {u"Split every 30 minutes", u"every 30 minutes", 164, 1800, 166},
    {u"Split every x minutes", u"every x minutes", 168, 0, 170, u"Enter minutes: ", 60, 172},
    {u"Split every 1 hour", u"every 1 hour", 174, 3600, 176},
    {u"Split every 2 hours", u"every 2 hours", 178, 7200, 180},
    {u"Split every x hours", u"every x hours", 182, 0, 184, u"Enter hours: ", 3600, 184},
}};

// Both qint32 limits are exact in double, so the range test on the rounded value is exact.
constexpr double kLowest = std::numeric_limits<qint32>::min();
constexpr double kHighest = std::numeric_limits<qint32>::max();

Failure outOfRange(const QString& number) {
    return Failure(QStringLiteral("Overflow: %1 is outside the whole numbers from %2 to %3.")
                       .arg(number)
                       .arg(std::numeric_limits<qint32>::min())
                       .arg(std::numeric_limits<qint32>::max()));
}

}  // namespace

std::span<const IntervalChoice> IntervalChoices() {
    return kChoices;
}

qint32 toWholeNumber(const QString& text, const QLocale& locale) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        throw Failure(QStringLiteral("No number was entered."));
    }
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    if (!ok || std::isnan(value)) {
        throw Failure(QStringLiteral("\"%1\" is not a number.").arg(trimmed));
    }
    // Example: "2.5" gives 2 and "3.5" gives 4; infinity fails the range test.
    const double rounded = std::nearbyint(value);  // the default mode: half to even
    if (!(rounded >= kLowest && rounded <= kHighest)) {
        throw outOfRange(trimmed);
    }
    return static_cast<qint32>(rounded);
}

qint32 multiplyWholeNumber(qint32 value, qint32 factor) {
    qint32 product = 0;
    if (qMulOverflow(value, factor, &product)) {
        // Example: 600000 hours × 3600 is 2,160,000,000, above 2,147,483,647, so the product is
        // refused.
        throw outOfRange(QStringLiteral("%1 × %2").arg(value).arg(factor));
    }
    return product;
}

void ResolveInterval(LabelledCommand& command, Dialogs& dialogs, const QString& comboText,
                     qint32& interval, const QLocale& locale) {
    for (const IntervalChoice& choice : kChoices) {
        const QString searchText = QString::fromUtf16(choice.searchText);
        // When no choice matches, interval keeps the value it came in with.
        if (!command.branch(choice.testLabel, [&] { return comboText.contains(searchText); })) {
            continue;
        }
        if (!choice.prompt) {
            command.run(choice.valueLabel, [&] { interval = choice.seconds; });
            return;
        }
        command.run(choice.valueLabel, [&] {
            // Empty input fails here as "No number was entered."
            interval = toWholeNumber(
                dialogs.inputBox(QString::fromUtf16(choice.prompt), applicationTitle(), QString()),
                locale);
        });
        if (choice.factor != 1) {
            command.run(choice.multiplyLabel,
                        [&] { interval = multiplyWholeNumber(interval, choice.factor); });
        }
        return;
    }
}
