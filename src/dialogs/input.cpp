/*
 * Lets the user type one line or several in a small modal dialog and hands the text back. Both
 * text controls exist from the start; mode_ decides which one is shown, read and written, so the
 * mode has to be set before the text. Keys reach FormKeyPress by two ways, the event filter on the
 * controls and the dialog's own keyPressEvent. FormShow places the controls by hand and runs again
 * on each show.
 */
#include "dialogs/input.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kWidth = 380;
constexpr int kMargin = 8;
constexpr int kMemoHeight = 120;

} // namespace

TInputForm::TInputForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("InputForm"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the OK button instead of being typed into the text.
    Memo1->setTabChangesFocus(true);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // Enter is handled by the dialog itself, as the mode says.
    OKButton->setAutoDefault(false);
    OKButton->setDefault(false);

    for (QWidget* control : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Memo1),
                             static_cast<QWidget*>(OKButton)})
        control->installEventFilter(this);
    connect(OKButton, &QPushButton::clicked, this, &TInputForm::OKButtonClick);

    // The form is still hidden, so SetMode does no layout here and FormShow is called for it.
    SetMode(OneLine);
    FormShow();
}

void TInputForm::SetMode(int mode) {
    // Any value but MultiLine counts as OneLine, so a mode of 7 gives one line. Text already typed
    // is not carried over to the other control.
    mode_ = mode == MultiLine ? MultiLine : OneLine;
    if (isVisible())
        FormShow();
}

QString TInputForm::Text() const {
    return mode_ == MultiLine ? Memo1->toPlainText() : Edit1->text();
}

void TInputForm::SetText(const QString& text) {
    if (mode_ == MultiLine)
        Memo1->setPlainText(text);
    else
        Edit1->setText(text);
}

bool TInputForm::Ask(QWidget* parent, const QString& caption, int mode, QString& text) {
    TInputForm form(parent);
    if (parent)
        form.setFont(parent->font());
    form.setWindowTitle(caption);
    // The box is named for the question the caption asks.
    form.Edit1->setAccessibleName(caption);
    form.Memo1->setAccessibleName(caption);
    // SetText writes to the control of the current mode, so this order matters.
    form.SetMode(mode);
    form.SetText(text);
    if (form.exec() != QDialog::Accepted)
        return false;
    text = form.Text();
    return true;
}

void TInputForm::OKButtonClick() {
    accept();
}

void TInputForm::CancelButtonClick() {
    reject();
}

void TInputForm::showEvent(QShowEvent* event) {
    // The layout fixes the size first, as the centring below measures the frame.
    FormShow();
    QDialog::showEvent(event);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        const QRect frame = frameGeometry();
        move(area.x() + (area.width() - frame.width()) / 2,
             area.y() + (area.height() - frame.height()) / 2);
    }
}

void TInputForm::FormShow() {
    const bool multiLine = mode_ == MultiLine;
    Edit1->setVisible(!multiLine);
    Memo1->setVisible(multiLine);
    QWidget* control = multiLine ? static_cast<QWidget*>(Memo1) : static_cast<QWidget*>(Edit1);

    const int controlHeight = multiLine ? kMemoHeight : Edit1->sizeHint().height();
    control->setGeometry(kMargin, 8, kWidth - 2 * kMargin, controlHeight);
    const QSize button = OKButton->sizeHint().expandedTo(QSize(80, 0));
    // The button ends at the right margin: 80 wide, it starts at 380 - 8 - 80 = 292, and in
    // multi-line mode at a height of 8 + 120 + 10 = 138.
    OKButton->setGeometry(kWidth - kMargin - button.width(), control->y() + control->height() + 10,
                          button.width(), button.height());

    setFixedSize(kWidth, OKButton->y() + OKButton->height() + 35);

    control->setFocus();
}

bool TInputForm::FormKeyPress(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        CancelButtonClick();
        return true;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // In multi-line mode Enter is not taken, so the memo gets it as a new line.
    if (enter && mode_ == OneLine) {
        OKButtonClick();
        return true;
    }
    return false;
}

bool TInputForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (FormKeyPress(key))
        return true;
    // Reached in multi-line mode only, since FormKeyPress takes Enter in the other. The button is
    // not auto-default and would not react to Enter by itself.
    if (watched == OKButton && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        OKButton->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TInputForm::keyPressEvent(QKeyEvent* event) {
    if (FormKeyPress(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
