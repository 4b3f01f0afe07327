// The look of the panes and the window's layout: the font size keys, the font
// and colour commands reaching every pane, the right-hand pane shown, hidden
// and moved, all of it back after a restart, and bad saved values.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "ui/widgets.h"
#include "dialogs/font_dialog.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"
#include "text/files.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QtTest>

namespace {

// The file name is appended without a separator, so the folder returned by UserFolderFor has to
// end with one. The folder is worked out from the program's own folder, which keeps the settings
// of one test apart from those of another.
std::string SettingsFile(const Program& program) {
    return UserFolderFor(program.Folder().toStdString()) + "lectorix.ini";
}

// The groups overlap: a pane stands in each list whose commands reach it. The pointers are
// borrowed from the window's ui and are valid only while that window lives.
struct Panes {
    THtmlView* Reading;
    std::vector<THtmlView*> Sized;     // follow the reading pane's size keys
    std::vector<THtmlView*> Reference; // take the reference font
    std::vector<THtmlView*> Linked;    // take the link colour
};

// The values are matched to the members by position, and the three lists have the same type, so
// reordering the members of Panes would swap groups without a compiler error. XRefBrowser is left
// out of the sized panes, and AbridgBrowser takes the reference font alone.
Panes PanesOf(TMainFormUi& ui) {
    return {ui.Browser,
            {ui.Browser, ui.SearchBrowser, ui.DicBrowser, ui.StrongBrowser, ui.CommentsBrowser},
            {ui.SearchBrowser, ui.DicBrowser, ui.StrongBrowser, ui.CommentsBrowser, ui.XRefBrowser,
             ui.AbridgBrowser},
            {ui.Browser, ui.SearchBrowser, ui.DicBrowser, ui.StrongBrowser, ui.CommentsBrowser,
             ui.XRefBrowser}};
}

// The window with a page in every pane.
std::unique_ptr<TMainForm> StartFilled(const Program& program) {
    auto form = Start(program);
    TMainFormUi& ui = form->Ui();
    // Only a pane that is still empty gets the sample page, so whatever the start has loaded
    // stays. The page holds a link as well as text, which gives the link colour something to act
    // on.
    for (THtmlView* pane :
         {ui.SearchBrowser, ui.DicBrowser, ui.StrongBrowser, ui.CommentsBrowser, ui.XRefBrowser})
        if (pane->toPlainText().isEmpty())
            pane->LoadHtml("<p>Some text <a href=\"go alt 1 1 1 0\">a link</a></p>");
    return form;
}

// Stands in for the font and colour dialogs for as long as it lives. The hooks capture this, so
// the object must stay where it was built. A test sets font or colour before triggering a command
// and then reads what the command offered to the dialog.
class Answers {
public:
    Answers() {
        // The choice arrives holding the command's current font, which is recorded before it is
        // overwritten. Returning false leaves it untouched, as a cancelled dialog does.
        TFontDialog::SetAskHook([this](TFontChoice& choice, bool withColour) {
            asked = choice;
            askedWithColour = withColour;
            if (!font)
                return false;
            choice = *font;
            return true;
        });
        // This hook has no separate result for a cancel: giving the initial colour back stands for
        // it, so a command then receives the colour it already had.
        platform::SetColorHook([this](const QColor& initial) {
            initialColour = initial;
            return colour.isValid() ? colour : initial;
        });
    }
    // The hooks point into this object, so they must be taken out before it goes; otherwise a
    // later dialog would call into a dead object.
    ~Answers() {
        TFontDialog::SetAskHook(nullptr);
        platform::SetColorHook(nullptr);
    }
    std::optional<TFontChoice> font; // none: cancelled
    QColor colour;                   // invalid: cancelled
    TFontChoice asked;
    bool askedWithColour = false;
    QColor initialColour;
};

} // namespace

// Qt Test runs each private slot as a test of its own. Each one builds a fresh Program, writes any
// settings before Start, and drives the window through its actions and keys. The tests of a
// restart close the first window and let it go out of scope before they start a second one on the
// same Program.
class PaneLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void fontSizeKeysReachTheReadingAndStudyPanes() {
        Program program;
        // The two sizes differ on purpose. After one '+' the sized panes must all show 13 = 12 +
        // 1; a pane that stepped from its own reference size would show 11.
        WriteLines(SettingsFile(program), {"DefFontSize = 12", "RefFontSize = 10"});
        auto form = StartFilled(program);
        TMainFormUi& ui = form->Ui();
        form->ProcessCommand("go alt 2 1 1 0");
        ui.Browser->setFocus();
        const Panes panes = PanesOf(ui);

        QTest::keyClick(ui.Browser, '+');
        for (THtmlView* pane : panes.Sized) {
            QCOMPARE(pane->Style().FontSize, 13);
            // The style is what the pane was told and the document's font is what the text is laid
            // out with, so both are checked.
            QCOMPARE(pane->document()->defaultFont().pointSize(), 13);
        }
        // These two take the reference font but not the size keys, so they keep the 10 from the
        // settings file.
        QCOMPARE(ui.XRefBrowser->Style().FontSize, 10);
        QCOMPARE(ui.AbridgBrowser->Style().FontSize, 10);
        QCOMPARE(form->MainBook.CurrentChapter, 1); // the page is the same

        // Ten presses at one point each would bring 13 down to 3 if nothing stopped them, so the
        // size has to be held at kMinFontSize.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(ui.Browser, '-');
        for (THtmlView* pane : panes.Sized)
            QCOMPARE(pane->Style().FontSize, kMinFontSize);
        // Both saved sizes follow the keys, although they began at 12 and 10: the search pane and
        // its neighbours are sized along with the reading pane.
        QCOMPARE(form->Settings.DefFontSize, kMinFontSize);
        QCOMPARE(form->Settings.RefFontSize, kMinFontSize);

        // The keys are the reading pane's: in the address box they are typed.
        ui.GoEdit->setFocus();
        QTest::keyClick(ui.GoEdit, '+');
        QCOMPARE(ui.GoEdit->text(), QStringLiteral("+"));
        // The reading pane stands at its smallest size here, so a '+' that leaked through to it
        // would have room to grow and would be noticed.
        QCOMPARE(ui.Browser->Style().FontSize, kMinFontSize);
    }

    void fontCommandsReachEveryPane() {
        Program program;
        auto form = StartFilled(program);
        TMainFormUi& ui = form->Ui();
        const Panes panes = PanesOf(ui);
        Answers answers;
        // The application's own family is used because it can be had on whatever machine runs the
        // test.
        const QString family = QApplication::font().family();

        // The three colour parts all differ, so a swapped byte order would show in the saved value
        // below.
        answers.font = TFontChoice{family, 17, QColor(0x20, 0x40, 0x60), 161};
        ui.miRefFontConfig->trigger();
        QVERIFY(answers.askedWithColour);
        QCOMPARE(answers.asked.Size, 12);
        for (THtmlView* pane : panes.Reference) {
            QCOMPARE(pane->Style().FontFamily, family);
            QCOMPARE(pane->Style().FontSize, 17);
            QCOMPARE(pane->document()->defaultFont().pointSize(), 17);
        }
        // TColor keeps blue in the high byte and red in the low one: red 0x20, green 0x40, blue
        // 0x60 become 0x604020.
        QCOMPARE(form->Settings.RefFontColor, TColor(0x604020));
        QCOMPARE(form->Settings.Charset, 161);
        // The reading pane is not among the reference panes and keeps its 12.
        QCOMPARE(ui.Browser->Style().FontSize, 12);

        answers.font = TFontChoice{family, 15, Qt::darkGreen, 204};
        ui.miFontConfig->trigger();
        QCOMPARE(ui.Browser->Style().FontSize, 15);
        QCOMPARE(ui.Browser->Style().TextColor, QColor(Qt::darkGreen));
        // The other way round: the reading pane's font command leaves the reference panes at their
        // 17.
        QCOMPARE(ui.SearchBrowser->Style().FontSize, 17);
        QVERIFY(!form->PageLines.empty());

        // The window's font; a cancelled dialog still gives the information
        // line the window's font name.
        answers.font = TFontChoice{family, 11, Qt::black, 204};
        ui.miDialogFontConfig->trigger();
        QVERIFY(!answers.askedWithColour);
        QCOMPARE(form->font().pointSize(), 11);
        // With no font set the hook returns false, so the commands from here on are cancelled.
        answers.font.reset();
        // The label gets a foreign font first; without that the check after the cancelled dialog
        // would pass even if the command did nothing.
        ui.TitleLabel->setFont(QFont(QStringLiteral("Some Other Font")));
        ui.miDialogFontConfig->trigger();
        QCOMPARE(ui.TitleLabel->font().family(), family);
        ui.miFontConfig->trigger();
        QCOMPARE(ui.Browser->Style().FontSize, 15);
    }

    // A generic family of the system ("Sans Serif" under fontconfig) is kept
    // like any other: the face comes back with its size, nothing logged.
    void aChosenFontComesBackWholeAfterARestart() {
        QString family = QFontDatabase::families().value(0);
        // Looks for a name that is listed although hasFamily denies it, and the last such name
        // wins. Where there is none, the first family of the list is used.
        for (const QString& listed : QFontDatabase::families())
            if (!QFontDatabase::hasFamily(listed))
                family = listed;
        QVERIFY(!family.isEmpty());
        Program program;
        {
            auto form = Start(program);
            Answers answers;
            answers.font = TFontChoice{family, 16, Qt::black, 204};
            form->Ui().miFontConfig->trigger();
            // The sizes 16 and 13 tell the two saved fonts apart, so a mix-up between them at the
            // restart cannot pass.
            answers.font = TFontChoice{family, 13, Qt::black, 204};
            form->Ui().miRefFontConfig->trigger();
            form->close();
        }
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        QCOMPARE(ui.Browser->Style().FontFamily, family);
        QCOMPARE(ui.Browser->Style().FontSize, 16);
        QCOMPARE(ui.SearchBrowser->Style().FontFamily, family);
        QCOMPARE(ui.SearchBrowser->Style().FontSize, 13);
        // The setting holds the name in the system's encoding, not as a QString, so the expected
        // name is encoded before comparing.
        QCOMPARE(form->Settings.DefFontName, platform::EncodeSystem(family));
        for (const auto& line : form->ErrorLog.Lines())
            QVERIFY2(line.find("Font") == std::string::npos, line.c_str());
    }

    void colourCommandsReachEveryPane() {
        Program program;
        auto form = StartFilled(program);
        TMainFormUi& ui = form->Ui();
        const Panes panes = PanesOf(ui);
        Answers answers;

        answers.colour = QColor(0xEE, 0xDD, 0xCC);
        ui.miBGConfig->trigger();
        QCOMPARE(answers.initialColour, QColor(Qt::white));
        for (THtmlView* pane : panes.Linked) {
            QCOMPARE(pane->Style().Background, answers.colour);
            // The style alone would not prove a change on the screen: the palette's Base colour is
            // the one a text view is painted with.
            QCOMPARE(pane->palette().color(QPalette::Base), answers.colour);
        }

        answers.colour = QColor(0x11, 0x55, 0x22);
        ui.miHrefConfig->trigger();
        for (THtmlView* pane : panes.Linked)
            QCOMPARE(pane->Style().LinkColor, answers.colour);
        // AbridgBrowser stands outside the linked group, so the new link colour must not reach it.
        QVERIFY(ui.AbridgBrowser->Style().LinkColor != answers.colour);
        QCOMPARE(form->Settings.DefHotSpotColor, TColor(0x225511));

        // Found words and memos: written into the page in the colour chosen.
        answers.colour = QColor(0x12, 0x34, 0x56);
        ui.miFoundTextConfig->trigger();
        // Unlike the link colour, this one is kept as "#rrggbb" text in reading order: 0x12, 0x34,
        // 0x56 give "#123456".
        QCOMPARE(form->Settings.SelTextColor, std::string("#123456"));
        // An invalid colour makes the hook hand back the initial one. This shows two things at
        // once: the saved text is read back into the right colour, and a cancel leaves the setting
        // as it was.
        answers.colour = QColor();
        ui.miFoundTextConfig->trigger();
        QCOMPARE(answers.initialColour, QColor(0x12, 0x34, 0x56));
        QCOMPARE(form->Settings.SelTextColor, std::string("#123456"));
    }

    // Paging moves the reading pane without a history entry: the font and
    // colour commands show the place being read again, not the entry.
    void fontAndColourCommandsKeepThePlaceBeingRead() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        Answers answers;
        answers.font = TFontChoice{QApplication::font().family(), 14, Qt::black, 204};
        answers.colour = QColor(0x65, 0x43, 0x21);
        form->ProcessCommand("go alt 1 2");
        // From book 1, chapter 2 the first step crosses into book 2, chapter 1 and the second
        // reaches chapter 2. The newest history entry still names the place the test started from.
        form->GoNextChapter();
        form->GoNextChapter();
        QCOMPARE(ui.Browser->DocumentTitle(), QStringLiteral("John 2"));
        const StringList history = form->History.Entries();

        // Each command shows the page again. Going by the newest history entry would fall back to
        // book 1, and adding an entry would change the list, so title, place, history and selected
        // row are all compared.
        for (QAction* command : {ui.miFontConfig, ui.miFoundTextConfig}) {
            command->trigger();
            QCOMPARE(ui.Browser->DocumentTitle(), QStringLiteral("John 2"));
            QCOMPARE(form->MainBook.CurrentBook, 2);
            QCOMPARE(form->MainBook.CurrentChapter, 2);
            QCOMPARE(form->History.Entries(), history);
            QCOMPARE(ui.HistoryLB->currentRow(), 0);
        }
        QCOMPARE(ui.Browser->Style().FontSize, 14);

        // After Back, the entry gone back to is the page being read.
        emit ui.BackButton->triggered();
        const QString entry = ui.Browser->DocumentTitle();
        // Makes sure that Back really left John 2; otherwise the comparison after the next command
        // would say nothing about the entry gone back to.
        QVERIFY(entry != QStringLiteral("John 2"));
        ui.miFontConfig->trigger();
        QCOMPARE(ui.Browser->DocumentTitle(), entry);

        // A page of a file is shown again as well.
        const QString page = WriteFile(program.dir, "page.htm",
                                       "<html><head><title>A page</title></head><body>"
                                       "<p>Text</p></body></html>");
        form->ProcessCommand("file " + page.toStdString() + " $$$page");
        ui.miFontConfig->trigger();
        QCOMPARE(ui.Browser->DocumentTitle(), QStringLiteral("A page"));
    }

    void paneIsShownHiddenAndMovedAndComesBack() {
        Program program;
        {
            auto form = Start(program);
            form->resize(1000, 600);
            TMainFormUi& ui = form->Ui();
            QSplitter* splitter = ui.Splitter1;
            // The last index in the splitter is the right-hand end and index 0 the left-hand one,
            // so the pane's side is read from its index.
            QCOMPARE(splitter->indexOf(ui.MainPages), splitter->count() - 1);

            ui.miToggle->trigger();
            QCOMPARE(splitter->indexOf(ui.MainPages), 0);
            QVERIFY(form->Settings.MainPagesAlign == TAlign::Left);
            ui.miToggle->trigger();
            QCOMPARE(splitter->indexOf(ui.MainPages), splitter->count() - 1);
            QVERIFY(form->Settings.MainPagesAlign == TAlign::Right);
            // Leaves the pane on the left before the restart. The right is where it starts by
            // default, so a side that was not saved would be noticed.
            ui.miToggle->trigger();

            ui.ToggleButton->trigger();
            // isHidden tells whether the pane itself was hidden, whereas isVisible would also
            // depend on the window around it.
            QVERIFY(ui.MainPages->isHidden());
            ui.miMainpanel->trigger();
            QVERIFY(!ui.MainPages->isHidden());
            // The layout has to settle after the pane is shown before sizes are set, and again
            // before its width is read.
            QApplication::processEvents();
            splitter->setSizes({300, 700});
            QApplication::processEvents();
            QCOMPARE(ui.MainPages->width(), 300);
            // The pane is hidden before closing because a splitter gives a hidden pane the size 0.
            // The width to be saved is the 300 it had while shown, and it must return when the
            // pane is shown after the restart.
            ui.ToggleButton->trigger();
            form->close();
        }
        auto form = Start(program);
        form->resize(1000, 600);
        TMainFormUi& ui = form->Ui();
        QCOMPARE(ui.Splitter1->indexOf(ui.MainPages), 0);
        QVERIFY(ui.MainPages->isHidden());
        ui.ToggleButton->trigger();
        QApplication::processEvents();
        QCOMPARE(ui.MainPages->width(), 300);
    }

    // The toggle's picture is the window with the pane on its side, filled
    // while the pane is shown; it follows the pane when it moves and hides.
    void togglePictureShowsThePane() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        const QColor ink = form->palette().color(QPalette::WindowText);
        // The middle of the pane's strip at 32 pixels: x 24 on the right, 7 on the left.
        auto paneFilled = [&ui, &ink](int x) {
            // The icon is fetched anew at each call, so the lambda sees the picture that belongs
            // to the present state of the pane.
            const QImage image = ui.ToggleButton->icon().pixmap(32, 32).toImage();
            return image.pixelColor(x, 16) == ink;
        };
        QVERIFY(paneFilled(24));
        QVERIFY(!paneFilled(7));
        ui.ToggleButton->trigger();
        QVERIFY(!paneFilled(24));
        // The pane moves while it is hidden, so its new side must stay unfilled until the toggle
        // shows it again.
        ui.miToggle->trigger();
        QVERIFY(!paneFilled(7));
        ui.ToggleButton->trigger();
        QVERIFY(paneFilled(7));
        QVERIFY(!paneFilled(24));
        QCOMPARE(ui.miMainpanel->icon().pixmap(32, 32).toImage(),
                 ui.ToggleButton->icon().pixmap(32, 32).toImage());
    }

    void badSavedValuesGiveDefaults() {
        Program program;
        // Each line is wrong in its own way: a side the pane cannot take, a width out of range,
        // two fonts that are not installed, a word that is no colour, and a colour text with a
        // quote and a tag that must not reach the page.
        WriteLines(SettingsFile(program),
                   {"MainPagesAlign = alTop", "MainPagesWidth = 99999999",
                    "DefFontName = No Such Font Anywhere", "RefFontName = Another Missing Font",
                    "DefBackground = not a colour", "SelTextColor = red\"><b"});
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        // A default-constructed TSettings supplies the expected values, so the test need not
        // change when a default does.
        const TSettings defaults;
        QVERIFY(form->Settings.MainPagesAlign == TAlign::Right);
        QCOMPARE(form->Settings.DefFontName, defaults.DefFontName);
        QCOMPARE(form->Settings.RefFontName, defaults.RefFontName);
        QCOMPARE(form->Settings.SelTextColor, defaults.SelTextColor);
        QCOMPARE(ui.Browser->Style().Background, QColor(Qt::white));
        QVERIFY(!ui.MainPages->isHidden());
        QVERIFY(!form->PageLines.empty());
        for (const char* key : {"MainPagesAlign", "MainPagesWidth", "DefFontName", "RefFontName",
                                "DefBackground", "SelTextColor"}) {
            // Each comparison adds 0 or 1, so this counts the log lines naming the key. Exactly
            // one is wanted: a bad value is neither passed over in silence nor reported twice.
            int lines = 0;
            for (const auto& line : form->ErrorLog.Lines())
                lines += line.find(key) != std::string::npos;
            QVERIFY2(lines == 1, key);
        }
        // A missing font is named, not taken for a broken module.
        for (const auto& line : form->ErrorLog.Lines())
            if (line.find("FontName") != std::string::npos) {
                QVERIFY2(line.find("Missing Font") != std::string::npos ||
                             line.find("No Such Font Anywhere") != std::string::npos,
                         line.c_str());
                QVERIFY2(line.find("0004") == std::string::npos, line.c_str());
            }
    }
};

// Makes the main function with a QApplication, which the widgets need, and runs the slots. The moc
// file is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PaneLayoutTest)
#include "pane_layout_test.moc"
