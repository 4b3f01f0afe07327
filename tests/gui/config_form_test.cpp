// The settings dialog in the running program: what accepting writes and takes
// over (and what survives a restart), what cancelling leaves, the refusal to
// switch off the module of the only tab, and the favourite modules.

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/shell/user_files.h"
#include "dialogs/config_form.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "platform/system_hot_key.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"
#include "ui/widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

std::string UserFolderOf(const Program& program) {
    return UserFolderFor(program.Folder().toStdString());
}

StringList UserFile(const Program& program, const std::string& name) {
    StringList lines;
    ReadLines(UserFolderOf(program) + name, lines);
    return lines;
}

int RowOf(TCheckListBox* list, const QString& text) {
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text() == text)
            return row;
    return -1;
}

// Opens the dialog on `page`, lets `edit` work on it while it is shown, then
// clicks `button` (OK or Cancel); `stillOpen` tells whether it stayed open.
void RunDialog(TMainForm& form, int page, const std::function<void(TConfigFormUi&)>& edit, bool ok,
               bool* stillOpen = nullptr) {
    TConfigForm* dialog = form.ConfigForm.get();
    QTimer::singleShot(0, dialog, [&] {
        edit(dialog->Ui());
        (ok ? dialog->Ui().OKButton : dialog->Ui().CancelButton)->click();
        if (stillOpen)
            *stillOpen = dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    });
    form.ShowSettingsDialog(page);
}

StringList Favourites(const std::string& fifth, const std::string& choice = "(none)") {
    StringList lines(10, choice);
    lines[4] = fifth;
    return lines;
}

} // namespace

class ConfigFormTest : public QObject {
    Q_OBJECT

private slots:
    // Three tabs, two of them on the Bible that is switched off: those two close,
    // the rest is written and taken over, and all of it is there after a restart.
    void acceptingWritesTakesOverAndSurvivesARestart() {
        Program program;
        {
            auto form = Start(program);
            form->GoModuleName("Test Bible");
            form->ActNewWindowExecute();
            form->GoModuleName("Another Bible");
            form->ActNewWindowExecute();
            QCOMPARE(form->Ui().BibleTabs->count(), 3);

            RunDialog(
                *form, TConfigForm::OtherOptionsPage,
                [](TConfigFormUi& ui) {
                    QCOMPARE(ui.PageControl1->currentWidget(), ui.OtherOptionsTabSheet);
                    ui.List->setChecked(RowOf(ui.List, "Another Bible"), false);
                    ui.PageControl1->setCurrentWidget(ui.FavoritesTabSheet);
                    QCOMPARE(ui.HotCB5->count(), 2); // "Choice" and the one Bible left on
                    ui.HotCB5->setCurrentIndex(1);
                    ui.CopyVerseNumbers->setChecked(false);
                    ui.AddReferenceRadio->setItemIndex(2);
                    ui.HotKeyChoice->setItemIndex(1);
                    ui.MainPanelPosRG->setItemIndex(0);
                    ui.Maskedit1->setText("3");
                },
                true);

            QCOMPARE(UserFile(program, "bibles_checked.ini"),
                     (StringList{"Another Bible~", "Test Bible*"}));
            QCOMPARE(UserFile(program, "bibles_favorites.ini"), Favourites("Test Bible"));
            QCOMPARE(UserFile(program, "bibles_paral_view.ini"), StringList{"Test Bible"});
            QCOMPARE(form->Ui().BibleTabs->count(), 1);
            QCOMPARE(form->MainBook.BibleName, std::string("Test Bible"));
            QCOMPARE(form->Ui().BooksCB->findText("Another Bible"), -1);
            QCOMPARE(form->Ui().miHot5->text(), QStringLiteral("Test Bible"));
            QCOMPARE(form->Settings.Options.CopyVerseNumbers, false);
            QCOMPARE(form->Settings.Options.AddReferenceRadio, 2);
            QCOMPARE(form->Settings.Options.HotKeyChoice, 1);
            QCOMPARE(form->Settings.Options.VersesPerPage, std::string("3"));
            QCOMPARE(form->Ui().Splitter1->indexOf(form->Ui().MainPages), 0);
            form->close();
        }
        auto again = Start(program);
        QCOMPARE(again->Ui().miHot5->text(), QStringLiteral("Test Bible"));
        QCOMPARE(again->Ui().BooksCB->findText("Another Bible"), -1);
        QCOMPARE(again->Settings.Options.CopyVerseNumbers, false);
        QCOMPARE(again->Settings.Options.HotKeyChoice, 1);
        QCOMPARE(again->Settings.Options.VersesPerPage, std::string("3"));
        QCOMPARE(again->Ui().Splitter1->indexOf(again->Ui().MainPages), 0);
        TConfigFormUi& ui = again->ConfigForm->Ui();
        QVERIFY(!ui.List->checked(RowOf(ui.List, "Another Bible")));
        QVERIFY(!ui.CopyVerseNumbers->isChecked());
    }

    // The tick box of readable lines: on by default; off, the reading pane's
    // lines take its whole width, now and after a restart.
    void readableLinesCanBeSwitchedOff() {
        Program program;
        {
            auto form = Start(program);
            QCOMPARE(form->Ui().Browser->MaxLineCharacters(), 75);
            RunDialog(
                *form, TConfigForm::OtherOptionsPage,
                [](TConfigFormUi& ui) {
                    QVERIFY(ui.LimitTextWidth->isChecked());
                    QVERIFY(!ui.LimitTextWidth->text().isEmpty());
                    ui.LimitTextWidth->setChecked(false);
                },
                true);
            QVERIFY(!form->Settings.Options.LimitTextWidth);
            QCOMPARE(form->Ui().Browser->MaxLineCharacters(), 0);
            form->close();
        }
        auto again = Start(program);
        QCOMPARE(again->Ui().Browser->MaxLineCharacters(), 0);
        RunDialog(
            *again, TConfigForm::OtherOptionsPage,
            [](TConfigFormUi& ui) {
                QVERIFY(!ui.LimitTextWidth->isChecked());
                ui.LimitTextWidth->setChecked(true);
            },
            true);
        QCOMPARE(again->Ui().Browser->MaxLineCharacters(), 75);
    }

    void cancellingWritesAndTakesOverNothing() {
        Program program;
        auto form = Start(program);
        const TSettings before = form->Settings;
        const QString caption = form->Ui().miHot1->text();
        RunDialog(
            *form, TConfigForm::FavoritesPage,
            [](TConfigFormUi& ui) {
                QCOMPARE(ui.PageControl1->currentWidget(), ui.FavoritesTabSheet);
                ui.HotCB1->setCurrentIndex(1);
                ui.HotKeyChoice->setItemIndex(1);
                ui.MinimizeToTray->setChecked(true);
                ui.Maskedit1->setText("7");
            },
            false);
        QVERIFY(form->Settings == before);
        QVERIFY(UserFile(program, "bibles_favorites.ini").empty());
        // The menu is left as it was, though the boxes show "Choice".
        QCOMPARE(form->Ui().miHot1->text(), caption);
    }

    // What a cancelled showing changed (copy options, modules switched off,
    // the side of the study panes) is undone and not shown at the next one.
    void aCancelledShowingIsNotShownAgain() {
        Program program;
        auto form = Start(program);
        const bool panesOnLeft = form->Ui().Splitter1->indexOf(form->Ui().MainPages) == 0;
        RunDialog(
            *form, TConfigForm::CopyOptionsPage,
            [&](TConfigFormUi& ui) {
                ui.CopyVerseNumbers->setChecked(!ui.CopyVerseNumbers->isChecked());
                ui.AddModuleName->setChecked(!ui.AddModuleName->isChecked());
                ui.AddReferenceRadio->setItemIndex(0);
                ui.List->setChecked(RowOf(ui.List, "Test Bible"), false);
                ui.MainPanelPosRG->setItemIndex(panesOnLeft ? 1 : 0);
            },
            false);
        QCOMPARE(form->Ui().Splitter1->indexOf(form->Ui().MainPages) == 0, panesOnLeft);
        const TConfigOptions options = form->Settings.Options;
        RunDialog(
            *form, TConfigForm::CopyOptionsPage,
            [&](TConfigFormUi& ui) {
                QCOMPARE(ui.CopyVerseNumbers->isChecked(), options.CopyVerseNumbers);
                QCOMPARE(ui.AddModuleName->isChecked(), options.AddModuleName);
                QCOMPARE(ui.AddReferenceRadio->itemIndex(), options.AddReferenceRadio);
                QVERIFY(ui.List->checked(RowOf(ui.List, "Test Bible")));
            },
            true);
        QVERIFY(form->Settings.Options == options);
        QCOMPARE(UserFile(program, "bibles_checked.ini"),
                 (StringList{"Another Bible*", "Test Bible*"}));
    }

    // Switching off the module of the only tab, which is also the Ctrl+5
    // favourite, is refused without a change anywhere, whether the dialog is
    // then cancelled or accepted after all; the warning names the module.
    void aRefusalChangesNothing_data() {
        QTest::addColumn<bool>("acceptAfterwards");
        QTest::newRow("cancelled") << false;
        QTest::newRow("accepted") << true;
    }
    void aRefusalChangesNothing() {
        QFETCH(bool, acceptAfterwards);
        Program program;
        QVERIFY(WriteLines(UserFolderOf(program) + "bibles_favorites.ini",
                           Favourites("Another Bible")));
        WriteFile(program.dir, "english.lng",
                  "PublicDomainText = Public domain\r\n"
                  "Message_ = The module of the only open tab (%s) cannot be switched off.\r\n");
        auto form = Start(program);
        QCOMPARE(form->MainBook.BibleName, std::string("Another Bible"));
        const StringList checked = UserFile(program, "bibles_checked.ini");
        const StringList favourites = UserFile(program, "bibles_favorites.ini");
        bool stillOpen = false;
        RunDialog(
            *form, TConfigForm::ModulesPage,
            [&](TConfigFormUi& ui) {
                ui.List->setChecked(RowOf(ui.List, "Another Bible"), false);
                // The favourites page is built while the module is off.
                ui.PageControl1->setCurrentWidget(ui.FavoritesTabSheet);
                QCOMPARE(ui.HotCB5->currentIndex(), 0);
                ui.OKButton->click();
                QVERIFY(ui.List->checked(RowOf(ui.List, "Another Bible")));
                QCOMPARE(ui.PageControl1->currentWidget(), ui.ActivateModules);
                QCOMPARE(form->Ui().miHot5->text(), QStringLiteral("Another Bible"));
                QCOMPARE(UserFile(program, "bibles_favorites.ini"), favourites);
                QCOMPARE(UserFile(program, "bibles_checked.ini"), checked);
                if (acceptAfterwards)
                    ui.OKButton->click();
            },
            false, &stillOpen);
        QCOMPARE(
            program.messages,
            QStringList{"The module of the only open tab (Another Bible) cannot be switched off."});
        QCOMPARE(form->Ui().miHot5->text(), QStringLiteral("Another Bible"));
        QCOMPARE(UserFile(program, "bibles_checked.ini"), checked);
        QCOMPARE(form->Ui().BibleTabs->count(), 1);
        QCOMPARE(form->MainBook.BibleName, std::string("Another Bible"));
        if (acceptAfterwards)
            QCOMPARE(UserFile(program, "bibles_favorites.ini")[4], std::string("Another Bible"));
        else
            QCOMPARE(UserFile(program, "bibles_favorites.ini"), favourites);
    }

    // The module of the only tab cannot be switched off: the row is ticked again,
    // the warning shown and the dialog stays open on the modules page.
    void theModuleOfTheOnlyTabStaysOn() {
        Program program;
        auto form = Start(program);
        bool stillOpen = false;
        QWidget* shownPage = nullptr;
        bool ticked = false;
        RunDialog(
            *form, TConfigForm::CopyOptionsPage,
            [&](TConfigFormUi& ui) {
                ui.List->setChecked(RowOf(ui.List, "Another Bible"), false);
                ui.OKButton->click();
                shownPage = ui.PageControl1->currentWidget() == ui.ActivateModules
                                ? ui.ActivateModules
                                : nullptr;
                ticked = ui.List->checked(RowOf(ui.List, "Another Bible"));
            },
            false, &stillOpen);
        QVERIFY(shownPage != nullptr);
        QVERIFY(ticked);
        QCOMPARE(program.messages.size(), 1);
        QCOMPARE(UserFile(program, "bibles_checked.ini"),
                 (StringList{"Another Bible*", "Test Bible*"}));
        QCOMPARE(form->Ui().BibleTabs->count(), 1);
    }

    // Unticking a Bible unticks it among the translations to compare; a second
    // folder gets its slash; a missing comparison list is made with every Bible.
    void pagesFollowEachOther() {
        Program program;
        auto form = Start(program);
        QCOMPARE(UserFile(program, "bibles_paral_view.ini"),
                 (StringList{"Another Bible", "Test Bible"}));
        platform::SetFolderHook([](const QString&) { return QStringLiteral("/srv/modules"); });
        RunDialog(
            *form, TConfigForm::ComparisonPage,
            [](TConfigFormUi& ui) {
                QCOMPARE(ui.List_->count(), 2);
                QVERIFY(ui.List_->checked(0) && ui.List_->checked(1));
                ui.List->setChecked(RowOf(ui.List, "Test Bible"), false);
                QVERIFY(!ui.List_->checked(RowOf(ui.List_, "Test Bible")));
                ui.SelectPathButton->click();
                QCOMPARE(ui.SelectPathEdit->text(), QStringLiteral("/srv/modules/"));
            },
            true);
        platform::SetFolderHook(nullptr);
        QCOMPARE(form->Settings.Options.SecondPath, std::string("/srv/modules/"));
        QCOMPARE(program.messages.size(), 1); // takes effect after a restart
        QCOMPARE(UserFile(program, "bibles_paral_view.ini"), StringList{"Another Bible"});
    }

    // The dialog is a window of its own: it gets the main window's font when
    // the program starts.
    void takesTheWindowsFont() {
        Program program;
        QVERIFY(WriteLines(UserFolderOf(program) + "lectorix.ini", {"MainFormFontSize = 13"}));
        auto form = Start(program);
        QCOMPARE(form->font().pointSize(), 13);
        QCOMPARE(form->ConfigForm->font(), form->font());
    }

    // Ctrl+5 opens the fifth favourite at the place being read, in the current tab.
    void ctrlDigitOpensAFavouriteAtThePlaceRead() {
        Program program;
        QVERIFY(
            WriteLines(UserFolderOf(program) + "bibles_favorites.ini", Favourites("Test Bible")));
        auto form = Start(program);
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->ProcessCommand("go alt 2 3 16 0");
        QTest::keyClick(form.get(), Qt::Key_5, Qt::ControlModifier);
        QCOMPARE(form->MainBook.BibleName, std::string("Test Bible"));
        QCOMPARE(form->MainBook.CurrentBook, 2);
        QCOMPARE(form->MainBook.CurrentChapter, 3);
        QCOMPARE(form->SelectedVerse, 16);
        QCOMPARE(form->Ui().BibleTabs->count(), 1);
    }

    // Opening the menu reads the file again: ten lines at most, missing ones
    // empty; names of no installed module open nothing and are logged.
    void favouritesFileRules_data() {
        QTest::addColumn<StringList>("lines");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("three lines")
            << StringList{"Test Bible", "Another Bible", "Test Bible"}
            << QStringList{"Test Bible", "Another Bible", "Test Bible", "", "", "", "", "", "", ""};
        StringList twelve;
        for (int i = 0; i < 12; ++i)
            twelve.push_back(i % 2 ? "Another Bible" : "Unknown Bible");
        QStringList first10;
        for (int i = 0; i < 10; ++i)
            first10 << (i % 2 ? "Another Bible" : "Unknown Bible");
        QTest::newRow("twelve lines, unknown names") << twelve << first10;
    }
    void favouritesFileRules() {
        QFETCH(StringList, lines);
        QFETCH(QStringList, captions);
        Program program;
        auto form = Start(program);
        QVERIFY(WriteLines(UserFolderOf(program) + "bibles_favorites.ini", lines));
        emit form->Ui().miFavorites->aboutToShow();
        const QList<QAction*> items = {form->Ui().miHot1, form->Ui().miHot2, form->Ui().miHot3,
                                       form->Ui().miHot4, form->Ui().miHot5, form->Ui().miHot6,
                                       form->Ui().miHot7, form->Ui().miHot8, form->Ui().miHot9,
                                       form->Ui().miHot0};
        QStringList shown;
        for (QAction* item : items)
            shown << item->text();
        QCOMPARE(shown, captions);

        form->ErrorLog.Clear();
        form->Ui().miHot1->trigger();
        QCOMPARE(!form->ErrorLog.Lines().empty(), captions[0] == QLatin1String("Unknown Bible"));
        QVERIFY(form->MainBook.BibleName != "Unknown Bible");
    }

    void hotKeyDecisionTable_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("inTray");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("action");
        const int none = int(THotKeyAction::None), show = int(THotKeyAction::Show),
                  minimise = int(THotKeyAction::Minimise);
        QTest::newRow("other key") << 0 << 1 << false << false << true << none;
        QTest::newRow("other key, in tray") << 1 << 0 << true << true << false << none;
        QTest::newRow("tray: hidden shows") << 0 << 0 << true << true << false << show;
        QTest::newRow("tray: active minimises") << 1 << 1 << true << false << true << minimise;
        QTest::newRow("tray: behind comes front") << 0 << 0 << true << false << false << show;
        QTest::newRow("no tray: active minimises") << 0 << 0 << false << false << true << minimise;
        QTest::newRow("no tray: behind restores") << 1 << 1 << false << false << false << show;
    }
    void hotKeyDecisionTable() {
        QFETCH(int, number);
        QFETCH(int, choice);
        QFETCH(bool, tray);
        QFETCH(bool, inTray);
        QFETCH(bool, active);
        QFETCH(int, action);
        QCOMPARE(int(DecideHotKey(number, choice, tray, inTray, active)), action);
    }

    // A maximised window without minimise-to-tray: Esc minimises it (the
    // maximised state put aside, which some window managers would take as a
    // request to show it), and the hot key brings it back maximised.
    void aMaximisedWindowMinimisesAndComesBackMaximised() {
        Program program;
        auto form = Start(program);
        QVERIFY(!form->Settings.Options.MinimizeToTray);
        form->showMaximized();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form.get(), Qt::Key_Escape);
        QTRY_COMPARE(form->windowState() & ~Qt::WindowActive, Qt::WindowMinimized);
        form->SysHotKeyHotKey(form->Settings.Options.HotKeyChoice);
        QTRY_VERIFY(!form->isMinimized());
        QVERIFY(form->isMaximized());
        QVERIFY(form->isVisible());
    }

    // Without an X11 connection nothing is grabbed and nothing breaks.
    void hotKeysWithoutX11RegisterNothing() {
        TSystemHotKey keys;
        QVERIFY(!keys.Register(0, TSystemHotKey::Super, 0x62));
    }
};

QTEST_MAIN(ConfigFormTest)
#include "config_form_test.moc"
