// The splash window, the copyright viewer and the input dialog.

#include "dialogs/copyright.h"
#include "dialogs/input.h"
#include "dialogs/splash_screen.h"
#include "module/bible.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "support/gui_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

std::string Bytes(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// One message box as the hook received it; the buttons asked for are not kept.
struct Message {
    QString caption;
    QString text;
};

} // namespace

// Qt Test pairs a slot with its rows by name, so progress_data must be renamed together with
// progress. One object serves all rows, which is why state lives in locals and not in members.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot of this name by itself after each row; it is not run as a test.
    void cleanup();

    void progress_data();
    void progress();
    void splashPicture_data();
    void splashPicture();

    void inputLayout_data();
    void inputLayout();
    void inputKeys_data();
    void inputKeys();

    void copyrightButton_data();
    void copyrightButton();
    void copyrightLinks_data();
    void copyrightLinks();
};

// Runs also when a check has failed and left the test early. The hooks capture locals of the test
// by reference, so one left in place would write to destroyed lists at the next message or link.
void DialogsTest::cleanup() {
    platform::SetMessageHook(nullptr);
    platform::SetShellHook(nullptr);
}

void DialogsTest::progress_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("advance"); // AdvanceProgress by `value`, else SetProgress to it
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("position");

    // 90 + 20 would be 110 and is held at 100.
    QTest::newRow("advance past the end stops at 100") << 90 << true << 20 << 100;
    QTest::newRow("advance within the range") << 20 << true << 5 << 25;
    // 10 - 30 would be -20 and is held at 0.
    QTest::newRow("advance below 0 stops at 0") << 10 << true << -30 << 0;
    // Setting ignores the start value: 250 itself is cut to 100, nothing is added to 20.
    QTest::newRow("set beyond the range") << 20 << false << 250 << 100;
    QTest::newRow("set below the range") << 50 << false << -1 << 0;
}

void DialogsTest::progress() {
    QFETCH(int, start);
    QFETCH(bool, advance);
    QFETCH(int, value);
    TProgressForm form;
    form.show();
    // A new window already stands at 20, before any progress is reported.
    QCOMPARE(form.Position(), 20);
    form.SetProgress("start", start);

    const QString status = QString::fromUtf8("Загрузка модулей...");
    if (advance)
        form.AdvanceProgress(Bytes(Cp1251(status)), value);
    else
        form.SetProgress(Bytes(Cp1251(status)), value);

    // QTEST compares with the named column of the current row. Position and the bar are checked
    // separately because they must agree.
    QTEST(form.Position(), "position");
    QTEST(form.ProgressBar->value(), "position");
    QCOMPARE(form.StatusText->text(), status);

    // Changing only the text must leave the position reached above.
    form.SetProgressText(Bytes(Cp1251(QString::fromUtf8("Словари"))));
    QCOMPARE(form.StatusText->text(), QString::fromUtf8("Словари"));
    QTEST(form.Position(), "position");

    QCOMPARE(form.ProgressBar->height(), 11);
    // QRect::bottom() is y + height - 1, so one is added to get the first row below the text,
    // where the bar has to start.
    QCOMPARE(form.StatusText->geometry().bottom() + 1, form.ProgressBar->y());
    QCOMPARE(form.ProgressBar->geometry().bottom() < form.height(), true);
}

void DialogsTest::splashPicture_data() {
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("picture stretched over the window") << true;
    QTest::newRow("no picture: the program name") << false;
}

void DialogsTest::splashPicture() {
    QFETCH(bool, withPicture);
    QTemporaryDir dir;
    // Nothing is ever saved under this name, so without a picture the form gets a path to a file
    // that does not exist.
    QString path = dir.filePath("missing.png");
    if (withPicture) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkRed);
        path = dir.filePath("splash.png");
        QVERIFY(picture.save(path));
    }
    TProgressForm form(path);
    form.show();
    QCOMPARE(form.objectName(), QStringLiteral("ProgressForm"));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form.palette().color(QPalette::Window), QColor(255, 115, 47));
    // The picture is only 40 x 30, yet its label must cover the whole window.
    QCOMPARE(form.Image1->geometry(), form.rect());
    // The equality checks both ways: with a picture there is a pixmap and no text, without one
    // there is text and no pixmap.
    QCOMPARE(!form.Image1->pixmap().isNull(), withPicture);
    QCOMPARE(form.Image1->text().isEmpty(), withPicture);
    if (!withPicture)
        QCOMPARE(form.Image1->text(), QStringLiteral("Lectorix"));
}

void DialogsTest::inputLayout_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("one line") << 0;
    QTest::newRow("several lines") << 1;
}

void DialogsTest::inputLayout() {
    QFETCH(int, mode);
    TInputForm form;
    // setProperty with an undeclared name would merely create a dynamic property, so Mode() is
    // read back below to show that the value arrived.
    form.setProperty("Mode", mode);
    form.show();
    QCOMPARE(form.Mode(), mode);
    QWidget* control = mode == 0 ? static_cast<QWidget*>(form.Edit1) : form.Memo1;
    QCOMPARE(form.Edit1->isVisible(), mode == 0);
    QCOMPARE(form.Memo1->isVisible(), mode == 1);
    QCOMPARE(control->y(), 8);
    // The positions are derived from each other, not fixed: a control 20 high puts the button at 8
    // + 20 + 10 = 38, and a button 25 high then makes the window 38 + 25 + 35 = 98 high.
    QCOMPARE(form.OKButton->y(), control->y() + control->height() + 10);
    QCOMPARE(form.height(), form.OKButton->y() + form.OKButton->height() + 35);
    QCOMPARE(form.OKButton->text(), QStringLiteral("OK"));
    QCOMPARE(form.focusWidget(), control);
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
}

// The text column is the caller's string after the dialog has ended, so a cancelled row expects
// the starting text again, whatever was typed.
void DialogsTest::inputKeys_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed"); // '\n' is Enter, '\x1b' is Esc
    QTest::addColumn<bool>("clickOK");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("text");

    QTest::newRow("one line: Enter accepts the starting text") << 0 << "Gen 1:1"
                                                               << "\n"
                                                               << false << true << "Gen 1:1";
    // Depends on the starting text being selected on opening; otherwise the result would be
    // "GenExo 2".
    QTest::newRow("one line: typing replaces the selected starting text, Enter accepts")
        << 0 << "Gen"
        << "Exo 2\n"
        << false << true << "Exo 2";
    QTest::newRow("one line: Esc cancels") << 0 << "Gen"
                                           << " 1:1\x1b" << false << false << "Gen";
    QTest::newRow("one line: the button accepts") << 0 << ""
                                                  << "love" << true << true << "love";
    // Enter must reach the memo as a line break here, so only the button can end the dialog with
    // OK.
    QTest::newRow("several lines: Enter adds a line, the button accepts")
        << 1 << ""
        << "first\nsecond" << true << true << "first\nsecond";
    QTest::newRow("several lines: Esc cancels") << 1 << "note"
                                                << "\nmore\x1b" << false << false << "note";
}

void DialogsTest::inputKeys() {
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(bool, clickOK);
    QFETCH(int, mode);
    bool stillOpenBeforeClick = false;
    QObject context;
    // Has to be queued before Ask, which does not return until the dialog is closed.
    WhenModal(&context, [&](QWidget* modal) {
        auto* form = qobject_cast<TInputForm*>(modal);
        QVERIFY(form);
        QWidget* focus = form->focusWidget();
        QCOMPARE(focus, mode == 0 ? static_cast<QWidget*>(form->Edit1) : form->Memo1);
        for (const QChar c : typed) {
            // Enter and Esc are sent as key presses, since it is the key and not a character that
            // ends the dialog or breaks the line.
            if (c == '\n')
                QTest::keyClick(focus, Qt::Key_Return);
            else if (c == '\x1b')
                QTest::keyClick(focus, Qt::Key_Escape);
            else
                QTest::keyClicks(focus, QString(c));
        }
        if (clickOK) {
            // Shows that the typed keys, Enter in the memo among them, had not already closed the
            // dialog before the button was clicked.
            stillOpenBeforeClick = form->isVisible();
            QTest::mouseClick(form->OKButton, Qt::LeftButton);
        }
    });

    QWidget parent;
    QString text = start;
    // The text goes in as the starting value and comes back through the same variable.
    const bool accepted = TInputForm::Ask(&parent, QStringLiteral("Bookmark"), mode, text);

    QTEST(accepted, "accepted");
    QTEST(text, "text");
    if (clickOK)
        QVERIFY(stillOpenBeforeClick);
}

void DialogsTest::copyrightButton_data() {
    QTest::addColumn<QString>("copyright");
    QTest::addColumn<QByteArray>("file"); // "<none>": no copyright.htm
    QTest::addColumn<QString>("message"); // %1: the module folder
    QTest::addColumn<QString>("caption"); // of the viewer; empty when not shown
    QTest::addColumn<QString>("notFound"); // the language's text; empty: the default

    QTest::newRow("no copyright text: the title line")
        << "" << QByteArray("<p>text</p>") << "KJV Genesis 1 (public domain)"
        << "" << "";
    QTest::newRow("missing copyright.htm")
        << "Public Domain" << QByteArray("<none>") << "File not found: %1copyright.htm"
        << "" << "";
    // The caller's text carries %s, which must be replaced by the full path of the file.
    QTest::newRow("missing copyright.htm, in the interface language")
        << "Public Domain" << QByteArray("<none>")
        << QString::fromUtf8("Файл не найден: %1copyright.htm") << ""
        << QString::fromUtf8("Файл не найден: %s");
    QTest::newRow("viewer shows the file")
        << "Public Domain" << QByteArray("<p>Printed 1769</p>") << ""
        << "Copyright (c) Public Domain" << "";
    QTest::newRow("Cyrillic copyright text")
        << QString::fromUtf8("РБО") << QByteArray("<p>Printed 1876</p>") << ""
        << QString::fromUtf8("Copyright (c) РБО") << "";
}

void DialogsTest::copyrightButton() {
    QFETCH(QString, copyright);
    QFETCH(QByteArray, file);
    QTemporaryDir dir;
    const QString folder = dir.filePath("rst") + "/";
    if (file != "<none>")
        WriteFile(dir, "rst/copyright.htm", file);
    else
        QDir().mkpath(folder);

    TBible module;
    // The folder ends in a slash, because the expected message is the folder followed directly by
    // the file name.
    module.ModuleFolder = folder.toStdString();
    module.Copyright = Bytes(Cp1251(copyright));
    module.DesiredFontCharset = 204;

    QList<Message> messages;
    // Answers at once, so no real message box opens and blocks the test.
    platform::SetMessageHook(
        [&messages](const QString& caption, const QString& text, platform::Buttons) {
            messages << Message{caption, text};
            return platform::Answer::Ok;
        });
    QString shownCaption;
    QString shownText;
    QObject context;
    WhenModal(&context, [&](QWidget* modal) {
        // The cast gives null for another window and for none at all, so the captured caption and
        // text stay empty in rows that end in a message.
        auto* viewer = qobject_cast<TCopyrightForm*>(modal);
        if (!viewer)
            return;
        shownCaption = viewer->windowTitle();
        shownText = viewer->Browser->toPlainText();
        // The key goes to the browser inside the viewer, which must not keep Esc to itself.
        QTest::keyClick(viewer->Browser, Qt::Key_Escape);
        QVERIFY(!viewer->isVisible());
    });

    QWidget parent;
    QFETCH(QString, notFound);
    // The call without the last argument is what tests the default wording.
    if (notFound.isEmpty())
        ShowCopyright(&parent, module, QStringLiteral("KJV Genesis 1 (public domain)"));
    else
        ShowCopyright(&parent, module, QStringLiteral("KJV Genesis 1 (public domain)"), notFound);

    QFETCH(QString, message);
    QFETCH(QString, caption);
    if (message.isEmpty()) {
        QVERIFY(messages.isEmpty());
    } else {
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.front().text, QString(message).replace("%1", folder));
    }
    // Checked in every row: an empty caption means that no viewer was seen.
    QCOMPARE(shownCaption, caption);
    if (!caption.isEmpty()) {
        QVERIFY(shownText.startsWith("Printed"));
        // The closed viewer stays behind as a hidden child of the parent window and can still be
        // found there.
        auto* viewer = parent.findChild<TCopyrightForm*>();
        QVERIFY(viewer);
        QVERIFY(!viewer->isVisible());
        QCOMPARE(viewer->objectName(), QStringLiteral("CopyrightForm"));
    } else {
        QVERIFY(!parent.findChild<TCopyrightForm*>());
    }
}

// Only the http and https rows expect the shell; the other targets must be left unhandled, without
// a question.
void DialogsTest::copyrightLinks_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("toShell");

    QTest::newRow("web link") << "http://example.org/licence.htm" << true;
    QTest::newRow("secure web link") << "https://example.org/" << true;
    QTest::newRow("mail link") << "mailto:x" << false;
    QTest::newRow("relative page") << "licence.htm" << false;
    QTest::newRow("anchor") << "#top" << false;
    QTest::newRow("command") << "go kjv 1 1 1 0" << false;
}

void DialogsTest::copyrightLinks() {
    QFETCH(QString, target);
    QFETCH(bool, toShell);
    QStringList opened;
    platform::SetShellHook([&opened](const QString& link) {
        opened << link;
        return true;
    });

    // A web link asks first, showing its address: Cancel keeps it in.
    QStringList asked;
    platform::Answer answer = platform::Answer::Cancel;
    // Reads answer by reference, so the same hook says Cancel to the first click and Ok to the
    // second.
    platform::SetMessageHook([&](const QString&, const QString& text, platform::Buttons) {
        asked << text;
        return answer;
    });

    TCopyrightForm form;
    bool handled = false;
    emit form.Browser->HotSpotClicked(target, &handled);
    // A web link counts as handled even when the user cancels, but nothing may have been opened.
    QCOMPARE(handled, toShell);
    QVERIFY(opened.isEmpty());
    QCOMPARE(asked.size(), toShell ? 1 : 0);
    if (toShell)
        QVERIFY2(asked[0].contains(target), qPrintable(asked[0]));

    answer = platform::Answer::Ok;
    // Reset, or the true left by the first click would hide a second one that was not handled.
    handled = false;
    emit form.Browser->HotSpotClicked(target, &handled);
    QCOMPARE(handled, toShell);
    // One entry exactly: the cancelled click must not be made up for later.
    QCOMPARE(opened, toShell ? QStringList{target} : QStringList{});
    platform::SetMessageHook(nullptr);
}

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
