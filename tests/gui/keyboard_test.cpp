// The window by the keyboard alone: search hits and other links opened with
// Enter or Space, Tab that leaves a page, the keys that go round the window's
// areas, Ctrl+Q, and Escape that first closes what stands over the page.

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "dialogs/input.h"
#include "panes/search_pane.h"
#include "platform/html_view.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

namespace {

QWidget* Focus(QWidget* form) {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : form;
}

void Press(QWidget* form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focus(form), key, modifiers);
}

std::unique_ptr<TMainForm> StartActive(const Program& program) {
    auto form = Start(program);
    form->resize(1000, 700);
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    return form;
}

// Types `text` into the input dialog once it shows, and ends it with the keys:
// Enter in one line, Tab and Space on OK under a note.
class TAnswerByKeys {
public:
    explicit TAnswerByKeys(const QString& text) {
        QObject::connect(&timer_, &QTimer::timeout, [this, text] {
            auto* dialog = qobject_cast<TInputForm*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer_.stop();
            QWidget* box = dialog->Edit1->isVisible() ? static_cast<QWidget*>(dialog->Edit1)
                                                      : static_cast<QWidget*>(dialog->Memo1);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, text);
            if (box == dialog->Edit1) {
                QTest::keyClick(box, Qt::Key_Return);
            } else {
                QTest::keyClick(box, Qt::Key_Tab);
                QTest::keyClick(dialog->OKButton, Qt::Key_Space);
            }
            answered_ = true;
        });
        timer_.start(0);
    }
    bool Answered() const { return answered_; }

private:
    QTimer timer_;
    bool answered_ = false;
};

// The context-menu key: the menu opens at the caret, as the platform opens it.
void PressMenuKey(QWidget* widget) {
    const QPoint at = widget->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    // F3, the words, Enter, Tab onto the first hit, Enter (or Space): the hit
    // opens, and the search is not run again.
    void searchHitOpensFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void searchHitOpensFromTheKeyboard() {
        QFETCH(int, key);
        Program program;
        auto form = StartActive(program);
        QVERIFY(form);
        TMainFormUi& ui = form->Ui();
        form->ProcessCommand("go tst 2 3 1 0");
        QCOMPARE(form->MainBook.CurrentBook, 2);

        Press(form.get(), Qt::Key_F3);
        QCOMPARE(ui.MainPages->currentWidget(), ui.SearchTab);
        QTest::keyClicks(Focus(form.get()), QStringLiteral("heavens"));
        Press(form.get(), Qt::Key_Return);
        QVERIFY(!form->SearchPane->State.Running);
        const std::string results = ui.SearchBrowser->SourceText();
        QVERIFY(results.find("go tst 1 2 1") != std::string::npos);

        QCOMPARE(QApplication::focusWidget(), ui.SearchCB);
        Press(form.get(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ui.SearchBrowser);
        QVERIFY2(ui.SearchBrowser->SelectedLink().startsWith(QStringLiteral("go tst 1 2 1")),
                 qPrintable(ui.SearchBrowser->SelectedLink()));
        Press(form.get(), Qt::Key(key));
        QCOMPARE(form->MainBook.CurrentBook, 1);
        QCOMPARE(form->MainBook.CurrentChapter, 2);
        QCOMPARE(ui.SearchBrowser->SourceText(), results);
    }

    // A search started by the button puts the focus on the first hit.
    void theButtonsSearchGoesToTheFirstHit() {
        Program program;
        auto form = StartActive(program);
        QVERIFY(form);
        TMainFormUi& ui = form->Ui();
        form->ProcessCommand("go tst 2 3 1 0");
        ui.miSearch->trigger();
        ui.SearchCB->setEditText(QStringLiteral("heavens"));
        ui.FindButton->setFocus();
        Press(form.get(), Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), ui.SearchBrowser);
        QVERIFY(ui.SearchBrowser->SelectedLink().startsWith(QStringLiteral("go tst 1 2 1")));
        Press(form.get(), Qt::Key_Return);
        QCOMPARE(form->MainBook.CurrentBook, 1);
    }

    // Tab and Shift+Tab leave the reading pane at once, however many verse
    // links the chapter has; Ctrl+Down and Ctrl+Up walk its links.
    void tabLeavesTheReadingPane() {
        Program program;
        auto form = StartActive(program);
        QVERIFY(form);
        TMainFormUi& ui = form->Ui();
        form->ProcessCommand("go tst 2 3 1 0");
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            ui.Browser->setFocus();
            QCOMPARE(QApplication::focusWidget(), ui.Browser);
            Press(form.get(), key);
            QVERIFY2(QApplication::focusWidget() != ui.Browser,
                     key == Qt::Key_Tab ? "Tab" : "Backtab");
        }

        ui.Browser->setFocus();
        QVERIFY(ui.Browser->SelectedLink().isEmpty());
        Press(form.get(), Qt::Key_Down, Qt::ControlModifier);
        const QString first = ui.Browser->SelectedLink();
        QVERIFY(!first.isEmpty());
        Press(form.get(), Qt::Key_Down, Qt::ControlModifier);
        const QString second = ui.Browser->SelectedLink();
        QVERIFY(!second.isEmpty());
        QVERIFY(second != first);
        Press(form.get(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(ui.Browser->SelectedLink(), first);
        QCOMPARE(QApplication::focusWidget(), ui.Browser);
    }

    // Ctrl+Tab goes round the address box, the book and chapter lists, the
    // reading pane and the side panel's list; Ctrl+Shift+Tab the other way.
    void ctrlTabGoesRoundTheAreas() {
        Program program;
        auto form = StartActive(program);
        QVERIFY(form);
        TMainFormUi& ui = form->Ui();
        ui.miOpenPassage->trigger();
        QCOMPARE(ui.MainPages->currentWidget(), ui.GoTab);
        ui.HistoryBookmarkPages->setCurrentWidget(ui.HistoryTab);
        ui.GoEdit->setFocus();
        const QList<QWidget*> round{ui.BookLB, ui.ChapterLB, ui.Browser, ui.HistoryLB, ui.GoEdit};
        for (QWidget* next : round) {
            Press(form.get(), Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        for (qsizetype i = round.size() - 2; i >= 0; --i) {
            Press(form.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), round[i]);
        }

        // The search page stands for the side panel when it is shown.
        ui.miSearch->trigger();
        ui.Browser->setFocus();
        Press(form.get(), Qt::Key_Tab, Qt::ControlModifier);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus && ui.SearchTab->isAncestorOf(focus));
        QCOMPARE(ui.MainPages->currentWidget(), ui.SearchTab);
    }

    void ctrlQQuits() {
        Program program;
        auto form = StartActive(program);
        QVERIFY(form);
        QSignalSpy exits(form->Ui().miExit, &QAction::triggered);
        form->Ui().Browser->setFocus();
        Press(form.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(exits.size(), 1);
        QVERIFY(!form->isVisible());
    }

    // Escape closes the search bar, an open menu or a drop-down list before
    // it minimises the window.
    void escapeClosesWhatStandsOverThePage() {
        Program program;
        auto form = StartActive(program);
        QVERIFY(form);
        TMainFormUi& ui = form->Ui();

        ui.ActSearchWindow->trigger();
        QVERIFY(!ui.SearchToolbar->isHidden());
        QCOMPARE(QApplication::focusWidget(), ui.SearchEdit);
        Press(form.get(), Qt::Key_Escape);
        QVERIFY(ui.SearchToolbar->isHidden());
        QVERIFY(!form->isMinimized());

        ui.Browser->setFocus();
        ui.miFile->popup(form->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(ui.miFile));
        QTest::keyClick(ui.miFile, Qt::Key_Escape);
        QVERIFY(!ui.miFile->isVisible());
        QVERIFY(!form->isMinimized());

        // The window's boxes complete inline; an open drop-down list stands
        // over the page as a completion list would.
        ui.miSearch->trigger();
        ui.CBList->setFocus();
        ui.CBList->showPopup();
        QWidget* popup = QApplication::activePopupWidget();
        QVERIFY(popup);
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        QVERIFY(!form->isMinimized());

        ui.Browser->setFocus();
        Press(form.get(), Qt::Key_Escape);
        QVERIFY(form->isMinimized());
    }

    // A newcomer's first task by the keyboard alone: Ctrl+G John 3:16, F3 and
    // the words, open the first hit, bookmark it with a note, Alt+F4.
    void firstTaskByTheKeyboardAlone() {
        Program program;
        auto form = StartActive(program);
        QVERIFY(form);
        TMainFormUi& ui = form->Ui();
        TAnswerByKeys passage(QStringLiteral("John 3:16"));
        Press(form.get(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(passage.Answered());
        QCOMPARE(form->MainBook.CurrentBook, 2);
        QCOMPARE(form->MainBook.CurrentChapter, 3);
        // No window manager gives the window back its activation after a dialog.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), ui.Browser);

        Press(form.get(), Qt::Key_F3);
        QTest::keyClicks(Focus(form.get()), QStringLiteral("heavens"));
        Press(form.get(), Qt::Key_Return);
        Press(form.get(), Qt::Key_Tab);
        Press(form.get(), Qt::Key_Return);
        QCOMPARE(form->MainBook.CurrentBook, 1);
        QCOMPARE(form->MainBook.CurrentChapter, 2);

        // To the reading pane and its context menu: Add bookmark.
        while (QApplication::focusWidget() != ui.Browser) {
            Press(form.get(), Qt::Key_Tab, Qt::ControlModifier);
            QVERIFY(QApplication::focusWidget());
        }
        PressMenuKey(ui.Browser);
        QMenu* menu = ui.BrowserPopupMenu;
        QVERIFY(menu->isVisible());
        for (int i = 0; i < menu->actions().size() && menu->activeAction() != ui.miAddBookmark;
             ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction(), ui.miAddBookmark);
        TAnswerByKeys note(QStringLiteral("first light"));
        QTest::keyClick(menu, Qt::Key_Return);
        QVERIFY(note.Answered());
        QCOMPARE(form->BookmarkList.size(), size_t{1});
        // The passage opened in the module the window started on.
        QCOMPARE(form->BookmarkList.front(), std::string("go alt 1 2 1 0 $$$AB Gen.2:1 first light"));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));

        Press(form.get(), Qt::Key_F4, Qt::AltModifier);
        QVERIFY(!form->isVisible());
        // The hit is in the history, and the bookmark is saved.
        bool inHistory = false;
        for (const std::string& entry : form->History.Entries())
            inHistory = inHistory || entry.rfind("go alt 1 2 1", 0) == 0;
        QVERIFY(inHistory);
        QFile saved(QString::fromStdString(form->UserFolder) + "lectorix_bookmarks.ini");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("first light"));
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
