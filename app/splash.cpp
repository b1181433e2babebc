/*
 * Builds a frameless splash window laid out in twips. SplashShow fills it with the first file of
 * the Splash folder, grows the window to the picture plus a strip below it, and moves the check
 * box into that strip. A layer above the picture draws four frame lines. The layer reads them
 * through a reference to Splash::lines_, so lines assigned in SplashShow appear at its next paint.
 */
#include "app/splash.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "app/app_title.h"
#include "app/center_form.h"
#include "app/design_look.h"
#include "app/development_run.h"
#include "app/pause.h"
#include "app/program_files.h"
#include "app/twips.h"
#include "settings/settings_store.h"

namespace {

constexpr float kBelowPicture = 300;
constexpr float kCheckGap = 20;
constexpr float kLineReach = 10000;
constexpr float kLineInset = 10;

// Draws the four frame lines over the picture; Check1 stays above them.
class LineLayer : public QWidget {
public:
    LineLayer(const std::array<QLineF, 4>& lines, QWidget* parent)
        : QWidget(parent), lines_(lines) {
        // The layer covers the whole window, so mouse events must pass through it to the controls
        // under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
        // Lines are stored in twips. At 96 dpi the scale is 1/15, so 3000 twips land on pixel 200.
        const double scale = logicalDpiX() / 1440.0;
        for (const QLineF& line : lines_) {
            painter.drawLine(QLineF(line.p1() * scale, line.p2() * scale).toLine());
        }
    }

private:
    const std::array<QLineF, 4>& lines_;
};

}  // namespace

Splash::Splash(SettingsStore& settings, Dialogs& dialogs, const QString& programDirectory,
               QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool),
      Image1(new QLabel(this)),
      Check1(new QCheckBox(QStringLiteral("Hide this at next startup"), this)),
      settings_(settings),
      controlWrites_(dialogs),
      programDirectory_(programDirectory),
      image1_(120, 240, 1215, 855),
      check1_(120, 1200, 4215, 375),
      lineLayer_(new LineLayer(lines_, this)) {
    setObjectName(QStringLiteral("Splash"));
    paintWhite(this);
    place(this, QRectF(0, 0, 4560, 3030));

    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(Image1, image1_);

    Check1->setFont(arialBold(9));
    paintWhite(Check1);
    place(Check1, check1_);
    // The line layer was created after Check1 and would otherwise lie over it.
    Check1->raise();
    connect(Check1, &QCheckBox::clicked, this, &Splash::Check1_Click);
}

void Splash::place(QWidget* control, const QRectF& twips) {
    // Both axes are scaled by the vertical dpi.
    const double dpi = logicalDpiY();
    control->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height(), dpi));
}

void Splash::SplashShow() {
    if (settings_.splashHidden()) {
        return;
    }
    const QString folder = programFile(programDirectory_, QStringLiteral("Splash"));
    const QStringList names = OrdinaryFiles(folder, QStringLiteral("*.*"));
    const QString path = names.isEmpty() ? QString() : programFile(folder, names.first());
    if (path.isEmpty() || !FileExists(path)) {
        return;
    }
    const QPixmap picture(path);
    if (picture.isNull()) {
        // A file that is no picture shows nothing rather than an empty frame.
        return;
    }
    picturePath_ = path;
    setWindowTitle(applicationTitle());

    const float width = pixelsToTwips(picture.width(), logicalDpiX());
    const float height = pixelsToTwips(picture.height(), logicalDpiY()) + kBelowPicture;
    image1_ = QRectF(0, 0, width, height);
    Image1->setPixmap(picture);
    place(Image1, image1_);
    place(this, image1_);
    lineLayer_->setGeometry(rect());
    // Worked: a 200x100 picture at 96 dpi gives a width of 3000 twips and a height of
    // 1500+300=1800, so Check1's top moves to 1800-375-20=1405.
    check1_.moveTop(height - float(check1_.height()) - kCheckGap);
    place(Check1, check1_);
    // The left and top lines run far past the window and are clipped. The right and bottom ones
    // sit 10 twips in: at 96 dpi that is pixel 199 of a 200-pixel-wide window, so they stay
    // visible.
    lines_ = {QLineF(0, 0, 0, kLineReach), QLineF(0, 0, kLineReach, 0),
              QLineF(width - kLineInset, 0, width - kLineInset, kLineReach),
              QLineF(0, height - kLineInset, kLineReach, height - kLineInset)};

    show();
    CenterForm(*this);
    Pause(InDevelopmentEnvironment() ? 0.4 : 4.0);
    hide();
}

void Splash::Check1_Click(bool checked) {
    controlWrites_.run([&] {
        settings_.write(Setting::ShowAgain, checked ? QStringLiteral("1") : QStringLiteral("0"));
    });
}
