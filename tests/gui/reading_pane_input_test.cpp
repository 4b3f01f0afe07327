// The reading pane's input in the window: the keys routed by the control that
// has the focus, Page Down and Page Up turning chapters at the ends of the
// page, the verses and captions of the context menu, the quick passage dialog
// and the double click.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/reading_pane_input.h"
#include "dialogs/input.h"
#include "panes/xref_pane.h"
#include "platform/html_view.h"
#include "support/program_fixture.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// The window started on John 1 (twenty verses), small enough for the chapter
// to need scrolling, active and with the reading pane focused.
std::unique_ptr<TMainForm> StartOnJohn(const Program& program) {
    auto form = Start(program);
    form->resize(700, 320);
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the window is not active");
    form->ProcessCommand("go alt 2 1 1 0");
    form->Ui().Browser->setFocus();
    QApplication::processEvents();
    return form;
}

// A cursor over the displayed text `text` of the reading pane, `offset`
// characters into it.
QTextCursor At(THtmlView* view, const QString& text, int offset = 0) {
    QTextCursor found = view->document()->find(text);
    if (found.isNull())
        return found;
    found.setPosition(found.selectionStart() + offset);
    return found;
}

void Select(THtmlView* view, const QString& from, const QString& to) {
    QTextCursor cursor = At(view, from, 3);
    cursor.setPosition(At(view, to, 3).position(), QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
}

// Opens the context menu as a right click at the text `text` does, without
// showing it.
void PopupAt(TMainForm& form, const QString& text) {
    THtmlView* view = form.Ui().Browser;
    view->ensureCursorVisible();
    const QPoint point = view->cursorRect(At(view, text, 2)).center();
    QMenu* menu = form.Ui().BrowserPopupMenu;
    menu->setProperty("popupComponent", QVariant::fromValue<QObject*>(view));
    menu->setProperty("popupPosition", point);
    emit menu->aboutToShow();
}

int Maximum(THtmlView* view) {
    return view->verticalScrollBar()->maximum();
}

} // namespace

class ReadingPaneInputTest : public QObject {
    Q_OBJECT

private slots:
    // Each row: the key, the control with the focus, and the chapter and the
    // address box's text after the key; the window starts on chapter 2 with
    // "abc" selected in the address box.
    void keysFollowTheFocusedControl_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("edit");
        QTest::newRow("Ctrl+X in the reading pane") << "Ctrl+X"
                                                    << "Browser" << 3 << "abc";
        QTest::newRow("Ctrl+Z in the reading pane") << "Ctrl+Z"
                                                    << "Browser" << 1 << "abc";
        QTest::newRow("Ctrl+X in a list") << "Ctrl+X"
                                          << "HistoryLB" << 3 << "abc";
        QTest::newRow("Ctrl+X in the address box") << "Ctrl+X"
                                                   << "GoEdit" << 2 << "";
        QTest::newRow("Ctrl+Z in the address box") << "Ctrl+Z"
                                                   << "GoEdit" << 2 << "abc";
        QTest::newRow("Backspace in the address box") << "Backspace"
                                                      << "GoEdit" << 2 << "";
        QTest::newRow("Ctrl+Z in the memo editor") << "Ctrl+Z"
                                                   << "TREMemo" << 2 << "abc";
        QTest::newRow("Ctrl+X in the memo editor") << "Ctrl+X"
                                                   << "TREMemo" << 2 << "abc";
    }

    void keysFollowTheFocusedControl() {
        QFETCH(QString, key);
        QFETCH(QString, focus);
        QFETCH(int, chapter);
        QFETCH(QString, edit);
        Program program;
        auto form = StartOnJohn(program);
        TMainFormUi& ui = form->Ui();
        form->ProcessCommand("go alt 2 2 1 0");
        ui.MainPages->setCurrentWidget(focus == QLatin1String("TREMemo") ? ui.MemoTab : ui.GoTab);
        QApplication::processEvents();
        ui.GoEdit->setText(QStringLiteral("abc"));
        ui.GoEdit->selectAll();
        QWidget* target = form->findChild<QWidget*>(focus);
        QVERIFY(target);
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);
        const QKeySequence sequence(key);
        QTest::keyClick(target, sequence[0].key(), sequence[0].keyboardModifiers());
        QCOMPARE(form->MainBook.CurrentChapter, chapter);
        QCOMPARE(ui.GoEdit->text(), edit);
        if (focus == QLatin1String("GoEdit") && key == QLatin1String("Ctrl+X")) {
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("abc"));
            QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier); // undone in the box
            QCOMPARE(ui.GoEdit->text(), QStringLiteral("abc"));
        }
    }

    void historyKeysAndShiftSelection() {
        Program program;
        auto form = StartOnJohn(program);
        TMainFormUi& ui = form->Ui();
        form->ProcessCommand("go alt 2 3 1 0");
        ui.Browser->setFocus();
        QTest::keyClick(ui.Browser, Qt::Key_Backspace);
        QCOMPARE(form->MainBook.CurrentChapter, 1);
        QTest::keyClick(ui.Browser, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(form->MainBook.CurrentChapter, 3);
        QTest::keyClick(ui.Browser, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(form->MainBook.CurrentChapter, 1);

        // Shift and the arrows select; letting the keys go keeps the selection.
        ui.Browser->setTextCursor(At(ui.Browser, QStringLiteral("AB John 1:1")));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(ui.Browser, Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(ui.Browser->textCursor().hasSelection());
        QVERIFY(ui.Browser->textCursor().selectedText().contains(QStringLiteral("John 1:2")));
        QCOMPARE(form->MainBook.CurrentChapter, 1);

        // Function keys open their pages from any control; F3 also with Shift.
        ui.MainPages->setVisible(false);
        QTest::keyClick(ui.Browser, Qt::Key_F3, Qt::ShiftModifier);
        QVERIFY(!ui.MainPages->isHidden());
        QCOMPARE(ui.MainPages->currentWidget(), ui.SearchTab);
        QTest::keyClick(ui.SearchCB, Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(ui.MainPages->currentWidget(), ui.DicTab);
    }

    void pageKeysTurnChaptersAtTheEnds() {
        Program program;
        auto form = StartOnJohn(program);
        THtmlView* browser = form->Ui().Browser;
        QVERIFY(Maximum(browser) > 0);

        // Page Down scrolls through the chapter and turns it only at its end.
        int presses = 0;
        int lastPosition = -1;
        while (form->MainBook.CurrentChapter == 1 && presses < 100) {
            lastPosition = browser->Position();
            QTest::keyClick(browser, Qt::Key_PageDown);
            ++presses;
        }
        QCOMPARE(form->MainBook.CurrentChapter, 2);
        QVERIFY(presses > 1);
        QVERIFY(lastPosition > 0);
        QCOMPARE(browser->Position(), 0);

        // Page Up at the top: the end of the previous chapter.
        QTest::keyClick(browser, Qt::Key_PageUp);
        QCOMPARE(form->MainBook.CurrentChapter, 1);
        QApplication::processEvents();
        QCOMPARE(browser->Position(), Maximum(browser));

        // Shift with Page Down selects and turns nothing.
        browser->setTextCursor(At(browser, QStringLiteral("AB John 1:20")));
        QTest::keyClick(browser, Qt::Key_PageDown, Qt::ShiftModifier);
        QCOMPARE(form->MainBook.CurrentChapter, 1);

        // At the top of the first chapter of the first book the page stays.
        form->ProcessCommand("go alt 1 1 1 0");
        QTest::keyClick(browser, Qt::Key_PageUp);
        QCOMPARE(form->MainBook.CurrentBook, 1);
        QCOMPARE(form->MainBook.CurrentChapter, 1);
        QCOMPARE(browser->Position(), 0);
    }

    void contextMenuKnowsPointerAndSelectionVerses() {
        Program program;
        auto form = StartOnJohn(program);
        TMainFormUi& ui = form->Ui();
        THtmlView* browser = ui.Browser;
        ui.miCopyPassage->setText(QStringLiteral("Copy passage"));
        ui.miAddBookmark->setText(QStringLiteral("Add a bookmark"));

        Select(browser, QStringLiteral("AB John 1:3"), QStringLiteral("AB John 1:5"));
        PopupAt(*form, QStringLiteral("AB John 1:2"));
        QCOMPARE(form->PointerVerse, 2);
        QCOMPARE(form->SelectionFirstVerse, 3);
        QCOMPARE(form->SelectionLastVerse, 5);
        QCOMPARE(ui.miCopyPassage->text(), QStringLiteral("Copy \"John 1:3-5\""));
        QCOMPARE(ui.miAddBookmark->text(), QStringLiteral("Add a \"John 1:2\""));

        // Opened again, now with the selection the other way and inside one
        // verse: one passage in the captions, the passage item disabled.
        QTextCursor backwards = At(browser, QStringLiteral("AB John 1:4"), 8);
        backwards.setPosition(At(browser, QStringLiteral("AB John 1:4"), 2).position(),
                              QTextCursor::KeepAnchor);
        browser->setTextCursor(backwards);
        PopupAt(*form, QStringLiteral("AB John 1:7"));
        QCOMPARE(form->PointerVerse, 7);
        QCOMPARE(form->SelectionFirstVerse, 4);
        QCOMPARE(form->SelectionLastVerse, 4);
        QVERIFY(!ui.miCopyPassage->isEnabled());
        QCOMPARE(ui.miCopyPassage->text(), QStringLiteral("Copy"));
        QCOMPARE(ui.miAddBookmark->text(), QStringLiteral("Add a \"John 1:7\""));

        // The selection from a later verse back to an earlier one.
        Select(browser, QStringLiteral("AB John 1:9"), QStringLiteral("AB John 1:6"));
        PopupAt(*form, QStringLiteral("AB John 1:1"));
        QCOMPARE(form->SelectionFirstVerse, 6);
        QCOMPARE(form->SelectionLastVerse, 9);
        QCOMPARE(form->PointerVerse, 1);
    }

    void quickPassageDialogOpensTheTypedPassage() {
        Program program;
        auto form = StartOnJohn(program);
        TMainFormUi& ui = form->Ui();
        QString offered;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<TInputForm*>(QApplication::activeModalWidget())) {
                answer.stop();
                offered = dialog->Edit1->text();
                dialog->Edit1->setText(QStringLiteral("Jn 3:16"));
                dialog->OKButton->click();
            }
        });
        answer.start(0);
        ui.GoEdit->setFocus();
        QTest::keyClick(ui.GoEdit, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(offered, QStringLiteral("John1"));
        QCOMPARE(form->MainBook.CurrentChapter, 3);
        QCOMPARE(form->SelectedVerse, 16);
        QCOMPARE(ui.GoEdit->text(), QStringLiteral("Jn 3:16"));
        QCOMPARE(form->focusWidget(), ui.Browser);

        // A cancelled dialog changes nothing.
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<TInputForm*>(QApplication::activeModalWidget())) {
                answer.stop();
                dialog->reject();
            }
        });
        answer.start(0);
        ui.miQuickNav->trigger();
        QCOMPARE(form->MainBook.CurrentChapter, 3);
    }

    // A partial module (tests/data/partial) whose John 3 holds verses 16 and
    // 17: typed references name those numbers, and the quick passage dialog
    // offers them.
    void typedVersesOfAPartialChapterAreTheNumbersShown() {
        Program program;
        QVERIFY(CopyModule(program, QStringLiteral(LECTORIX_SOURCE_DIR "/tests/data/partial"),
                           QStringLiteral("partial")));
        auto form = StartOnJohn(program);
        TMainFormUi& ui = form->Ui();
        form->ProcessCommand("go partial 1 1");
        auto type = [&](const QString& reference) {
            ui.GoEdit->setText(reference);
            emit ui.GoEdit->returnPressed();
        };

        type(QStringLiteral("Ин 3:17"));
        QCOMPARE(form->MainBook.CurrentChapter, 3);
        QCOMPARE(form->SelectedVerse, 2);
        QCOMPARE(form->PointerVerse, 2);
        QVERIFY2(ui.TitleLabel->toolTip().startsWith(QStringLiteral("PRT От Иоанна 3:17")),
                 qPrintable(ui.TitleLabel->toolTip()));

        type(QStringLiteral("Ин 3:16-17"));
        QCOMPARE(form->FirstShownVerse, 1);
        QCOMPARE(form->LastShownVerse, 2);
        QCOMPARE(ui.HistoryLB->item(0)->text(), QStringLiteral("PRT От Иоанна 3:16,17"));

        // A number that no verse shows is refused, naming the numbers shown.
        program.messages.clear();
        type(QStringLiteral("Ин 3:1"));
        QCOMPARE(program.messages.size(), 1);
        QVERIFY2(program.messages.front().contains(QStringLiteral("16-17")),
                 qPrintable(program.messages.front()));
        QCOMPARE(form->LastShownVerse, 2);

        // The dialog offers the verses shown by their numbers and reads them back.
        form->ProcessCommand("go partial 1 3 2 2");
        QString offered;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<TInputForm*>(QApplication::activeModalWidget())) {
                answer.stop();
                offered = dialog->Edit1->text();
                dialog->Edit1->setText(QStringLiteral("Ин 3:16"));
                dialog->OKButton->click();
            }
        });
        answer.start(0);
        ui.miQuickNav->trigger();
        QCOMPARE(offered, QStringLiteral("Ин.3:17"));
        QCOMPARE(form->SelectedVerse, 1);
        QCOMPARE(form->FirstShownVerse, 1);

        // A verse number's link: the cross-references take its position.
        bool handled = false;
        emit ui.Browser->HotSpotClicked(QStringLiteral("verse 17"), &handled);
        QVERIFY(handled);
        QCOMPARE(form->CrossReferencePane->XRefVerse, 2);
    }

    // The quick passage dialog asks again, with the text as typed, after a
    // reference that is not understood; the reason is said in between.
    void quickPassageAsksAgainAfterABadReference() {
        Program program;
        auto form = StartOnJohn(program);
        TMainFormUi& ui = form->Ui();
        QStringList offered;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TInputForm*>(QApplication::activeModalWidget());
            if (!dialog || dialog->property("answered").toBool())
                return;
            dialog->setProperty("answered", true);
            offered << dialog->Edit1->text();
            if (offered.size() == 1) {
                dialog->Edit1->setText(QStringLiteral("Jn 30:1"));
                dialog->OKButton->click();
            } else if (offered.size() == 2) {
                dialog->Edit1->setText(QStringLiteral("1 John 1:1"));
                dialog->OKButton->click();
            } else {
                answer.stop();
                dialog->reject();
            }
        });
        answer.start(0);
        program.messages.clear();
        ui.miQuickNav->trigger();
        QCOMPARE(offered, (QStringList{"John1", "Jn 30:1", "1 John 1:1"}));
        QCOMPARE(program.messages, (QStringList{"John has no chapter 30 (its chapters are 1-3).",
                                                "Another Bible has no book 1 John."}));
        QCOMPARE(form->MainBook.CurrentChapter, 1);
        QCOMPARE(ui.GoEdit->text(), QStringLiteral("1 John 1:1"));
    }

    void doubleClickLooksUp() {
        Program program;
        auto form = StartOnJohn(program);
        TMainFormUi& ui = form->Ui();
        ui.MainPages->setVisible(false);
        emit ui.Browser->DoubleClicked(QStringLiteral(" 430 "));
        QVERIFY(!ui.MainPages->isHidden());
        QCOMPARE(ui.MainPages->currentWidget(), ui.StrongTab);

        ui.MainPages->setVisible(false);
        emit ui.Browser->DoubleClicked(QStringLiteral("beginning"));
        QVERIFY(!ui.MainPages->isHidden());
        QCOMPARE(ui.MainPages->currentWidget(), ui.DicTab);
    }
};

QTEST_MAIN(ReadingPaneInputTest)
#include "reading_pane_input_test.moc"
