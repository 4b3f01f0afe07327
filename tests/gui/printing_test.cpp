// Printing, the print preview, saving the page and the notes editor, on a
// small program folder made here; printers print to PDF files.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/memo_editor.h"
#include "app/pane_layout.h"
#include "app/print_preview.h"
#include "app/printing.h"
#include "app/shell/error_report.h"
#include "app/shell/preview_zoom.h"
#include "platform/dialogs.h"
#include "platform/html_view.h"
#include "platform/printed_pages.h"
#include "platform/services.h"
#include "platform/termination.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"
#include "text/rtf.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives empty bytes, so checks such as startsWith("%PDF") fail in the
// ordinary way instead of needing a check of their own.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A page long enough for several printed pages.
QString WriteLongPage(const Program& program) {
    QByteArray page = "<title>Long page</title>\r\n";
    for (int i = 1; i <= 400; ++i)
        page += "<p>Paragraph " + QByteArray::number(i) + " of the long page.</p>\r\n";
    return WriteFile(program.dir, "long.htm", page);
}

// The pages of a PDF file written by Qt: its page objects.
int PdfPageCount(const QByteArray& pdf) {
    // The lookahead keeps "/Type /Pages", the node that groups pages, out of the count. Latin-1
    // maps each byte to one character, so the compressed streams in the file do not upset the
    // search.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    int count = 0;
    for (auto match = page.globalMatch(QString::fromLatin1(pdf)); match.hasNext(); match.next())
        ++count;
    return count;
}

// Whether the preview's current page shows anything but white paper between
// its top and bottom margins of 2 cm (where the header and the page number go).
bool PreviewPageHasInk(QWidget& paintBox) {
    const QImage image = paintBox.grab().toImage();
    // The margins of a sheet of at most 11.7 inches, and a little more.
    const int margin = static_cast<int>(image.height() * 0.08);
    // On A4, 2 cm of 29.7 cm is 6.7 % of the height, so the 8 % left out at each end covers the
    // header and the page number. A page that holds nothing else therefore counts as empty. The
    // full width is searched.
    for (int y = margin; y < image.height() - margin; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != Qt::white)
                return true;
    return false;
}

// Printers print to PDF files in `folder`; the files chosen are given by `files`.
struct Dialogs {
    // The output paths in the order of the jobs. A path is added when the printer is chosen,
    // before anything is printed, so a job that fails afterwards is listed too.
    QStringList printed;
    QString folder;
    // The answer to every file question until a test changes it; without a value the dialog counts
    // as cancelled.
    std::optional<platform::TFileChoice> file;
    // The last file question asked, kept so that a test can check the proposed name and whether it
    // was a question for saving.
    platform::TFileQuestion lastQuestion;

    // The hooks capture `this`, so the object must stay where it is for as long as they are set.
    // `folder` and `file` are read at each question, which lets a test change them between two
    // commands.
    explicit Dialogs(const QString& outputFolder) : folder(outputFolder) {
        platform::TDialogHooks hooks;
        hooks.Printer = [this](QPrinter& printer, bool) {
            // The number of earlier jobs makes the name: print0.pdf, then print1.pdf, so that no
            // job overwrites another.
            const QString path = folder + QStringLiteral("/print%1.pdf").arg(printed.size());
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printed << path;
            return true;
        };
        hooks.File = [this](const platform::TFileQuestion& question) {
            lastQuestion = question;
            return file;
        };
        platform::SetDialogHooks(std::move(hooks));
    }
    // Takes the hooks away, since they would otherwise point at a destroyed object in the next
    // test.
    ~Dialogs() { platform::SetDialogHooks({}); }
};

// Chooses the entry `text` of a combo box as the user does.
bool ChooseEntry(QComboBox* box, const QString& text) {
    // A missing box and a missing entry both end as -1 and make the function return false, so
    // callers need not check the box first.
    const int index = box ? box->findText(text) : -1;
    if (index < 0)
        return false;
    // setCurrentIndex does not emit the signals that Qt keeps for a choice made by the user, so
    // they are emitted by hand; a dialog that listens to them would otherwise not notice the
    // choice.
    box->setCurrentIndex(index);
    emit box->activated(index);
    emit box->textActivated(text);
    return true;
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void zoomArithmetic() {
        // A4 at 600 pixels per inch: 8.27 x 11.69 inches.
        const TPreviewPage a4{4961, 7016, 600, 600};
        // 620 less 20 leaves 600 pixels for a page that is 11.69 inches or about 1123 pixels high
        // at 96 dpi. The factor is thus about 0.534 and the width about 424 pixels.
        TPreviewLayout fit = LayoutPreview(zmFitHeight, 1.0, 800, 620, 96, a4);
        QCOMPARE(fit.PageHeight, 600); // the client height less 20
        QCOMPARE(fit.PageWidth, qRound(96 * fit.Factor * 4961 / 600.0));
        QCOMPARE(fit.ContainHeight, 620);
        QCOMPARE(fit.PageTop, 10);
        QCOMPARE(fit.PageLeft, (fit.ContainWidth - fit.PageWidth) / 2);
        QVERIFY(!fit.ScrollBars);

        // 420 less 20 gives a width of 400, a factor of about 0.504. The page is then about 566
        // pixels high, more than the 300 of the box.
        const TPreviewLayout width = LayoutPreview(zmFitWidth, 1.0, 420, 300, 96, a4);
        QCOMPARE(width.PageWidth, 400);
        QVERIFY(width.ScrollBars); // the page is taller than the box

        // Modes 3 and 11 have factors of their own, 0.25 and 4.0, whatever zoom is passed with
        // them (7.0 and 1.0 here). The free mode takes the zoom it is given.
        const TPreviewLayout fixed = LayoutPreview(3, 7.0, 800, 600, 96, a4);
        QCOMPARE(fixed.Factor, 0.25);
        QCOMPARE(LayoutPreview(11, 1.0, 800, 600, 96, a4).Factor, 4.0);
        QCOMPARE(LayoutPreview(12, 1.0, 800, 600, 96, a4).Factor, 1.0);
        QCOMPARE(LayoutPreview(zmFree, 2.5, 800, 600, 96, a4).Factor, 2.5);

        // Clicks grow and shrink by 1.5 within the limits tested before each step.
        double factor = 1.0;
        // Growing from 1.0, seven steps give 17.09, which is still under 20, so one more step to
        // 25.63 is taken and then no further. Shrinking likewise passes 0.13 and stops at about
        // 0.088: below 0.1, but above 0.1 / 1.5.
        for (int i = 0; i < 50; ++i)
            factor = ZoomAfterClick(factor, true);
        QVERIFY(factor >= 20 && factor < 30);
        for (int i = 0; i < 100; ++i)
            factor = ZoomAfterClick(factor, false);
        QVERIFY(factor <= 0.1 && factor > 0.066);
        // The point at 300 of 600 lies at 450 of 900, and less half of the 400 it comes to the
        // middle: 250. An old size of 0 gives 0 instead of a division by zero.
        QCOMPARE(ScrollAfterZoom(900, 300, 600, 400), 250);
        QCOMPARE(ScrollAfterZoom(900, 300, 0, 400), 0);
    }

    void previewOpensPagesAndCloses() {
        Program program;
        auto form = Start(program);
        form->ProcessCommand("file " + WriteLongPage(program).toStdString() + " $$$long");
        TMainFormUi& ui = form->Ui();
        TPrintPreview& preview = *form->Preview;
        // The side panel is hidden and one button disabled beforehand, so that closing the preview
        // has to bring back the earlier state. Simply showing and enabling everything would fail
        // the checks further down.
        ui.MainPages->hide();
        ui.SoundButton->setEnabled(false); // a command that cannot be chosen now

        ui.miPrintPreview->trigger();
        QVERIFY(preview.IsShown());
        QVERIFY(ui.PreviewBox->isVisible());
        QVERIFY(!ui.MainPanel->isVisible());
        // The keys below go to page index 2, so the document must have at least three pages.
        QVERIFY(preview.PageCount() > 2);
        QCOMPARE(preview.CurrentPage(), 0);
        QCOMPARE(preview.ZoomMode(), int(zmFitHeight));
        // The page fits the box's height.
        QCOMPARE(ui.PagePanel->height(), ui.PreviewBox->contentsRect().height() - 20);
        // Only the preview command can be chosen.
        QVERIFY(ui.miPrintPreview->isEnabled());
        QVERIFY(ui.miFile->menuAction()->isEnabled());
        QVERIFY(!ui.miSave->isEnabled());
        // This action opens the preview too, as the end of this test shows, yet it is disabled
        // here while the menu's preview command stays on.
        QVERIFY(!ui.PreviewButton->isEnabled());
        QVERIFY(!ui.BackButton->isEnabled());

        // Keys page through and are all taken; Ctrl+X and Ctrl+Z as well.
        QTest::keyClick(ui.PreviewBox, Qt::Key_PageDown);
        QTest::keyClick(ui.PreviewBox, Qt::Key_PageDown);
        QCOMPARE(preview.CurrentPage(), 2);
        // Ctrl+Z goes back a page and Ctrl+X, used further down, goes forward. Page indexes start
        // at 0, so two steps forward and one back end at 1.
        QTest::keyClick(ui.PreviewBox, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(preview.CurrentPage(), 1);
        // The second Page Up finds the first page already shown and must leave the index at 0.
        QTest::keyClick(ui.PreviewBox, Qt::Key_PageUp);
        QTest::keyClick(ui.PreviewBox, Qt::Key_PageUp);
        QCOMPARE(preview.CurrentPage(), 0);
        // Three presses more than there are pages, to show that paging stops at the last page and
        // neither wraps round nor runs past it.
        for (int i = 0; i < preview.PageCount() + 3; ++i)
            QTest::keyClick(ui.PreviewBox, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(preview.CurrentPage(), preview.PageCount() - 1);
        // A point 5 pixels below the top edge lies in the page's margin, so white there means that
        // paper was drawn.
        QVERIFY(ui.PB1->grab().toImage().pixelColor(ui.PB1->width() / 2, 5) == Qt::white);

        // A left click enlarges by 1.5 around the point, a right click shrinks.
        const double fitted = preview.Zoom();
        const int height = ui.PagePanel->height();
        QTest::mouseClick(ui.PB1, Qt::LeftButton, {}, QPoint(ui.PB1->width() / 2, height / 2));
        QCOMPARE(preview.ZoomMode(), int(zmFree));
        QVERIFY(qAbs(preview.Zoom() - fitted * 1.5) < 1e-9);
        // The panel has whole pixels, so its height may be off by one from the exact product.
        QVERIFY(qAbs(ui.PagePanel->height() - height * 1.5) <= 1);
        // The page was clicked at half its height and is now taller than the box; keeping that
        // point in view moves the scroll bar away from 0.
        QVERIFY(ui.PreviewBox->verticalScrollBar()->value() > 0);
        // The right click divides by the same 1.5, so the factor returns to the fitted one. The
        // mode stays free all the same, which is why the resizing that follows must not fit the
        // page anew.
        QTest::mouseClick(ui.PB1, Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(qAbs(preview.Zoom() - fitted) < 1e-9);
        // Resizing keeps the chosen factor.
        form->resize(form->width() - 50, form->height() - 40);
        QVERIFY(qAbs(preview.Zoom() - fitted) < 1e-9);

        QTest::keyClick(ui.PreviewBox, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!preview.IsShown());
        QVERIFY(!ui.PreviewBox->isVisible());
        QVERIFY(ui.MainPanel->isVisible());
        QVERIFY(ui.MainPages->isHidden()); // hidden before, hidden again
        QVERIFY(ui.miSave->isEnabled());
        QVERIFY(!ui.SoundButton->isEnabled()); // what was disabled stays so

        // A one-page chapter: Page Down does nothing; Escape closes.
        ui.MainPages->show();
        // The panel is shown this time, so the second closing has to bring it back, where the
        // first had to leave it hidden.
        form->ProcessCommand("go tst 1 1");
        ui.PreviewButton->trigger();
        QCOMPARE(preview.PageCount(), 1);
        QTest::keyClick(ui.PreviewBox, Qt::Key_PageDown);
        QCOMPARE(preview.CurrentPage(), 0);
        QTest::keyClick(ui.PreviewBox, Qt::Key_Escape);
        QVERIFY(!preview.IsShown());
        QVERIFY(ui.MainPages->isVisible());
    }

    void printingGoesToThePrinter() {
        Program program;
        // Declared before the form and therefore destroyed after it, so the hooks stay valid for
        // as long as the form might still ask for a file or a printer.
        Dialogs dialogs(program.dir.path());
        auto form = Start(program);
        form->ProcessCommand("file " + WriteLongPage(program).toStdString() + " $$$long");
        form->Ui().miPrint->trigger();
        QCOMPARE(dialogs.printed.size(), 1);
        const QByteArray pdf = ReadAll(dialogs.printed.front());
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(PdfPageCount(pdf) >= 3);

        // A reference pane from its context menu.
        form->Ui().RefPopupMenu->setProperty("popupComponent",
                                             QVariant::fromValue<QObject*>(form->Ui().DicBrowser));
        // No menu is opened here: the property set above names the pane that the context menu
        // would belong to, and the print command takes the pane from there.
        form->Ui().DicBrowser->LoadHtml("<p>article</p>");
        form->Ui().miRefPrint->trigger();
        QCOMPARE(dialogs.printed.size(), 2);
        QVERIFY(ReadAll(dialogs.printed.back()).startsWith("%PDF"));

        // A printer that fails is reported, not taken for done.
        dialogs.folder = program.dir.path() + "/no/such/folder";
        // The hook still reports a chosen printer, but the output file lies in a folder that does
        // not exist, so the failure comes from the print job and not from a cancelled dialog.
        form->Ui().miPrint->trigger();
        QVERIFY(!program.messages.isEmpty());
        QVERIFY(program.messages.back().contains(QStringLiteral("printer")));
    }

    // Menu items that follow an action (New tab, Close tab, Find in page) come
    // back with every other command after the preview.
    void previewGivesBackEveryCommand() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        // Lists every action of the form with its name, text and enabled state. The text tells
        // apart actions that have no object name, and it shows in the output when the lists
        // differ.
        auto states = [&form] {
            QList<std::pair<QString, bool>> list;
            for (QAction* action : form->findChildren<QAction*>())
                list.append({action->objectName() + ' ' + action->text(), action->isEnabled()});
            return list;
        };
        const auto before = states();
        QVERIFY(ui.miNewWindow->isEnabled());
        QVERIFY(ui.miSearchWindowVisible->isEnabled());
        // The second round starts from what the first one left behind, and both are compared with
        // the state before the first, so an error that builds up from one preview to the next is
        // found too.
        for (int round = 0; round < 2; ++round) {
            ui.miPrintPreview->trigger();
            QVERIFY(!ui.miNewWindow->isEnabled());
            QVERIFY(!ui.miSearchWindowVisible->isEnabled());
            QTest::keyClick(ui.PreviewBox, Qt::Key_Escape);
            QVERIFY(!form->Preview->IsShown());
            QCOMPARE(states(), before);
        }
        // An enabled state alone does not prove much, so the three commands are also carried out:
        // a tab opens, it closes again, and the search toolbar appears.
        ui.miNewWindow->trigger();
        QCOMPARE(ui.BibleTabs->count(), 2);
        ui.miCloseWindow->trigger();
        QCOMPARE(ui.BibleTabs->count(), 1);
        ui.miSearchWindowVisible->trigger();
        QVERIFY(ui.SearchToolbar->isVisible());
    }

    // Closing the program while the preview is shown keeps the side panel as
    // it was before the preview.
    void closingDuringThePreviewKeepsTheSidePanel() {
        Program program;
        // Both values run in one program folder, so the second start finds the settings written by
        // the first round and has to replace them.
        for (const bool visible : {true, false}) {
            {
                auto form = Start(program);
                form->Ui().MainPages->setVisible(visible);
                form->Ui().miPrintPreview->trigger();
                QVERIFY(form->Preview->IsShown());
                // The preview hides the side panel whatever it was before. The setting saved on
                // closing must therefore come from the remembered state and not from what is
                // visible at that moment.
                QVERIFY(form->Ui().MainPages->isHidden());
                form->close();
                QCOMPARE(form->Settings.MainPagesVisible, visible);
            }
            // A new form in the same folder reads the saved settings: the panel is as it was
            // before the preview, and the preview itself does not come back.
            auto again = Start(program);
            QCOMPARE(again->Ui().MainPages->isVisible(), visible);
            QVERIFY(!again->Preview->IsShown());
        }
    }

    // A chapter page ends in blank lines (so that its last verse can scroll to
    // the top): they print no page of their own, whatever the page's length.
    void noPrintedPageIsEmpty() {
        Program program;
        Dialogs dialogs(program.dir.path());
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        TPrintPreview& preview = *form->Preview;
        // The end of a chapter page: an anchor followed by twenty line breaks. Depending on where
        // the text ends, these blank lines would fill the rest of the last sheet or start a new
        // one.
        const QByteArray tail = "<A NAME=\"#endofchapterNMFHJAHSTDGF123\">\r\n" +
                                QByteArray("<BR>").repeated(20) + "\r\n";
        struct Case {
            int paragraphs;
            QByteArray end;
        };
        // Lengths that end at many places of their last page.
        std::vector<Case> cases;
        // 8, 17, 26 and so on up to 152: seventeen lengths, nine lines apart, so that the text
        // ends at different heights on its last page.
        for (int paragraphs = 8; paragraphs <= 160; paragraphs += 9)
            cases.push_back({paragraphs, tail});
        // Another blank ending, of paragraphs that hold nothing but spaces. Its length of 70 is
        // not in the series above, so its file name, made from the length, is new as well.
        cases.push_back({70, "<p>&nbsp;</p><p> </p>\r\n"});
        for (const Case& c : cases) {
            QByteArray page = "<title>Page</title>\r\n<h1>Page</h1>\r\n<font size=+1>\r\n";
            for (int i = 1; i <= c.paragraphs; ++i)
                page += "<a name=\"" + QByteArray::number(i) + "\">" + QByteArray::number(i) +
                        " <font face=\"Serif\">Words of verse " + QByteArray::number(i) +
                        "</font><BR>\r\n";
            page += "</font>\r\n" + c.end;
            const QString name = QStringLiteral("page%1.htm").arg(c.paragraphs);
            form->ProcessCommand("file " + WriteFile(program.dir, name, page).toStdString() +
                                 " $$$page");
            const QString what = QStringLiteral("%1 paragraphs").arg(c.paragraphs);

            ui.miPrintPreview->trigger();
            QVERIFY(preview.IsShown());
            const int pages = preview.PageCount();
            for (int i = 0; i < pages; ++i) {
                preview.ShowPreviewPage(i);
                // The header and the page number do not count as ink, so a page with nothing but
                // those two is reported as empty, along with the length that led to it.
                QVERIFY2(PreviewPageHasInk(*ui.PB1),
                         qPrintable(what + QStringLiteral(": page %1 of %2 is empty")
                                               .arg(i + 1)
                                               .arg(pages)));
            }
            // The same command closes the preview again, so the next length opens it afresh with
            // its own page.
            ui.miPrintPreview->trigger();

            ui.miPrint->trigger();
            // The printout must have as many pages as the preview showed, which ties the check for
            // empty pages to the paper as well as to the screen.
            QCOMPARE(PdfPageCount(ReadAll(dialogs.printed.back())), pages);
        }
    }

    // The preview by mouse: buttons to close it, print, page through and zoom,
    // each named for the screen reader, none taking the keys from the preview.
    void previewButtonsWork() {
        Program program;
        Dialogs dialogs(program.dir.path());
        auto form = Start(program);
        form->ProcessCommand("file " + WriteLongPage(program).toStdString() + " $$$long");
        TMainFormUi& ui = form->Ui();
        TPrintPreview& preview = *form->Preview;
        ui.miPrintPreview->trigger();
        QVERIFY(preview.IsShown());
        // In the place of the reading panel and the side panel, at once.
        QVERIFY(ui.PreviewBox->width() > form->width() / 2);
        const QList<QPushButton*> buttons = {ui.PreviewCloseButton,    ui.PreviewPrintButton,
                                             ui.PreviewPrevPageButton, ui.PreviewNextPageButton,
                                             ui.PreviewZoomOutButton,  ui.PreviewZoomInButton,
                                             ui.PreviewFitPageButton,  ui.PreviewFitWidthButton};
        // Collects the names the screen reader would speak. A set drops duplicates, so its size
        // equals the number of buttons only if no two share a name.
        QSet<QString> names;
        for (QPushButton* button : buttons) {
            QVERIFY(button->isVisible());
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            QVERIFY(accessible);
            const QString name = accessible->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(button->objectName()));
            names.insert(name);
            QVERIFY(!button->toolTip().isEmpty());
            // A button that accepted focus would take the keyboard from the preview on a click,
            // and the paging keys would stop working.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(names.size(), buttons.size());
        QCOMPARE(ui.PreviewCloseButton->text(), QStringLiteral("Close")); // the built-in English

        const int pages = preview.PageCount();
        QVERIFY(pages > 2);
        // The label counts from 1 while CurrentPage() counts from 0: index 2 is shown as "3 / n".
        QCOMPARE(ui.PreviewPageLabel->text(), QStringLiteral("1 / %1").arg(pages));
        QVERIFY(!ui.PreviewPrevPageButton->isEnabled());
        QTest::mouseClick(ui.PreviewNextPageButton, Qt::LeftButton);
        QTest::mouseClick(ui.PreviewNextPageButton, Qt::LeftButton);
        QCOMPARE(preview.CurrentPage(), 2);
        QCOMPARE(ui.PreviewPageLabel->text(), QStringLiteral("3 / %1").arg(pages));
        QTest::mouseClick(ui.PreviewPrevPageButton, Qt::LeftButton);
        QCOMPARE(preview.CurrentPage(), 1);
        // Clicks on until the last page is reached. The number of pages depends on the layout, so
        // it is not written into the test.
        while (preview.CurrentPage() + 1 < pages)
            QTest::mouseClick(ui.PreviewNextPageButton, Qt::LeftButton);
        QVERIFY(!ui.PreviewNextPageButton->isEnabled());

        const double fitted = preview.Zoom();
        QTest::mouseClick(ui.PreviewZoomInButton, Qt::LeftButton);
        QCOMPARE(preview.ZoomMode(), int(zmFree));
        QVERIFY(qAbs(preview.Zoom() - fitted * 1.5) < 1e-9);
        // Two clicks from fitted * 1.5: the first returns to the fitted factor, the second goes
        // one step below it, to fitted / 1.5.
        QTest::mouseClick(ui.PreviewZoomOutButton, Qt::LeftButton);
        QTest::mouseClick(ui.PreviewZoomOutButton, Qt::LeftButton);
        QVERIFY(qAbs(preview.Zoom() - fitted / 1.5) < 1e-9);
        QTest::mouseClick(ui.PreviewFitWidthButton, Qt::LeftButton);
        QCOMPARE(preview.ZoomMode(), int(zmFitWidth));
        QVERIFY(qAbs(ui.PagePanel->width() - (ui.PreviewBox->contentsRect().width() - 20)) <= 1);
        QTest::mouseClick(ui.PreviewFitPageButton, Qt::LeftButton);
        QCOMPARE(preview.ZoomMode(), int(zmFitHeight));
        QCOMPARE(ui.PagePanel->height(), ui.PreviewBox->contentsRect().height() - 20);

        // The keys stay with the preview after a click.
        QTest::keyClick(ui.PreviewBox, Qt::Key_PageUp);
        // The loop above ended on the last page, index pages - 1, and zooming did not change the
        // page, so one step back is pages - 2.
        QCOMPARE(preview.CurrentPage(), pages - 2);

        // Printing from within the preview gives as many pages as it shows and leaves it open.
        QTest::mouseClick(ui.PreviewPrintButton, Qt::LeftButton);
        QCOMPARE(dialogs.printed.size(), 1);
        QCOMPARE(PdfPageCount(ReadAll(dialogs.printed.front())), pages);
        QVERIFY(preview.IsShown());

        QTest::mouseClick(ui.PreviewCloseButton, Qt::LeftButton);
        QVERIFY(!preview.IsShown());
        QVERIFY(!ui.PreviewPanel->isVisible());
        QVERIFY(ui.MainPanel->isVisible());
        QVERIFY(ui.miSave->isEnabled());
    }

    // Every printed page carries its number and the page count at its foot
    // and the module with the passage at its top; the column keeps to the
    // reading pane's line length.
    void printedPagesCarryNumbersAndTheirPassage() {
        Program program;
        auto form = Start(program);
        // Module tst, book 2, chapter 3, which the header names as "TB John 3".
        form->ProcessCommand("go tst 2 3");
        const TPrintLayout layout = form->Printing->ReadingPaneLayout();
        QCOMPARE(layout.Header, QStringLiteral("TB John 3"));
        // The limit of characters in a line comes from the reading pane; once the option is
        // switched off and applied to the pane, the layout reports 0, meaning no limit.
        QCOMPARE(layout.MaxLineCharacters, 75);
        form->Settings.Options.LimitTextWidth = false;
        form->PaneLayout->ApplyTextWidth();
        QCOMPARE(form->Printing->ReadingPaneLayout().MaxLineCharacters, 0);

        // A document made here, with a known face and size, so that the column's width can be
        // worked out independently below.
        QTextDocument document;
        QFont font(QStringLiteral("Serif"));
        font.setPointSize(12);
        document.setDefaultFont(font);
        QString html;
        for (int i = 1; i <= 200; ++i)
            html += QStringLiteral("<p>Paragraph %1 of a page long enough for several sheets of "
                                   "paper, with words enough to fill a line.</p>")
                        .arg(i);
        document.setHtml(html);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(program.dir.filePath("pages.pdf"));

        // Two layouts of the same document on the same sheet, differing only in the limit of
        // characters: 0 uses the full width between the margins, 75 narrows the column.
        const TPrintedPages whole(document, printer,
                                  {QStringLiteral("TB John 3"), 0, QColor(), {}});
        const TPrintedPages capped(document, printer,
                                   {QStringLiteral("TB John 3"), 75, QColor(), {}});
        const int count = capped.PageCount();
        QVERIFY(count >= 3);
        for (int page = 0; page < count; ++page) {
            QCOMPARE(capped.PageHeader(page), QStringLiteral("TB John 3"));
            QCOMPARE(capped.PageFooter(page), QStringLiteral("%1 / %2").arg(page + 1).arg(count));
        }
        // An index past the last page gives an empty footer and not a number such as "n+1 / n".
        QCOMPARE(capped.PageFooter(count), QString());
        // A4 less two margins of 2 cm: 17 cm, 482 points; 75 characters of a
        // 12-point face are narrower.
        QVERIFY(qAbs(whole.ColumnWidthPoints() - 17 / 2.54 * 72) < 1);
        // The font metrics are in pixels at the font's own resolution; 72 / fontDpi turns them
        // into points. The layout measures for the printer, hence the tolerance of a tenth below.
        const double column =
            QFontMetricsF(font).averageCharWidth() * 75 * 72 / QFontMetricsF(font).fontDpi();
        QVERIFY2(capped.ColumnWidthPoints() < whole.ColumnWidthPoints() &&
                     qAbs(capped.ColumnWidthPoints() - column) < column * 0.1,
                 qPrintable(QString::number(capped.ColumnWidthPoints())));

        // The header and the number are drawn in the margins.
        const QImage sheet = PrintedSheet(capped, 1, 1);
        // Looks for any pixel that is not white in a band of the sheet. The limits are shares of
        // the height, 0 at the top and 1 at the bottom, so the test does not depend on the image's
        // resolution.
        auto inkIn = [&](double from, double to) {
            for (int y = qRound(sheet.height() * from); y < qRound(sheet.height() * to); ++y)
                for (int x = 0; x < sheet.width(); ++x)
                    if (sheet.pixelColor(x, y) != Qt::white)
                        return true;
            return false;
        };
        // The margin as a share of the sheet: 2 cm is 0.787 inch, and the page height in dots
        // divided by the dots per inch gives 11.69 inches, so about 0.067. Taking 95 % of it keeps
        // the band clear of the body text, which could otherwise pass for a header.
        const double margin = (2 / 2.54) / (capped.PageSize().height() / double(capped.DpiY()));
        QVERIFY(inkIn(0, margin * 0.95));     // the header
        QVERIFY(inkIn(1 - margin * 0.95, 1)); // the page number
    }

    // The printed file itself: every page's text has the module with the
    // passage and the page's number of the count (pdftotext reads it).
    void printedChapterNamesItsPassageAndPages() {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // A missing tool fails the test instead of skipping it, so the check cannot drop out
        // unnoticed.
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils, installed by setup.sh)");
        Program program;
        Dialogs dialogs(program.dir.path());
        auto form = Start(program);
        form->ProcessCommand("go tst 2 3");
        THtmlStyle large = form->Ui().Browser->Style();
        large.FontSize = 48; // John 3 on several sheets
        form->Ui().Browser->SetStyle(large);
        form->Ui().miPrint->trigger();
        QCOMPARE(dialogs.printed.size(), 1);
        const int pages = PdfPageCount(ReadAll(dialogs.printed.front()));
        QVERIFY(pages >= 2);
        QProcess process;
        // With -layout the text keeps its place on the sheet, so the header comes out as the first
        // line and the page number as the last. The final "-" sends the text to standard output.
        process.start(pdftotext, {QStringLiteral("-layout"), dialogs.printed.front(), "-"});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the
        // last page; hence at least, and not exactly, as many pieces as pages.
        const QStringList sheets =
            QString::fromUtf8(process.readAllStandardOutput()).split(QChar('\f'));
        QVERIFY(sheets.size() >= pages);
        for (int page = 0; page < pages; ++page) {
            const QStringList lines = sheets[page].split('\n', Qt::SkipEmptyParts);
            // More than two lines means that some text of the chapter stands between the header
            // and the number.
            QVERIFY2(lines.size() > 2, qPrintable(sheets[page]));
            QCOMPARE(lines.first().trimmed(), QStringLiteral("TB John 3"));
            // pdftotext drops the narrow spaces around the stroke.
            QCOMPARE(lines.last().simplified().remove(' '),
                     QStringLiteral("%1/%2").arg(page + 1).arg(pages));
        }
    }

    // The mark of the verse gone to is for the screen: paper has none.
    void printoutLeavesTheMarkOfTheVerseGoneTo() {
        Program program;
        auto form = Start(program);
        form->ProcessCommand("go tst 2 3 16 0");
        const TPrintLayout layout = form->Printing->ReadingPaneLayout();
        QCOMPARE(layout.ScreenOnlyBackground, QColor("#FFF2B3"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(program.dir.filePath("mark.pdf"));
        // Lays the pane's document out with the given colour declared as meant for the screen and
        // looks for the mark's colour on all its pages, from the first to the last.
        auto marked = [&](const QColor& screenOnly) {
            const TPrintedPages pages(*form->Ui().Browser->document(), printer,
                                      {layout.Header, 0, screenOnly, {}});
            const QImage sheet = PrintedSheet(pages, 0, pages.PageCount() - 1);
            for (int y = 0; y < sheet.height(); ++y)
                for (int x = 0; x < sheet.width(); ++x)
                    if (sheet.pixelColor(x, y) == QColor("#FFF2B3"))
                        return true;
            return false;
        };
        // With no colour declared the mark does show on paper. This proves that the document has
        // one and that the search finds it; without it, the next check would pass on an unmarked
        // page too.
        QVERIFY(marked(QColor()));
        QVERIFY(!marked(layout.ScreenOnlyBackground));
    }

    void savingThePageDeclaresItsCodePage() {
        Program program;
        Dialogs dialogs(program.dir.path());
        auto form = Start(program);
        form->ProcessCommand("go tst 1 1");
        const QString path = program.dir.path() + "/saved.htm";
        dialogs.file = platform::TFileChoice{path, 0};
        form->Ui().miSave->trigger();
        // The proposed name comes from the passage shown, and the question is marked as one for
        // saving.
        QVERIFY(dialogs.lastQuestion.Start.endsWith(QStringLiteral("/Genesis 1.htm")));
        QVERIFY(dialogs.lastQuestion.Save);
        // The saved file must be this declaration followed by the page's own lines, each ended by
        // CR LF. The comparison is made on bytes, so any change of encoding or line ends would
        // show.
        QByteArray expected = "<meta http-equiv=\"Content-Type\" content=\"text/html; "
                              "charset=windows-1251\">\r\n";
        for (const auto& line : form->PageLines)
            expected += QByteArray::fromStdString(line) + "\r\n";
        QCOMPARE(ReadAll(path), expected);
        // The folder chosen is remembered with a slash at its end, ready to have a file name
        // added.
        QCOMPARE(QString::fromStdString(form->Settings.SaveDirectory), program.dir.path() + "/");

        // A folder that cannot be written: a message, nothing written.
        const QString locked = program.dir.path() + "/locked";
        QVERIFY(QDir().mkdir(locked));
        // Takes away the right to write. The root user is not bound by these bits, so this step
        // needs an ordinary account to fail as intended.
        QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0555) == 0);
        dialogs.file = platform::TFileChoice{locked + "/page.htm", 0};
        program.messages.clear();
        form->Ui().miSave->trigger();
        QCOMPARE(program.messages.size(), 1);
        QVERIFY(!QFile::exists(locked + "/page.htm"));
        ::chmod(QFile::encodeName(locked).constData(), 0755);
    }

    void notesEditorWritesRichTextOthersRead() {
        Program program;
        Dialogs dialogs(program.dir.path());
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        QTextEdit* editor = ui.TREMemo;
        // Latin, Cyrillic and accented Greek, together with the braces and the backslash that have
        // a meaning of their own in RTF and must be escaped on writing.
        editor->setPlainText(QStringLiteral("Plain Жирный {x} \\ Ἐν"));
        QTextCursor cursor(editor->document());
        // Positions 6 to 12 hold the second word: "Plain" and the space take up 0 to 5, and the
        // word has six letters.
        cursor.setPosition(6);
        cursor.setPosition(12, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        ui.TBMemoBold->trigger();
        QVERIFY(editor->fontWeight() >= QFont::Bold);

        // The DOC filter gives notes.doc, holding rich text.
        dialogs.file = platform::TFileChoice{program.dir.path() + "/notes", 1};
        // The chosen path has no suffix, so ".doc" comes from the second filter, index 1.
        ui.TBMemoSave->trigger();
        const QString doc = program.dir.path() + "/notes.doc";
        QVERIFY(ReadAll(doc).startsWith("{\\rtf1"));
        QCOMPARE(ui.MemoLabel->text(), QStringLiteral("notes.doc"));
        QCOMPARE(form->MemoEditor->MemoFileName, doc);

        // An independent reader finds the text and the bold word.
        const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        // The file is read by a program that shares no code with the editor, so a mistake made
        // alike in writing and reading cannot hide. As with the other tool, its absence is a
        // failure.
        QVERIFY2(!unrtf.isEmpty(), "unrtf is installed by setup.sh");
        QProcess reader;
        reader.start(unrtf, {QStringLiteral("--html"), doc});
        QVERIFY(reader.waitForFinished(10000));
        QTextDocument html;
        html.setHtml(QString::fromUtf8(reader.readAllStandardOutput()));
        QVERIFY2(html.toPlainText().contains(QStringLiteral("Plain Жирный {x} \\ Ἐν")),
                 qPrintable(html.toPlainText()));
        // Qt writes bold text as weight 700 in its HTML, so the mark has survived both the RTF
        // file and the conversion by the other reader.
        QVERIFY(html.toHtml().contains(QStringLiteral("font-weight:700")));

        // Read back by the editor: text and bold word intact.
        editor->clear();
        dialogs.file = platform::TFileChoice{doc, 1};
        ui.TBMemoOpen->trigger();
        QCOMPARE(editor->toPlainText(), QStringLiteral("Plain Жирный {x} \\ Ἐν"));
        QTextCursor bold(editor->document());
        // A cursor without a selection reports the format of the character before it, so position
        // 8 looks at the second letter of the bold word.
        bold.setPosition(8);
        QVERIFY(bold.charFormat().fontWeight() >= QFont::Bold);

        // A file of a word processor.
        dialogs.file = platform::TFileChoice{
            QStringLiteral(LECTORIX_SOURCE_DIR "/tests/data/rtf/libreoffice.rtf"), 0};
        ui.TBMemoOpen->trigger();
        QVERIFY(editor->toPlainText().contains(QStringLiteral("В начале сотворил Бог")));

        // A word too long for a line: lines break anywhere while the text
        // holds one, as soon as it is there, and at word ends again after it.
        const QTextOption::WrapMode usual = editor->wordWrapMode();
        const QString word(5000, QLatin1Char('w'));
        const QString longWord = WriteFile(program.dir, "word.txt", ("A " + word + " B").toUtf8());
        dialogs.file = platform::TFileChoice{longWord, 2};
        ui.TBMemoOpen->trigger();
        // The wrap mode changes how the lines are shown and not the text: the 5000 letters are
        // still one word.
        QCOMPARE(editor->toPlainText(), "A " + word + " B");
        QCOMPARE(editor->wordWrapMode(), QTextOption::WrapAnywhere);
        editor->setPlainText(QStringLiteral("short words"));
        QCOMPARE(editor->wordWrapMode(), usual);
        QTextCursor end(editor->document());
        // This time the long word arrives by an edit and not by loading a file; the wrap mode has
        // to follow that as well.
        end.movePosition(QTextCursor::End);
        end.insertText(" " + word);
        QCOMPARE(editor->wordWrapMode(), QTextOption::WrapAnywhere);
        editor->document()->setModified(false); // nothing to ask about before the next file
        dialogs.file = platform::TFileChoice{
            QStringLiteral(LECTORIX_SOURCE_DIR "/tests/data/rtf/libreoffice.rtf"), 0};
        ui.TBMemoOpen->trigger();
        QCOMPARE(editor->wordWrapMode(), usual);

        // A damaged file shows what could be read.
        const QString damaged = WriteFile(program.dir, "damaged.rtf",
                                          "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Half a {\\b wor");
        dialogs.file = platform::TFileChoice{damaged, 0};
        ui.TBMemoOpen->trigger();
        // The file breaks off within a bold word, with its groups still open. The text up to that
        // point is kept, cut word included.
        QCOMPARE(editor->toPlainText(), QStringLiteral("Half a wor"));

        // Saving into a folder that cannot be written: a message, the text kept.
        const QString locked = program.dir.path() + "/locked";
        QVERIFY(QDir().mkdir(locked));
        QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0555) == 0);
        dialogs.file = platform::TFileChoice{locked + "/notes.rtf", 0};
        program.messages.clear();
        ui.TBMemoSave->trigger();
        QCOMPARE(program.messages.size(), 1);
        // The failed save leaves the editor's text alone, so the user can still save it elsewhere.
        QCOMPARE(editor->toPlainText(), QStringLiteral("Half a wor"));
        QVERIFY(!QFile::exists(locked + "/notes.rtf"));
        ::chmod(QFile::encodeName(locked).constData(), 0755);

        // Printing the notes.
        ui.TBMemoPrint->trigger();
        QCOMPARE(dialogs.printed.size(), 1);
        QVERIFY(ReadAll(dialogs.printed.front()).startsWith("%PDF"));

        // A job the printer refuses is told as that, not as a missing file.
        dialogs.folder = program.dir.path() + "/no/such/folder";
        program.messages.clear();
        ui.TBMemoPrint->trigger();
        QCOMPARE(program.messages.size(), 1);
        // The message begins with the path of the job that failed; the path is on the list because
        // the hook notes it before printing starts.
        QVERIFY(program.messages.back().startsWith(dialogs.printed.back()));
        QVERIFY(
            program.messages.back().endsWith(QStringLiteral("the printer did not take the job")));
        // The last line of the error log belongs to this failure. It must carry the text for an
        // unknown error and not the one for a missing file, which would send the user looking for
        // a file.
        const std::string logged = form->ErrorLog.Lines().back();
        QVERIFY2(logged.find(ErrorCodeText(errUnknown)) != std::string::npos, logged.c_str());
        QVERIFY(logged.find(ErrorCodeText(errFileNotFound)) == std::string::npos);
    }

    void notesEditorAsksBeforeUnsavedTextGoes() {
        Program program;
        Dialogs dialogs(program.dir.path());
        // The hook reads this variable at each question, so the test changes the user's answer
        // simply by assigning to it.
        platform::Answer answer = platform::Answer::Cancel;
        QStringList questions;
        // Questions with Yes, No and Cancel are collected and given the current answer; everything
        // else goes to the program's list of messages. This keeps the two apart, so that both can
        // be counted.
        platform::SetMessageHook(
            [&](const QString&, const QString& text, platform::Buttons buttons) {
                if (buttons != platform::Buttons::YesNoCancel) {
                    program.messages << text;
                    return platform::Answer::Ok;
                }
                questions << text;
                return answer;
            });
        auto form = Start(program);
        QTextEdit* editor = form->Ui().TREMemo;
        const QString other = WriteFile(program.dir, "other.rtf", "{\\rtf1 Other text}");
        dialogs.file = platform::TFileChoice{other, 0};

        // Nothing typed: opening asks nothing.
        form->Ui().TBMemoOpen->trigger();
        QCOMPARE(editor->toPlainText(), QStringLiteral("Other text"));
        QVERIFY(questions.isEmpty());

        // Typed text: Cancel keeps it; No drops it for the file opened.
        editor->selectAll();
        // Typed with key events, so the text counts as changed by the user. It replaces the
        // selected text.
        QTest::keyClicks(editor, QStringLiteral("typed"));
        form->Ui().TBMemoOpen->trigger();
        QCOMPARE(questions.size(), 1);
        QCOMPARE(editor->toPlainText(), QStringLiteral("typed"));
        answer = platform::Answer::No;
        form->Ui().TBMemoOpen->trigger();
        QCOMPARE(editor->toPlainText(), QStringLiteral("Other text"));

        // Closing the program: Cancel keeps the window open, and so does a
        // save dialog cancelled; Yes saves the text where the user says.
        editor->moveCursor(QTextCursor::Start);
        QTest::keyClicks(editor, QStringLiteral("more "));
        answer = platform::Answer::Cancel;
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
        answer = platform::Answer::Yes;
        // Without a file the save dialog counts as cancelled. The answer was Yes, but nothing has
        // been saved, so closing must stop here as well.
        dialogs.file.reset();
        QVERIFY(!form->close());
        const QString saved = program.dir.path() + "/kept.rtf";
        dialogs.file = platform::TFileChoice{saved, 0};
        QVERIFY(form->close());
        // Five questions in all: two on opening a file (Cancel, No) and three on closing (Cancel,
        // Yes without a file, Yes with one).
        QCOMPARE(questions.size(), 5);
        QVERIFY(ReadAll(saved).contains("more Other text"));
        QVERIFY(program.messages.isEmpty());

        // When the system ends the program nobody is asked: the text is kept
        // in the user folder.
        auto ending = Start(program);
        platform::TTerminationNotifier notifier;
        // Hands the form the notifier whose signal announces the end. The test emits that signal
        // itself, so no real SIGTERM reaches the test process.
        ending->EndWithSystem(notifier);
        QTest::keyClicks(ending->Ui().TREMemo, QStringLiteral("last words"));
        emit notifier.TerminationRequested(SIGTERM);
        QVERIFY(!ending->isVisible());
        // The count is still five: the unsaved words were written to the user folder without a
        // question.
        QCOMPARE(questions.size(), 5);
        const QString kept = QFile::decodeName(ending->UserFolder.c_str()) +
                             QStringLiteral("lectorix_unsaved_notes.rtf");
        QVERIFY(ReadAll(kept).contains("last words"));
    }

    void notesEditorRefusesABinaryWordDocument() {
        Program program;
        Dialogs dialogs(program.dir.path());
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        const QString notes = WriteFile(program.dir, "notes.rtf", "{\\rtf1 My notes}");
        dialogs.file = platform::TFileChoice{notes, 0};
        ui.TBMemoOpen->trigger();

        QByteArray word("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        // The name ends in .doc, as does the rich text saved by the test before this one, but the
        // content does not begin with "{\rtf". The refusal therefore has to rest on the content
        // and not on the suffix.
        word += QByteArray(600, '\0') + "Word text";
        const QString doc = WriteFile(program.dir, "letter.doc", word);
        dialogs.file = platform::TFileChoice{doc, 1};
        ui.TBMemoOpen->trigger();
        QCOMPARE(program.messages.size(), 1);
        QVERIFY2(program.messages.front().contains(QStringLiteral("not rich text")),
                 qPrintable(program.messages.front()));
        // The notes shown stay, and so does the file they are saved to.
        QCOMPARE(ui.TREMemo->toPlainText(), QStringLiteral("My notes"));
        // Had the name changed to the refused file, the next save would write the old notes over
        // the user's document.
        QCOMPARE(form->MemoEditor->MemoFileName, notes);
        QCOMPARE(ui.MemoLabel->text(), QStringLiteral("notes.rtf"));
        QCOMPARE(ReadAll(doc), word);
    }

    void notesFontDialogStartsFromTheSelection() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        QTextEdit* editor = ui.TREMemo;
        // RTF gives sizes in half points, so the plain text has 12 points and the bold words 20.
        // The italic word right after them shows whether a neighbour's format slips in.
        const QString notes =
            WriteFile(program.dir, "fonts.rtf",
                      "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}{\\f1 DejaVu Sans;}}"
                      "\\f0\\fs24 plain {\\f1\\fs40\\b big bold} {\\i typed}}");
        QList<QFont> starts;
        platform::TDialogHooks hooks;
        // Notes the font the dialog would start with and returns none, as if cancelled, so the
        // text's format stays the same from one call to the next.
        hooks.Font = [&](const QFont& start) {
            starts << start;
            return std::optional<QFont>();
        };
        platform::SetDialogHooks(hooks);
        QTest::keyClicks(editor, QStringLiteral("typed"));
        editor->selectAll();
        ui.TBMemoFont->trigger();
        QVERIFY(form->MemoEditor->LoadFile(notes));
        // Selected from either end, and the caret inside a word.
        const int from = static_cast<int>(editor->toPlainText().indexOf(QStringLiteral("big")));
        // "big bold" has eight characters.
        const int to = from + 8;
        // The direction matters: a cursor reports the format of the character before its position.
        // With the position at the start of the selection that would be the plain text in front,
        // not the selected words.
        for (const auto& [anchor, position] : {std::pair{from, to}, std::pair{to, from}}) {
            QTextCursor cursor(editor->document());
            cursor.setPosition(anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            editor->setTextCursor(cursor);
            ui.TBMemoFont->trigger();
        }
        QTextCursor caret(editor->document());
        caret.setPosition(from + 1);
        editor->setTextCursor(caret);
        ui.TBMemoFont->trigger();
        platform::SetDialogHooks({});
        // One call for the typed text, two for the selection made from either end, and one for the
        // caret inside the word.
        QCOMPARE(starts.size(), 4);
        // Typed text has the editor's font.
        QCOMPARE(starts.front().family(), editor->font().family());
        QCOMPARE(starts.front().pixelSize(), editor->font().pixelSize());
        // The first font belongs to the typed text and has been checked; the other three must all
        // be that of the bold words.
        starts.removeFirst();
        for (const QFont& start : starts) {
            QCOMPARE(start.family(), QStringLiteral("DejaVu Sans"));
            QCOMPARE(start.pointSizeF(), 20.0);
            QVERIFY(start.bold());
            QVERIFY(!start.italic());
        }
    }

    // The real dialogs, as the user meets them on a system without printers.
    void notesEditorDialogsSaveAndPrint() {
        Program program;
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        ui.TREMemo->setPlainText(QStringLiteral("Notes to keep"));
        const QString folder = program.dir.path();
        QObject guard; // the dialogs' safety nets end with the test

        // "notes" typed with the DOC filter chosen.
        bool saveSeen = false;
        // The handler is set up before the command is triggered, because the command does not
        // return until the dialog is closed. It passes over any window that is not a file dialog.
        WhenModal(&guard, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog)
                return;
            // The names "fileTypeCombo" and "fileNameEdit" belong to the widgets of Qt's own file
            // dialog; a native dialog of the desktop would have no such children.
            saveSeen = ChooseEntry(dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")),
                                   QStringLiteral("DOC (*.doc)"));
            dialog->setDirectory(folder);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name)
                name->setText(QStringLiteral("notes"));
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        ui.TBMemoSave->trigger();
        QVERIFY(saveSeen);
        QVERIFY(QFile::exists(folder + "/notes.doc"));
        QVERIFY(!QFile::exists(folder + "/notes.rtf.doc"));
        QCOMPARE(form->MemoEditor->MemoFileName, folder + "/notes.doc");

        // Print to File (PDF) is offered, and prints.
        const QString pdf = folder + "/notes.pdf";
        QStringList printers;
        WhenModal(&guard, [&](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            if (!dialog)
                return;
            // The dialog has several combo boxes, so each is searched for the entry. All the
            // entries are collected on the way, to be shown if the wanted one is missing.
            for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
                for (int i = 0; i < box->count(); ++i)
                    printers << box->itemText(i);
                if (ChooseEntry(box, QStringLiteral("Print to File (PDF)"))) {
                    if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                        file->setText(pdf);
                }
            }
            dialog->accept();
        });
        ui.TBMemoPrint->trigger();
        QVERIFY2(printers.contains(QStringLiteral("Print to File (PDF)")),
                 qPrintable(printers.join(", ")));
        QVERIFY(ReadAll(pdf).startsWith("%PDF"));
        QVERIFY(program.messages.isEmpty());
    }

    // Files of word processors keep their tables and list levels through the
    // editor: shown as a table and as indents, and written back as they were.
    void notesEditorKeepsTablesAndListLevels() {
        Program program;
        Dialogs dialogs(program.dir.path());
        auto form = Start(program);
        TMainFormUi& ui = form->Ui();
        QTextDocument* document = ui.TREMemo->document();
        // Reduces a parsed file to one line for each paragraph: its text, its indents and its
        // place in a table. The runs are joined, so a text split differently by the writer still
        // counts as equal.
        const auto shape = [](const TRtfDocument& rtf) {
            QStringList lines;
            for (const TRtfParagraph& p : rtf.Paragraphs) {
                std::string text;
                for (const TRtfRun& run : p.Runs)
                    text += run.Text;
                lines << QStringLiteral("%1 li%2 fi%3 t%4 %5:%6")
                             .arg(QString::fromStdString(text))
                             .arg(p.LeftIndent)
                             .arg(p.FirstIndent)
                             .arg(p.Table)
                             .arg(p.Row)
                             .arg(p.Cell);
            }
            return lines;
        };
        for (const auto& [name, cell] :
             {std::pair{"libreoffice_table_list.rtf", QStringLiteral("Genesis 1 — Бытие")},
              std::pair{"pandoc_nested.rtf", QStringLiteral("Genesis 1")}}) {
            const QString fixture = QStringLiteral(LECTORIX_SOURCE_DIR "/tests/data/rtf/") + name;
            dialogs.file = platform::TFileChoice{fixture, 0};
            ui.TBMemoOpen->trigger();
            QTextTable* table = nullptr;
            // Keeps the first table among the frames directly below the root and passes over
            // frames of other kinds.
            for (QTextFrame* frame : document->rootFrame()->childFrames())
                table = table ? table : qobject_cast<QTextTable*>(frame);
            QVERIFY2(table, name);
            QCOMPARE(table->rows(), 3);
            QCOMPARE(table->columns(), 2);
            // Rows and columns count from 0, so this is the second cell of the second row.
            QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), cell);
            // If the text is not found, the cursor is null and its block has a margin of 0, so the
            // checks below fail instead of passing on a missing line.
            const QTextBlock first = document->find(QStringLiteral("first level")).block();
            const QTextBlock second = document->find(QStringLiteral("second level")).block();
            QVERIFY(second.blockFormat().leftMargin() > first.blockFormat().leftMargin());
            QVERIFY(first.blockFormat().leftMargin() > 0);

            const QString saved = program.dir.path() + QStringLiteral("/saved.rtf");
            dialogs.file = platform::TFileChoice{saved, 0};
            ui.TBMemoSave->trigger();
            // The original and the saved file are both parsed and compared by content. Their bytes
            // may well differ, since another program wrote the original.
            const TRtfDocument original = ReadRtf(ReadAll(fixture).toStdString());
            const TRtfDocument written = ReadRtf(ReadAll(saved).toStdString());
            QCOMPARE(shape(written), shape(original));
            QVERIFY(written.Tables == original.Tables);
        }
    }
};

// Runs all the slots in one process, so a test must not leave its hooks behind for the next.
QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
