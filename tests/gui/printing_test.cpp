// Printing, the print preview, saving the page and the notes editor, on a
// small program folder made here; printers print to PDF files.
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/memo_editor.h"
#include "app/preview_zoom.h"
#include "app/print_preview.h"
#include "app/printing.h"
#include "platform/dialogs.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "support/gui_test_support.h"
#include "support/program_fixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>
#include <QtTest>

#include <sys/stat.h>

namespace {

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

// Printers print to PDF files in `folder`; the files chosen are given by `files`.
struct Dialogs {
    QStringList printed;
    QString folder;
    std::optional<platform::TFileChoice> file;
    platform::TFileQuestion lastQuestion;

    explicit Dialogs(const QString& outputFolder) : folder(outputFolder) {
        platform::TDialogHooks hooks;
        hooks.Printer = [this](QPrinter& printer, bool) {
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
    ~Dialogs() { platform::SetDialogHooks({}); }
};

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void zoomArithmetic() {
        // A4 at 600 pixels per inch: 8.27 x 11.69 inches.
        const TPreviewPage a4{4961, 7016, 600, 600};
        TPreviewLayout fit = LayoutPreview(zmFitHeight, 1.0, 800, 620, 96, a4);
        QCOMPARE(fit.PageHeight, 600); // the client height less 20
        QCOMPARE(fit.PageWidth, qRound(96 * fit.Factor * 4961 / 600.0));
        QCOMPARE(fit.ContainHeight, 620);
        QCOMPARE(fit.PageTop, 10);
        QCOMPARE(fit.PageLeft, (fit.ContainWidth - fit.PageWidth) / 2);
        QVERIFY(!fit.ScrollBars);

        const TPreviewLayout width = LayoutPreview(zmFitWidth, 1.0, 420, 300, 96, a4);
        QCOMPARE(width.PageWidth, 400);
        QVERIFY(width.ScrollBars); // the page is taller than the box

        const TPreviewLayout fixed = LayoutPreview(3, 7.0, 800, 600, 96, a4);
        QCOMPARE(fixed.Factor, 0.25);
        QCOMPARE(LayoutPreview(11, 1.0, 800, 600, 96, a4).Factor, 4.0);
        QCOMPARE(LayoutPreview(12, 1.0, 800, 600, 96, a4).Factor, 1.0);
        QCOMPARE(LayoutPreview(zmFree, 2.5, 800, 600, 96, a4).Factor, 2.5);

        // Clicks grow and shrink by 1.5 within the limits tested before each step.
        double factor = 1.0;
        for (int i = 0; i < 50; ++i)
            factor = ZoomAfterClick(factor, true);
        QVERIFY(factor >= 20 && factor < 30);
        for (int i = 0; i < 100; ++i)
            factor = ZoomAfterClick(factor, false);
        QVERIFY(factor <= 0.1 && factor > 0.066);
        QCOMPARE(ScrollAfterZoom(900, 300, 600, 400), 250);
        QCOMPARE(ScrollAfterZoom(900, 300, 0, 400), 0);
    }

    void previewOpensPagesAndCloses() {
        Program program;
        auto form = Start(program);
        form->ProcessCommand("file " + WriteLongPage(program).toStdString() + " $$$long");
        TMainFormUi& ui = form->Ui();
        TPrintPreview& preview = *form->Preview;
        ui.MainPages->hide();
        ui.SoundButton->setEnabled(false); // a command that cannot be chosen now

        ui.miPrintPreview->trigger();
        QVERIFY(preview.IsShown());
        QVERIFY(ui.PreviewBox->isVisible());
        QVERIFY(!ui.MainPanel->isVisible());
        QVERIFY(preview.PageCount() > 2);
        QCOMPARE(preview.CurrentPage(), 0);
        QCOMPARE(preview.ZoomMode(), int(zmFitHeight));
        // The page fits the box's height.
        QCOMPARE(ui.PagePanel->height(), ui.PreviewBox->contentsRect().height() - 20);
        // Only the preview command can be chosen.
        QVERIFY(ui.miPrintPreview->isEnabled());
        QVERIFY(ui.miFile->menuAction()->isEnabled());
        QVERIFY(!ui.miSave->isEnabled());
        QVERIFY(!ui.PreviewButton->isEnabled());
        QVERIFY(!ui.BackButton->isEnabled());

        // Keys page through and are all taken; Ctrl+X and Ctrl+Z as well.
        QTest::keyClick(ui.PreviewBox, Qt::Key_PageDown);
        QTest::keyClick(ui.PreviewBox, Qt::Key_PageDown);
        QCOMPARE(preview.CurrentPage(), 2);
        QTest::keyClick(ui.PreviewBox, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(preview.CurrentPage(), 1);
        QTest::keyClick(ui.PreviewBox, Qt::Key_PageUp);
        QTest::keyClick(ui.PreviewBox, Qt::Key_PageUp);
        QCOMPARE(preview.CurrentPage(), 0);
        for (int i = 0; i < preview.PageCount() + 3; ++i)
            QTest::keyClick(ui.PreviewBox, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(preview.CurrentPage(), preview.PageCount() - 1);
        QVERIFY(ui.PB1->grab().toImage().pixelColor(ui.PB1->width() / 2, 5) == Qt::white);

        // A left click enlarges by 1.5 around the point, a right click shrinks.
        const double fitted = preview.Zoom();
        const int height = ui.PagePanel->height();
        QTest::mouseClick(ui.PB1, Qt::LeftButton, {}, QPoint(ui.PB1->width() / 2, height / 2));
        QCOMPARE(preview.ZoomMode(), int(zmFree));
        QVERIFY(qAbs(preview.Zoom() - fitted * 1.5) < 1e-9);
        QVERIFY(qAbs(ui.PagePanel->height() - height * 1.5) <= 1);
        QVERIFY(ui.PreviewBox->verticalScrollBar()->value() > 0);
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
        Dialogs dialogs(program.dir.path());
        auto form = Start(program);
        form->ProcessCommand("file " + WriteLongPage(program).toStdString() + " $$$long");
        form->Ui().miPrint->trigger();
        QCOMPARE(dialogs.printed.size(), 1);
        const QByteArray pdf = ReadAll(dialogs.printed.front());
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") +
                    pdf.count("/Type /Page/") >=
                3);

        // A reference pane from its context menu.
        form->Ui().RefPopupMenu->setProperty("popupComponent",
                                             QVariant::fromValue<QObject*>(form->Ui().DicBrowser));
        form->Ui().DicBrowser->LoadHtml("<p>article</p>");
        form->Ui().miRefPrint->trigger();
        QCOMPARE(dialogs.printed.size(), 2);
        QVERIFY(ReadAll(dialogs.printed.back()).startsWith("%PDF"));

        // A printer that fails is reported, not taken for done.
        dialogs.folder = program.dir.path() + "/no/such/folder";
        form->Ui().miPrint->trigger();
        QVERIFY(!program.messages.isEmpty());
        QVERIFY(program.messages.back().contains(QStringLiteral("printer")));
    }

    void savingThePageDeclaresItsCodePage() {
        Program program;
        Dialogs dialogs(program.dir.path());
        auto form = Start(program);
        form->ProcessCommand("go tst 1 1");
        const QString path = program.dir.path() + "/saved.htm";
        dialogs.file = platform::TFileChoice{path, 0};
        form->Ui().miSave->trigger();
        QVERIFY(dialogs.lastQuestion.Start.endsWith(QStringLiteral("/Genesis 1.htm")));
        QVERIFY(dialogs.lastQuestion.Save);
        QByteArray expected = "<meta http-equiv=\"Content-Type\" content=\"text/html; "
                              "charset=windows-1251\">\r\n";
        for (const auto& line : form->PageLines)
            expected += QByteArray::fromStdString(line) + "\r\n";
        QCOMPARE(ReadAll(path), expected);
        QCOMPARE(QString::fromStdString(form->Settings.SaveDirectory), program.dir.path() + "/");

        // A folder that cannot be written: a message, nothing written.
        const QString locked = program.dir.path() + "/locked";
        QVERIFY(QDir().mkdir(locked));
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
        editor->setPlainText(QStringLiteral("Plain Жирный {x} \\ Ἐν"));
        QTextCursor cursor(editor->document());
        cursor.setPosition(6);
        cursor.setPosition(12, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        ui.TBMemoBold->trigger();
        QVERIFY(editor->fontWeight() >= QFont::Bold);

        // The DOC filter gives notes.doc, holding rich text.
        dialogs.file = platform::TFileChoice{program.dir.path() + "/notes", 1};
        ui.TBMemoSave->trigger();
        const QString doc = program.dir.path() + "/notes.doc";
        QVERIFY(ReadAll(doc).startsWith("{\\rtf1"));
        QCOMPARE(ui.MemoLabel->text(), QStringLiteral("notes.doc"));
        QCOMPARE(form->MemoEditor->MemoFileName, doc);

        // An independent reader finds the text and the bold word.
        const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
        QVERIFY2(!unrtf.isEmpty(), "unrtf is installed by setup.sh");
        QProcess reader;
        reader.start(unrtf, {QStringLiteral("--html"), doc});
        QVERIFY(reader.waitForFinished(10000));
        QTextDocument html;
        html.setHtml(QString::fromUtf8(reader.readAllStandardOutput()));
        QVERIFY2(html.toPlainText().contains(QStringLiteral("Plain Жирный {x} \\ Ἐν")),
                 qPrintable(html.toPlainText()));
        QVERIFY(html.toHtml().contains(QStringLiteral("font-weight:700")));

        // Read back by the editor: text and bold word intact.
        editor->clear();
        dialogs.file = platform::TFileChoice{doc, 1};
        ui.TBMemoOpen->trigger();
        QCOMPARE(editor->toPlainText(), QStringLiteral("Plain Жирный {x} \\ Ἐν"));
        QTextCursor bold(editor->document());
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
        QCOMPARE(editor->toPlainText(), "A " + word + " B");
        QCOMPARE(editor->wordWrapMode(), QTextOption::WrapAnywhere);
        editor->setPlainText(QStringLiteral("short words"));
        QCOMPARE(editor->wordWrapMode(), usual);
        QTextCursor end(editor->document());
        end.movePosition(QTextCursor::End);
        end.insertText(" " + word);
        QCOMPARE(editor->wordWrapMode(), QTextOption::WrapAnywhere);
        dialogs.file = platform::TFileChoice{
            QStringLiteral(LECTORIX_SOURCE_DIR "/tests/data/rtf/libreoffice.rtf"), 0};
        ui.TBMemoOpen->trigger();
        QCOMPARE(editor->wordWrapMode(), usual);

        // A damaged file shows what could be read.
        const QString damaged = WriteFile(program.dir, "damaged.rtf",
                                          "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Half a {\\b wor");
        dialogs.file = platform::TFileChoice{damaged, 0};
        ui.TBMemoOpen->trigger();
        QCOMPARE(editor->toPlainText(), QStringLiteral("Half a wor"));

        // Saving into a folder that cannot be written: a message, the text kept.
        const QString locked = program.dir.path() + "/locked";
        QVERIFY(QDir().mkdir(locked));
        QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0555) == 0);
        dialogs.file = platform::TFileChoice{locked + "/notes.rtf", 0};
        program.messages.clear();
        ui.TBMemoSave->trigger();
        QCOMPARE(program.messages.size(), 1);
        QCOMPARE(editor->toPlainText(), QStringLiteral("Half a wor"));
        QVERIFY(!QFile::exists(locked + "/notes.rtf"));
        ::chmod(QFile::encodeName(locked).constData(), 0755);

        // Printing the notes.
        ui.TBMemoPrint->trigger();
        QCOMPARE(dialogs.printed.size(), 1);
        QVERIFY(ReadAll(dialogs.printed.front()).startsWith("%PDF"));
    }
};

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
