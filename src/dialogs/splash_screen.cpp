/*
 * Shows a frameless start window with a picture, a status line and a progress bar, all placed by
 * hand in FormShow. The caller reports steps through SetProgress, AdvanceProgress or
 * SetProgressText, and each of them ends by running pending events, so the window repaints
 * although the caller has not returned to the event loop. The progress value is kept in the bar
 * itself.
 */
#include "dialogs/splash_screen.h"

#include "text/codepage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;
constexpr int kBarHeight = 11;
constexpr int kMargin = 8;

// Goes through UTF-8, because fromStdString expects that encoding and would garble non-ASCII text
// in the system code page.
QString FromSystemCodePage(const std::string& text) {
    return QString::fromStdString(ToUtf8(text, SystemCodePage()));
}

} // namespace

TProgressForm::TProgressForm(const QString& picturePath, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Lectorix"));
    // The window is still hidden, so Qt holds the resize event back until it is shown; resizeEvent
    // therefore can't run FormShow before the children below exist.
    resize(kWidth, kHeight);

    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 115, 47));
    setPalette(colours);
    // Without this a child widget would not paint the palette's colour. It shows where the picture
    // is missing or transparent.
    setAutoFillBackground(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setScaledContents(true);

    // Created after Image1 and so stacked above it, which matters because the picture covers the
    // whole window.
    StatusText = new QLabel(QStringLiteral("Loading..."), this);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    StatusText->setAttribute(Qt::WA_TranslucentBackground);
    StatusText->setStyleSheet(QStringLiteral("color: black; background: transparent;"));

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    // The bar starts at 20, so a first AdvanceProgress of 10 leads to 30.
    ProgressBar->setValue(20);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedHeight(kBarHeight);
    ProgressBar->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid #800000; background: #ffe0cc; }"
                       "QProgressBar::chunk { background-color: #800000; }"));

    SetPicture(picturePath);
    FormShow();
}

// An empty path and a file that can't be loaded both leave the pixmap null and lead to the program
// name as text.
void TProgressForm::SetPicture(const QString& picturePath) {
    QPixmap picture;
    if (!picturePath.isEmpty())
        picture.load(picturePath);
    if (!picture.isNull()) {
        // Restores the scaling that the text branch switches off. The picture is stretched to the
        // window without keeping its proportions.
        Image1->setScaledContents(true);
        Image1->setPixmap(picture);
        return;
    }
    Image1->setPixmap(QPixmap());
    Image1->setScaledContents(false);
    QFont font = Image1->font();
    font.setPointSize(36);
    font.setBold(true);
    Image1->setFont(font);
    Image1->setStyleSheet(QStringLiteral("color: white;"));
    Image1->setText(QStringLiteral("Lectorix"));
}

void TProgressForm::SetProgress(const std::string& text, int position) {
    StatusText->setText(FromSystemCodePage(text));
    // A progress bar ignores values outside its range: going from 90 to 115 would leave it at 90,
    // while the clamp brings it to 100. The signal carries the clamped value.
    ProgressBar->setValue(std::clamp(position, ProgressBar->minimum(), ProgressBar->maximum()));
    emit ProgressChanged(StatusText->text(), ProgressBar->value());
    // Other handlers, including those for user input, can run inside this call, so the caller's
    // state must be consistent before it reports progress.
    QCoreApplication::processEvents();
}

// Counts from the clamped value, so an excess is lost: 90 plus 25 gives 100, and 10 less after
// that gives 90.
void TProgressForm::AdvanceProgress(const std::string& text, int amount) {
    SetProgress(text, Position() + amount);
}

// Leaves the bar alone and, unlike SetProgress, emits no ProgressChanged.
void TProgressForm::SetProgressText(const std::string& text) {
    StatusText->setText(FromSystemCodePage(text));
    QCoreApplication::processEvents();
}

int TProgressForm::Position() const {
    return ProgressBar->value();
}

void TProgressForm::showEvent(QShowEvent* event) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    FormShow();
    QWidget::showEvent(event);
}

void TProgressForm::resizeEvent(QResizeEvent* event) {
    FormShow();
    QWidget::resizeEvent(event);
}

void TProgressForm::FormShow() {
    Image1->setGeometry(0, 0, width(), height());
    // Placed before the label, which takes its position from the bar. At a height of 300 the bar
    // starts at 300 - 8 - 11 = 281, and a label 16 high sits right above it at 265.
    ProgressBar->setGeometry(kMargin, height() - kMargin - kBarHeight, width() - 2 * kMargin,
                             kBarHeight);
    const int labelHeight = StatusText->sizeHint().height();
    StatusText->setGeometry(kMargin, ProgressBar->y() - labelHeight, width() - 2 * kMargin,
                            labelHeight);
}

// Adds no separator, so the folder must end in one: "app/" gives "app/splash.png", but "app" gives
// "appsplash.png".
QString SplashPicturePath(const QString& programFolder) {
    return programFolder + QStringLiteral("splash.png");
}
