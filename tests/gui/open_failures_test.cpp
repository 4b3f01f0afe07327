// Links and commands that cannot be followed say so: a link to a module or
// commentary that is not installed, to a Strong's number the lexicon lacks or
// to a page that is missing, and F1, the recording, the site items and web or
// mail links when the desktop has no program to open them. Each says once, in
// a message naming what could not be opened.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <functional>

// Drives the main window in a program folder of its own, with the desktop replaced by a hook. init
// installs the hook, which notes each target in opened_ and answers with launcher_. Menu actions,
// link signals and one real click then work the form, and the checks count what was added to the
// program's messages. Panes are named by functions that take them from the form's Ui, because the
// data rows are made before a form exists; this declaration lets such a function be a Qt Test data
// column.
Q_DECLARE_METATYPE(std::function<THtmlView*(TMainFormUi&)>)

namespace {

using PaneOf = std::function<THtmlView*(TMainFormUi&)>;

// Clicks the link whose text is `text` in `view`, as the user does.
void ClickText(THtmlView* view, const QString& text) {
    // The search starts at the top of the document, so the first place where the text stands is
    // clicked; a null cursor means it is not on the page.
    const QTextCursor found = view->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    QTextCursor inside(view->document());
    // One character past the start, so that the point clicked lies inside the link and not on its
    // edge.
    inside.setPosition(found.selectionStart() + 1);
    const QRect rect = view->cursorRect(inside);
    // cursorRect gives viewport coordinates, so the click goes to the viewport and not to the view
    // itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

class OpenFailuresTest : public QObject {
    Q_OBJECT

    // What the desktop was asked to open; whether it has a program for it.
    QStringList opened_;
    // Read by the hook at the moment of the call, so a test can change it between two runs of the
    // same action.
    bool launcher_ = false;

private slots:
    // Qt Test runs this before each test function and each data row, so no test sees targets or a
    // launcher setting left by the one before.
    void init() {
        opened_.clear();
        launcher_ = false;
        platform::SetShellHook([this](const QString& target) {
            opened_ << target;
            return launcher_;
        });
    }
    // The hook holds a pointer to this object, so it is taken away again after each test, also
    // after a failed one.
    void cleanup() { platform::SetShellHook(nullptr); }

    void actionsWithoutAProgramToOpenThemSaySo() {
        Program program;
        // The help file name and the site address given here come back as expected targets in the
        // table below, so the two must be changed together.
        WriteFile(program.dir, "english.lng",
                  "PublicDomainText = Public domain\r\n"
                  "HelpFileName = manual.html\r\n"
                  "MainForm.mi1.Hint = https://modules.example/bibles\r\n");
        WriteFile(program.dir, "manual.html", "<p>manual</p>");
        WriteFile(program.dir, "Sounds/01/001.mp3", "sound");
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        // The recording expected below, Sounds/01/001.mp3, belongs to this place, book 1 and
        // chapter 1.
        form->ProcessCommand("go tst 1 1");

        auto link = [&](const QString& target) {
            bool handled = false;
            emit ui.Browser->HotSpotClicked(target, &handled);
            QVERIFY(handled);
        };
        const struct {
            const char* name;
            std::function<void()> act;
            QString target;
            // With no program a web link adds 1 + 1 = 2 messages, the question and the failure; F1
            // adds 0 + 1 = 1.
            int questions; // messages before the one expected (the web link asks first)
        } actions[] = {
            {"F1", [&] { ui.miHelp->trigger(); }, program.Folder() + "manual.html", 0},
            {"recording", [&] { ui.SoundButton->trigger(); },
             program.Folder() + "Sounds/01/001.mp3", 0},
            {"site item", [&] { ui.mi1->trigger(); }, "https://modules.example/bibles", 0},
            {"web link", [&] { link("https://example.org/page"); }, "https://example.org/page", 1},
            {"mail link", [&] { link("mailto:someone@example.org"); }, "mailto:someone@example.org",
             1},
        };
        for (const auto& action : actions) {
            // No program on the desktop: one message names the target and why.
            launcher_ = false;
            // Messages pile up over the whole table, so the count is taken afresh before each run.
            qsizetype before = program.messages.size();
            action.act();
            QVERIFY2(!opened_.isEmpty(), action.name);
            QCOMPARE(opened_.last(), action.target);
            QCOMPARE(program.messages.size(), before + action.questions + 1);
            const QString said = program.messages.last();
            QVERIFY2(said.contains(action.target) && said.contains("no program"),
                     qPrintable(QString(action.name) + ": " + said));

            // A program opened it: nothing more is said.
            launcher_ = true;
            // The question is still asked when a program exists: a web link adds one message here,
            // F1 none.
            before = program.messages.size();
            action.act();
            QVERIFY2(!opened_.isEmpty(), action.name);
            QCOMPARE(opened_.last(), action.target);
            QCOMPARE(program.messages.size(), before + action.questions);
        }
    }

    void linksToWhatIsMissingSaySo_data() {
        QTest::addColumn<PaneOf>("pane");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("said"); // a text the message holds

        const PaneOf reading = [](TMainFormUi& ui) { return ui.Browser; };
        const PaneOf xref = [](TMainFormUi& ui) { return ui.XRefBrowser; };
        const PaneOf comments = [](TMainFormUi& ui) { return ui.CommentsBrowser; };
        const PaneOf dictionary = [](TMainFormUi& ui) { return ui.DicBrowser; };
        const PaneOf search = [](TMainFormUi& ui) { return ui.SearchBrowser; };
        const PaneOf strong = [](TMainFormUi& ui) { return ui.StrongBrowser; };
        QTest::newRow("module, reading pane") << reading << "go gone 1 1 1 0"
                                              << "the module gone is not installed";
        // The doubled backslash is a single one in the target; the message is expected to name the
        // commentary without its folder.
        QTest::newRow("commentary, reading pane") << reading << "go Commentaries\\notes 43 1 1 0"
                                                  << "the commentary notes is not installed";
        // Chapter 1 is named on purpose: the test stands at chapter 3, so a reading pane that
        // moved would be noticed.
        QTest::newRow("module, cross-references") << xref << "go gone 2 1 1 0"
                                                  << "the module gone is not installed";
        QTest::newRow("module, commentary") << comments << "go gone 2 1 1 0"
                                            << "the module gone is not installed";
        QTest::newRow("module, dictionary article") << dictionary << "go gone 2 1 1 0"
                                                    << "the module gone is not installed";
        QTest::newRow("module, search results") << search << "go gone 2 1 1 0"
                                                << "the module gone is not installed";
        // The target carries an s before the number, and the message is expected to give the
        // number.
        QTest::newRow("Strong's number, reading pane") << reading << "s430"
                                                       << "430 is not in the lexicon";
        QTest::newRow("Strong's number, lexicon article")
            << strong << "s5485"
            << "Strong's number 5485 is not in the lexicon";
    }

    void linksToWhatIsMissingSaySo() {
        QFETCH(PaneOf, pane);
        QFETCH(QString, target);
        QFETCH(QString, said);
        Program program;
        auto form = Start(program);
        form->ProcessCommand("go tst 2 3 1 0");
        const qsizetype before = program.messages.size();
        bool handled = false;
        emit pane(form->Ui())->HotSpotClicked(target, &handled);

        QCOMPARE(program.messages.size(), before + 1);
        QVERIFY2(program.messages.last().contains(said), qPrintable(program.messages.last()));
        // The reading pane stays where it was.
        QCOMPARE(form->MainBook.ShortPath, std::string("tst"));
        QCOMPARE(form->MainBook.CurrentBook, 2);
        QCOMPARE(form->MainBook.CurrentChapter, 3);
    }

    void linksThatCanBeFollowedSayNothing() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        const qsizetype before = program.messages.size();
        for (THtmlView* pane :
             {ui.Browser, ui.XRefBrowser, ui.SearchBrowser, ui.CommentsBrowser, ui.DicBrowser}) {
            bool handled = false;
            emit pane->HotSpotClicked(QStringLiteral("go alt 2 2 1 0"), &handled);
            QCOMPARE(form->MainBook.ShortPath, std::string("alt"));
            QCOMPARE(form->MainBook.CurrentChapter, 2);
            // Back to the first module, or the next pane's link would find alt already open and
            // its checks would pass without it.
            form->ProcessCommand("go tst 1 1");
        }
        QCOMPARE(program.messages.size(), before);
    }

    void aLinkToAMissingPageSaysSo() {
        Program program;
        // Only links.htm is written. Its relative link counts from the page's own folder, so the
        // message must name pages/gone.htm.
        const QString page = WriteFile(program.dir, "pages/links.htm",
                                       "<html><head><title>Links</title></head><body>"
                                       "<p><a href=\"gone.htm\">Follow me</a></p></body></html>");
        auto form = Start(program);
        form->ProcessCommand("file " + page.toStdString() + " $$$Links");
        // Shows that the page did open; without this the same check at the end would prove
        // nothing.
        QCOMPARE(form->Ui().Browser->DocumentTitle(), QStringLiteral("Links"));
        const qsizetype before = program.messages.size();

        ClickText(form->Ui().Browser, QStringLiteral("Follow me"));

        QCOMPARE(program.messages.size(), before + 1);
        QVERIFY2(program.messages.last().contains(program.Folder() + "pages/gone.htm"),
                 qPrintable(program.messages.last()));
        QCOMPARE(form->Ui().Browser->DocumentTitle(), QStringLiteral("Links"));
    }
};

// Supplies main with the QApplication that widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(OpenFailuresTest)
#include "open_failures_test.moc"
