// The window by the keyboard alone: search hits and other links opened with
// Enter or Space, Tab that leaves a page, the keys that go round the window's
// areas, Ctrl+Q, and Escape that first closes what stands over the page.

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "platform/html_view.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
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
        QVERIFY(!form->SearchRunning);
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
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
