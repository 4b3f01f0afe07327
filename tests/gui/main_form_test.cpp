// The main window on small program folders made here: start-up, typed
// references and history, tabs and places kept across a restart, module
// switches, and bad input that must not stop the program.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/widgets.h"
#include "dialogs/splash_screen.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QtTest>

namespace {

std::string PageText(TMainForm& form) {
    std::string text;
    for (const auto& line : form.PageLines)
        text += line + "\n";
    return text;
}

void TypeReference(TMainForm& form, const QString& text) {
    form.Ui().GoEdit->setText(text);
    emit form.Ui().GoEdit->textEdited(text);
    emit form.Ui().GoEdit->returnPressed();
}

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT

private slots:
    void startupShowsTheFirstBibleWithProgress() {
        Program program;
        QList<int> positions;
        auto form = Start(program, &positions);
        QCOMPARE(positions, (QList<int>{0, 5, 10, 30, 50, 60, 62, 72, 82, 87, 92, 97, 100}));
        QCOMPARE(form->MainBook.BibleName, std::string("Another Bible")); // first by name
        QVERIFY(PageText(*form).find("<title>Genesis 1</title>") != std::string::npos);
        QVERIFY(PageText(*form).find("<a name=\"1\"><a href=\"verse 1\">1</a>") !=
                std::string::npos);
        QCOMPARE(form->Ui().BibleTabs->count(), 1);
        QCOMPARE(form->Ui().BibleTabs->tabText(0), QStringLiteral("AB"));
        QCOMPARE(form->Ui().TitleLabel->text(), QStringLiteral("AB Genesis 1; Public domain   "));
        QCOMPARE(form->Ui().BookLB->count(), 2);
        QCOMPARE(form->Ui().ChapterLB->count(), 2);
        QVERIFY(!form->Splash()->isVisible());
    }

    void typedReferenceScrollsAndBackReturns() {
        Program program;
        auto form = Start(program);
        TypeReference(*form, QStringLiteral("Jn 3:16"));
        QCOMPARE(form->MainBook.CurrentBook, 2);
        QCOMPARE(form->MainBook.CurrentChapter, 3);
        QCOMPARE(form->SelectedVerse, 16);
        QVERIFY(form->Ui().Browser->Position() > 0);
        QCOMPARE(form->HistoryList.front(), std::string("go alt 2 3 16 0 $$$AB John 3:16"));
        QCOMPARE(form->Ui().HistoryLB->item(0)->text(), QStringLiteral("AB John 3:16"));

        emit form->Ui().BackButton->triggered();
        QCOMPARE(form->MainBook.CurrentBook, 1);
        QCOMPARE(form->HistoryList.size(), size_t(2)); // moving back records nothing
        QCOMPARE(form->Ui().HistoryLB->currentRow(), 1);
        QVERIFY(form->Ui().ForwardButton->isEnabled());
        emit form->Ui().ForwardButton->triggered();
        QCOMPARE(form->MainBook.CurrentChapter, 3);

        // Several references: the list appears and the first one is opened.
        TypeReference(*form, QStringLiteral("Jn 1:2; 2:3"));
        QVERIFY(form->Ui().LinksCB->isVisibleTo(form.get()));
        QCOMPARE(form->Ui().LinksCB->count(), 2);
        QCOMPARE(form->MainBook.CurrentChapter, 1);
    }

    void historyKeepsAHundredAndRecordsAMoveOnce() {
        Program program;
        auto form = Start(program);
        for (int i = 0; i < 120; ++i)
            form->ProcessCommand("go tst 2 1 " + std::to_string(i % 20 + 1) + " " +
                                 std::to_string(i % 20 + 1));
        form->ProcessCommand("go tst 2 1 20 20");
        QCOMPARE(form->HistoryList.size(), size_t(100));
        QCOMPARE(form->Ui().HistoryLB->count(), 100);
    }

    void moduleSwitchKeepsThePlace() {
        Program program;
        auto form = Start(program);
        form->ProcessCommand("go tst 2 3 5 0");
        form->GoModuleName("Another Bible");
        QCOMPARE(form->MainBook.ShortPath, std::string("alt"));
        QCOMPARE(form->MainBook.CurrentBook, 2);
        QCOMPARE(form->MainBook.CurrentChapter, 3);
        QCOMPARE(form->SelectedVerse, 5);
        form->ErrorLog.Clear();
        form->GoModuleName("No Such Bible");
        QCOMPARE(form->ErrorLog.Lines(),
                 (StringList{"Error 0002: Unknown(GoModuleName(No Such Bible))"}));
    }

    void tabsHistoryAndPlaceSurviveARestart() {
        Program program;
        {
            auto form = Start(program);
            form->ProcessCommand("go tst 2 2 7 0");
            emit form->Ui().ActNewWindow->triggered();
            form->ProcessCommand("go alt 1 2");
            QCOMPARE(form->Ui().BibleTabs->count(), 2);
            form->close();
        }
        auto form = Start(program);
        QCOMPARE(form->Ui().BibleTabs->count(), 2);
        QCOMPARE(form->Ui().BibleTabs->tabText(0), QStringLiteral("TB"));
        QCOMPARE(form->Ui().BibleTabs->tabText(1), QStringLiteral("AB"));
        QCOMPARE(form->Ui().BibleTabs->currentIndex(), 1);
        QCOMPARE(form->MainBook.ShortPath, std::string("alt"));
        QCOMPARE(form->MainBook.CurrentChapter, 2);
        QVERIFY(form->HistoryList.size() >= 3);
        QCOMPARE(form->HistoryList.front(), std::string("go alt 1 2 1 0 $$$AB Genesis 2"));

        form->Ui().BibleTabs->setCurrentIndex(0);
        QCOMPARE(form->MainBook.ShortPath, std::string("tst"));
        QCOMPARE(form->SelectedVerse, 7);
        emit form->Ui().ActCloseWindow->triggered();
        QCOMPARE(form->Ui().BibleTabs->count(), 1);
        QVERIFY(!form->Ui().ActCloseWindow->isEnabled());
    }

    void errorsAreLoggedWithTheirCodes() {
        Program program;
        auto form = Start(program);
        form->ErrorLog.Clear();
        try {
            form->ProcessCommand("go nosuchmodule 1 1");
        } catch (const std::exception& e) {
            form->HandleException(e);
        }
        // Without a CD-ROM drive the search for the module ends with error 8.
        QVERIFY(form->ErrorLog.Lines().back() ==
                    "Error 0006: File not found(nosuchmodule\\lectorix.ini)" ||
                form->ErrorLog.Lines().back() == "Error 0008: No CD drive installed");
        form->ProcessCommand("file /no/such/file.htm $$$x");
        QCOMPARE(form->ErrorLog.Lines().back(),
                 std::string("Error 0006: File not found(/no/such/file.htm)"));
        QCOMPARE(program.messages.size(), 1);
        QVERIFY(!form->ProcessCommand("showword 5 word"));
        QVERIFY(!form->ProcessCommand(""));
    }

    void badInputDoesNotStopTheProgram() {
        Program program;
        WriteFile(program.dir, "broken/lectorix.ini", "BookQty = many\r\n");
        WriteFile(program.dir, "nobook/lectorix.ini",
                  "BibleName = No Books\r\nChapterSign = <h4>\r\nVerseSign = <p>\r\nBookQty = 1\r\n"
                  "PathName = missing.htm\r\nFullName = Gone\r\nChapterQty = 1\r\n");
        WriteFile(program.dir, "templates/default/text.htm", "<h1>%HEAD%</h1> no text marker");
        const QString user = WriteFile(program.dir, "users/x/placeholder", "");
        Q_UNUSED(user);
        {
            auto form = Start(program);
            QVERIFY(!form->ErrorLog.Lines().empty());
            // The broken descriptor is reported and left out; the others are found.
            bool reported = false;
            for (const auto& line : form->ErrorLog.Lines())
                reported = reported || line.find("broken") != std::string::npos;
            QVERIFY(reported);
            form->GoModuleName("No Books"); // its book file is missing: the page stays
            form->ProcessCommand("history line that is not a command");
            form->close();
        }
        // A settings value that is not a number: reported, the rest still starts.
        const std::string settings = UserFolderFor(program.Folder().toStdString()) + "lectorix.ini";
        StringList lines;
        QVERIFY(ReadLines(settings, lines));
        for (auto& line : lines)
            if (line.rfind("DefFontSize", 0) == 0)
                line = "DefFontSize = big";
        WriteLines(settings, lines);
        auto form = Start(program);
        QVERIFY(!form->PageLines.empty());
        QCOMPARE(form->Ui().BibleTabs->count(), 1);
    }
};

QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
