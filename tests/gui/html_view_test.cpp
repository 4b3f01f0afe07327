/*
 * Loads pages into an HTML view and checks what a reader then sees: links, anchors, code pages,
 * styles, files, pictures, the map from source bytes to shown characters, and long pages shown in
 * parts. Before each test row init makes a new shown view and a new temporary folder, and cleanup
 * drops both, so pages, styles and signal connections do not carry over. The helpers before the
 * class turn a piece of shown text into a cursor, a viewport point or a height, so tests click and
 * measure by text and not by fixed pixels. Pages reach the view as bytes of its code page, 1251
 * unless a test sets another, and source positions count those bytes from 1. Methods ending in
 * _data supply the rows that the method of the same name reads with QFETCH.
 */
#include "platform/html_source.h"
#include "platform/html_view.h"
#include "support/gui_test_support.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QVBoxLayout>

#include <functional>
#include <sys/stat.h>

#include <memory>
#include <vector>

using TPageRequest = std::function<void(THtmlView&)>;
// Lets a function be a column of a test table: longPagesAreShownInParts_data stores one request
// per row and the test fetches it. The macro specialises a Qt template, so it has to stand outside
// the unnamed namespace and ahead of the first use as a column type.
Q_DECLARE_METATYPE(TPageRequest)

namespace {

// The size is passed along with the pointer, so bytes are copied as they are, with no re-encoding
// and no stop at a zero byte.
std::string Bytes(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Paragraphs of filler so that a page scrolls well past one screen.
QByteArray Filler(int paragraphs) {
    // Paragraphs are numbered from 0 to paragraphs - 1. CursorIn takes the first match on a page,
    // so a test that looks for text among filler has to choose words this sentence does not
    // contain.
    QByteArray html;
    for (int i = 0; i < paragraphs; ++i)
        html += "<p>Filler paragraph " + QByteArray::number(i) + " of the page.</p>\n";
    return html;
}

// A cursor in the middle of the first occurrence of `text` on the page.
QTextCursor CursorIn(const THtmlView& view, const QString& text) {
    // The search starts at the top of the document and ignores case, which is the default of
    // QTextDocument::find. A marker text therefore must not occur earlier on the page in any mix
    // of capitals.
    QTextCursor found = view.document()->find(text);
    if (found.isNull())
        return found;
    QTextCursor cursor(view.document());
    // The middle matters for two reasons. A click there lands inside the word, and charFormat,
    // which describes the character before the cursor, reads the word itself; at the start of a
    // link it would read the text in front of it. A match from 10 to 16 gives position 13. The new
    // cursor has no selection.
    cursor.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    return cursor;
}

// A point of the viewport over the first occurrence of `text`.
QPoint PointOf(const THtmlView& view, const QString& text) {
    // cursorRect answers in viewport coordinates, the ones mouse events sent to the viewport need.
    // Nothing is scrolled here, so the text has to be in sight before a test clicks on it.
    const QRect rect = view.cursorRect(CursorIn(view, text));
    return QPoint(rect.center().x(), rect.center().y());
}

// The top of `text` in viewport coordinates.
int TopOf(const THtmlView& view, const QString& text) {
    // This is the top of the line the text stands in: 0 when that line is at the upper edge,
    // negative when it is scrolled off above. Tests of scrolling accept a difference of one pixel.
    return view.cursorRect(CursorIn(view, text)).top();
}

QTextCharFormat FormatAt(const THtmlView& view, const QString& text) {
    return CursorIn(view, text).charFormat();
}

// The colour `text` is drawn in: its own, else the palette's.
QColor ColorOf(const THtmlView& view, const QString& text) {
    // Text without a colour of its own has a foreground brush of style NoBrush, whose colour would
    // say nothing about what is painted; the palette's text colour is used for drawing then.
    const QBrush brush = FormatAt(view, text).foreground();
    return brush.style() != Qt::NoBrush ? brush.color() : view.palette().color(QPalette::Text);
}

// Lines of a chapter page as the reading pane gets them.
StringList ChapterLines() {
    // Several tests depend on the exact details here: name anchors left open, a font element
    // around all the verses, a doubled space, a tab, entities, and a comment with markup in it.
    // sourcePositionsAtMarkup searches for pieces of this text and adds counted offsets, and
    // namedAnchorsClosedShowTheSamePage expects two closed anchors, so a change here means
    // changing their rows too.
    const QStringList lines = {
        QStringLiteral("<title>Бытие 1</title>"),
        QStringLiteral("<h1>Бытие 1</h1>"),
        QString(),
        QStringLiteral("<font size=+1>"),
        QString(),
        QStringLiteral("<a name=\"1\"><a href=\"verse 1\">1</a> <font face=\"Times New "
                       "Roman\">В начале сотворил Бог небо и землю.</font><BR>"),
        QStringLiteral("<a name=\"2\"><a href=\"verse 2\">2</a> <font face=\"Times New "
                       "Roman\">Земля же была &laquo;безвидна&raquo; и  пуста,\tи тьма "
                       "над бездною &amp; Дух Божий <i>носился</i> над водою.</font><BR>"),
        QStringLiteral("<a name=\"3\"><a href=\"verse 3\">3</a> <font face=\"Times New "
                       "Roman\">И сказал Бог: да будет свет. <!-- a <b>note</b> --> И стал "
                       "свет.</font><BR>"),
        QStringLiteral("</font>"),
        QString(),
        QStringLiteral("<A NAME=\"#endofchapterNMFHJAHSTDGF123\"><BR><BR><BR>"),
    };
    // In code page 1251 each letter is one byte. That is what lets the position tests treat a byte
    // offset in the source as a character offset.
    StringList out;
    for (const QString& line : lines)
        out.push_back(Bytes(Cp1251(line)));
    return out;
}

// The line end follows the last line as well, so two lines joined with CR LF end in CR LF and not
// in the second line's text.
std::string Joined(const StringList& lines, const char* end) {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

// What each byte of a page source is: shown text, the start of an entity, or
// anything else (markup, the hidden title and style sheet, white space, the
// inside of an entity).
enum class SourceByte { Text, Entity, Other };

// A small scanner for the test pages, independent of the view it checks. Everything starts as
// Other, and just text bytes and the ampersand of an entity are marked, so skipped markup needs no
// marking. It knows lower-case title and style tags without attributes, and it needs each
// ampersand outside markup to begin an entity closed by a semicolon.
std::vector<SourceByte> Classify(const std::string& html) {
    std::vector<SourceByte> kinds(html.size(), SourceByte::Other);
    size_t i = 0;
    auto startsWith = [&](size_t at, std::string_view what) {
        return html.compare(at, what.size(), what) == 0;
    };
    while (i < html.size()) {
        // Comments are tried before tags because they begin with the same bracket. In "<!-- a
        // <b>note</b> -->" a tag scan would stop at the bracket closing <b> and count "note" as
        // shown text.
        if (startsWith(i, "<!--")) {
            i = html.find("-->", i);
            i = i == std::string::npos ? html.size() : i + 3;
        } else if (startsWith(i, "<title>") || startsWith(i, "<style>")) {
            // Both names have five letters, so six characters after the bracket give the name with
            // its closing bracket: "<title>" yields "title>" and the end sought is "</title>". An
            // element that is never closed hides the rest of the page.
            const std::string end = "</" + html.substr(i + 1, 6);
            i = html.find(end, i);
            i = i == std::string::npos ? html.size() : i + end.size();
        } else if (html[i] == '<') {
            i = html.find('>', i);
            i = i == std::string::npos ? html.size() : i + 1;
        } else if (html[i] == '&') {
            // The whole entity shows as one character, so its first byte alone is compared with
            // the display; the bytes up to the semicolon stay Other and are checked for range and
            // order.
            kinds[i] = SourceByte::Entity;
            i = html.find(';', i) + 1;
        } else {
            // The cast keeps Cyrillic letters as text: their bytes lie above 127 and would be
            // negative where char is signed, and so would fall below the space. Spaces, tabs and
            // line ends stay Other, because the display may merge or drop them.
            const unsigned char c = static_cast<unsigned char>(html[i]);
            if (c > ' ')
                kinds[i] = SourceByte::Text;
            ++i;
        }
    }
    return kinds;
}

QString EntityText(const std::string& html, size_t at) {
    // The name runs from the ampersand through the semicolon. With the ampersand at 10 and the
    // semicolon at 16 the length is 7, which is "&laquo;".
    const std::string name = html.substr(at, html.find(';', at) + 1 - at);
    if (name == "&amp;")
        return QStringLiteral("&");
    if (name == "&laquo;")
        return QStringLiteral("«");
    if (name == "&raquo;")
        return QStringLiteral("»");
    // The expected character is the no-break space itself, since the tests compare with toRawText;
    // toPlainText would turn it into an ordinary space.
    if (name == "&nbsp;")
        return QString(QChar(0xA0));
    // An entity not listed gives an empty string, which the position test reports as a failure. A
    // test page that uses a new entity needs an entry here.
    return QString();
}
} // namespace

// Qt Test finds the tests as private slots, runs them in the order declared here, and calls init
// and cleanup around each row of a table. A method left out of this list does not compile as a
// member, and one declared outside the slots section is not run.
class THtmlViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linkTargetsArriveAsWritten_data();
    void linkTargetsArriveAsWritten();
    void dragInsideLinkDoesNotActivate();
    void linksAreWalkedWithCtrlArrows();
    void enterAndSpaceOpenTheSelectedLink_data();
    void enterAndSpaceOpenTheSelectedLink();
    void tabLeavesThePage();
    void unhandledLinksAreFollowed_data();
    void unhandledLinksAreFollowed();

    void anchorsAreFoundWithoutRegardToCase_data();
    void anchorsAreFoundWithoutRegardToCase();
    void hiddenViewScrollsWhenShown();

    void pagesAreDecodedFromTheirCodePage_data();
    void pagesAreDecodedFromTheirCodePage();
    void encodeRoundTripsEveryDefinedByte();

    void linkStyleSparesNameAnchors();
    void styleChangesKeepThePlace();

    void loadFile();
    void picturesComeFromTheBaseFolder();
    void resourcesStayInsideTheirFolders();
    void deepNestingIsFlattened();
    void positionRoundTrip_data();
    void positionRoundTrip();
    void doubleClickReportsTheWord();

    void lineEndsDoNotChangeThePage();
    void everySourcePositionMapsOntoTheShownText_data();
    void everySourcePositionMapsOntoTheShownText();
    void sourcePositionsAtMarkup_data();
    void sourcePositionsAtMarkup();
    void selectedRangeAndItsHeight();

    void namedAnchorsClosedShowTheSamePage_data();
    void namedAnchorsClosedShowTheSamePage();
    void scrollBarFollowsEachNewPage();

    void wideViewKeepsLinesToTheColumn();
    void anchorInContextKeepsTheTopInView();

    void longPagesAreShownInParts_data();
    void longPagesAreShownInParts();
    void morePartsComeIntoViewInPlace();

private:
    // Set for the length of one test row. Tests that need a view not yet shown, a second view or a
    // parent window build their own beside it.
    std::unique_ptr<THtmlView> view_;
    std::unique_ptr<QTemporaryDir> dir_;
};

// The view is small, so a few dozen filler paragraphs scroll. Waiting for exposure matters because
// the tests click and measure straight away, which needs a window on the screen with its final
// layout. If a check fails here, Qt Test does not run the test body for that row.
void THtmlViewTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    view_ = std::make_unique<THtmlView>();
    view_->resize(400, 300);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
}

void THtmlViewTest::cleanup() {
    // The view goes first, while the folder that its page and pictures may come from still exists.
    view_.reset();
    dir_.reset();
}

void THtmlViewTest::linkTargetsArriveAsWritten_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("byKeyboard");
    // Targets in forms that treatment as a URL could change: spaces, a percent sign with no digits
    // after it, a leading hash, a colon, capitals and Cyrillic letters. Each becomes two rows, one
    // opened by mouse and one by keyboard, so eight targets make sixteen rows.
    const QStringList targets = {
        QStringLiteral("go kjv 1 1 1 0"),
        QStringLiteral("s430"),
        QStringLiteral("verse 5"),
        QStringLiteral("Gen 1:1"),
        QStringLiteral("50%"),
        QStringLiteral("#endofchapter3"),
        QStringLiteral("Page.htm"),
        QStringLiteral("Ин 3:16"),
    };
    for (const QString& target : targets) {
        // addRow formats its name as printf does. The target is passed as an argument, so the
        // percent sign in "50%" is printed and not read as a format.
        QTest::addRow("mouse %s", qPrintable(target)) << target << false;
        QTest::addRow("keyboard %s", qPrintable(target)) << target << true;
    }
}

void THtmlViewTest::linkTargetsArriveAsWritten() {
    QFETCH(QString, target);
    QFETCH(bool, byKeyboard);
    THtmlView& view = *view_;
    QStringList received;
    connect(&view, &THtmlView::HotSpotClicked, this, [&](const QString& t, bool* handled) {
        // Setting handled tells the view that the click is dealt with. Left false, the view would
        // act on the target itself, as unhandledLinksAreFollowed shows, and "Page.htm" would be
        // looked for as a file.
        received << t;
        *handled = true;
    });
    view.LoadHtml(Bytes(
        Cp1251(QStringLiteral("<p>Before <a href=\"%1\">the link</a> after.</p>").arg(target))));

    if (byKeyboard) {
        view.setFocus();
        // Enter acts on the selected link, so the link is selected first by the walk with
        // Ctrl+Down; the page has one link, which the first press reaches.
        QTest::keyClick(&view, Qt::Key_Down, Qt::ControlModifier);
        QVERIFY(view.textCursor().hasSelection());
        QTest::keyClick(&view, Qt::Key_Return);
    } else {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, "the link"));
    }
    // Comparing the whole list checks the count too: one click or key press must give one signal
    // with the target unchanged.
    QCOMPARE(received, QStringList{target});
    QVERIFY(view.source().isEmpty());
}

// Ctrl+Down and Ctrl+Up go from link to link in page order, round the page;
// a link written in two fonts is one link.
void THtmlViewTest::linksAreWalkedWithCtrlArrows() {
    THtmlView& view = *view_;
    // Two links at the top and one behind sixty paragraphs. Four steps down therefore give one,
    // two, three and then one again, and a step up from there goes round to three.
    view.LoadHtml("<p><a href=\"one\">One</a> text <a href=\"two\">T<b>w</b>o</a></p>" +
                  Bytes(Filler(60)) + "<p><a href=\"three\">Three</a></p>");
    view.setFocus();
    QStringList walked;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(&view, Qt::Key_Down, Qt::ControlModifier);
        walked << view.SelectedLink();
    }
    QCOMPARE(walked, QStringList({"one", "two", "three", "one"}));
    QTest::keyClick(&view, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(view.SelectedLink(), QStringLiteral("three"));
    // The link far down the page is brought into sight.
    QVERIFY(view.Position() > 0);
    QTest::keyClick(&view, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(view.SelectedLink(), QStringLiteral("two"));
    // The bold letter splits the link into three pieces of text with different formats. The
    // selection has to cover all of them, or the next Ctrl+arrow would stop at the same link
    // again.
    QCOMPARE(view.textCursor().selectedText(), QStringLiteral("Two"));

    // Without a selection the walk starts at the first link in sight.
    view.SetPosition(view.verticalScrollBar()->maximum());
    QTextCursor none = view.textCursor();
    none.clearSelection();
    view.setTextCursor(none);
    // The position is set a second time because changing the text cursor may itself scroll the
    // view. The key press has to find the foot of the page in sight for the walk to start at the
    // link there.
    view.SetPosition(view.verticalScrollBar()->maximum());
    QTest::keyClick(&view, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(view.SelectedLink(), QStringLiteral("three"));
}

void THtmlViewTest::enterAndSpaceOpenTheSelectedLink_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void THtmlViewTest::enterAndSpaceOpenTheSelectedLink() {
    QFETCH(int, key);
    THtmlView& view = *view_;
    QStringList received;
    connect(&view, &THtmlView::HotSpotClicked, this, [&](const QString& t, bool* handled) {
        received << t;
        *handled = true;
    });
    view.LoadHtml("<p>Plain text first. <a href=\"go 1\">Link</a></p>");
    view.setFocus();
    // A newly loaded page has no link selected, so the key must open nothing even though a link is
    // in sight. The same key after Ctrl+Down must open it once.
    QTest::keyClick(&view, Qt::Key(key));
    QVERIFY(received.isEmpty()); // no link selected
    QTest::keyClick(&view, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key(key));
    QCOMPARE(received, QStringList{"go 1"});
}

// Tab leaves the page for the next control; coming by Tab (Shift+Tab) selects
// the first (last) link in sight, and the reading pane's caret is left alone.
void THtmlViewTest::tabLeavesThePage() {
    // Tab needs other controls to go to, so this test builds a window of its own with a line edit
    // on either side of the view. The three are created in the order the Tab key should visit
    // them, and the window on the stack deletes them as its children.
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* view = new THtmlView(&window);
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* widget : {static_cast<QWidget*>(before), static_cast<QWidget*>(view),
                            static_cast<QWidget*>(after)})
        layout->addWidget(widget);
    window.resize(400, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QByteArray page;
    for (int i = 1; i <= 40; ++i)
        page += "<p><a href=\"v" + QByteArray::number(i) + "\">" + QByteArray::number(i) +
                "</a> verse</p>";
    view->LoadHtml(Bytes(page));

    before->setFocus();
    // The full round: forward into the view, forward out of it, back in and back out. Each Tab
    // inside the page leaves it at once, although forty links are there to walk through.
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view);
    QCOMPARE(view->SelectedLink(), QStringLiteral("v1"));
    QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), view);
    QTest::keyClick(view, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), before);

    // The second half covers the caret mode. The selection left over from the Tab walk has to be
    // cleared first, since otherwise the last check could not tell a link selected by this Tab
    // from one selected before.
    view->SetKeyboardSelection(true);
    QTextCursor none = view->textCursor();
    none.clearSelection();
    view->setTextCursor(none);
    QTest::keyClick(before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), view);
    QVERIFY(!view->textCursor().hasSelection());
}

void THtmlViewTest::dragInsideLinkDoesNotActivate() {
    THtmlView& view = *view_;
    QSignalSpy clicks(&view, &THtmlView::HotSpotClicked);
    view.LoadHtml("<p>Before <a href=\"s430\">a rather long link text</a> after.</p>");
    // Both points lie within the same link, so the release lands on the link that was pressed.
    // What must keep it from counting as a click is the distance dragged, not the place of the
    // release.
    const QPoint from = PointOf(view, "rather");
    const QPoint to = PointOf(view, "text");
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    // The event is built by hand to carry the left button in its state of held buttons, which
    // makes it a drag and not a hover. The button that changed is NoButton, as a move requires.
    QMouseEvent move(QEvent::MouseMove, to, view.viewport()->mapToGlobal(to), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(clicks.count(), 0);
}

void THtmlViewTest::unhandledLinksAreFollowed_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("title");   // of the page shown afterwards
    QTest::addColumn<QString>("topText"); // text scrolled to the top; empty: not scrolled
    QTest::addColumn<QString>("notFound"); // the page reported missing, under the folder

    QTest::newRow("anchor") << "#Far" << false << "Start"
                            << "Far away"
                            << "";
    QTest::newRow("anchor handled") << "#Far" << true << "Start"
                                    << ""
                                    << "";
    QTest::newRow("page, other case") << "OTHER.HTM" << false << "Other"
                                      << ""
                                      << "";
    // The file on disk is sub/third.html, so this row needs both the backslash taken as a folder
    // separator and the case of each part of the path ignored.
    QTest::newRow("page in folder, backslash") << "Sub\\Third.html" << false << "Third"
                                               << ""
                                               << "";
    QTest::newRow("page at anchor") << "other.htm#middle" << false << "Other"
                                    << "Middle"
                                    << "";
    QTest::newRow("page handled") << "other.htm" << true << "Start"
                                  << ""
                                  << "";
    QTest::newRow("missing page") << "missing.htm" << false << "Start"
                                  << ""
                                  << "missing.htm";
    // What is reported missing is the path as asked for, with the backslash turned into a slash,
    // the anchor cut off and the case kept.
    QTest::newRow("missing page at anchor") << "Gone\\page.htm#x" << false << "Start"
                                            << ""
                                            << "Gone/page.htm";
    QTest::newRow("missing page handled") << "missing.htm" << true << "Start"
                                          << ""
                                          << "";
    // A target that does not look like a page must neither change the page nor be reported as
    // missing.
    QTest::newRow("command") << "go kjv 1 1 1 0" << false << "Start"
                             << ""
                             << "";
}

void THtmlViewTest::unhandledLinksAreFollowed() {
    QFETCH(QString, target);
    QFETCH(bool, handled);
    QFETCH(QString, title);
    QFETCH(QString, topText);
    QFETCH(QString, notFound);

    // The file names differ in case from the links in the table. The anchor has thirty paragraphs
    // on either side: those before make reaching it a real scroll, and those after leave enough
    // page below for it to stand at the top of the view.
    WriteFile(*dir_, "Other.htm",
              "<html><head><title>Other</title></head><body>" + Filler(30) +
                  "<p><a name=middle>Middle</a></p>" + Filler(30) + "</body></html>");
    WriteFile(*dir_, "sub/third.html", "<title>Third</title><p>Third page</p>");
    const QString start =
        WriteFile(*dir_, "start.htm",
                  "<title>Start</title><p><a href=\"" + target.toUtf8() + "\">Follow</a></p>" +
                      Filler(60) + "<p><a name=\"far\">Far away</a></p>" + Filler(20));

    THtmlView& view = *view_;
    QVERIFY(view.LoadFile(start));
    // Connected after the page is loaded, and answering with the row's flag. With handled true the
    // rest of the test must find nothing changed: the start page, unscrolled, and nothing reported
    // missing.
    connect(&view, &THtmlView::HotSpotClicked, this,
            [&](const QString&, bool* h) { *h = handled; });
    QSignalSpy missing(&view, &THtmlView::PageNotFound);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, "Follow"));

    QCOMPARE(missing.count(), notFound.isEmpty() ? 0 : 1);
    if (!notFound.isEmpty())
        QCOMPARE(missing[0][0].toString(), dir_->path() + "/" + notFound);
    QCOMPARE(view.DocumentTitle(), title);
    // Both sides are yes or no: the view has moved exactly when the row names a text to be found
    // at the top. This also catches a jump that was not asked for.
    QCOMPARE(view.Position() > 0, !topText.isEmpty());
    if (!topText.isEmpty())
        QVERIFY(qAbs(TopOf(view, topText)) <= 1);
    // QTextBrowser's own source stays empty even when a page was followed, so navigation has gone
    // through the view's loading and not through the base class's.
    QVERIFY(view.source().isEmpty());
}

void THtmlViewTest::anchorsAreFoundWithoutRegardToCase_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // text that starts at the anchor; empty: none

    QTest::newRow("closed") << "closed"
                            << "Closed anchor text";
    QTest::newRow("closed, other case") << "CLOSED"
                                        << "Closed anchor text";
    QTest::newRow("closed, with #") << "#Closed"
                                    << "Closed anchor text";
    QTest::newRow("unclosed") << "v2"
                              << "Second verse";
    QTest::newRow("unclosed, later in block") << "V3"
                                              << "Third verse";
    QTest::newRow("name with #") << "#endofchapter5"
                                 << "End of chapter";
    // The hash is no part of the comparison on either side. The page has "#EndOfChapter5", and it
    // is found with no hash, with one and with two. What is left must then match in full: "v" does
    // not find v2, and a bare hash, like an empty name, finds nothing.
    QTest::newRow("name with #, asked without") << "EndOfChapter5"
                                                << "End of chapter";
    QTest::newRow("name with #, asked with two") << "##endofchapter5"
                                                 << "End of chapter";
    QTest::newRow("other name") << "v4"
                                << "";
    QTest::newRow("prefix only") << "v"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("hash only") << "#"
                               << "";
}

void THtmlViewTest::anchorsAreFoundWithoutRegardToCase() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    THtmlView& view = *view_;
    // The page mixes a closed anchor, two open ones in the same paragraph and a name that itself
    // begins with a hash. The forty paragraphs at the end let even the last anchor reach the top
    // of the view; without them the scroll range would end too early.
    view.LoadHtml(Bytes(Filler(40) + "<p><a name=\"Closed\">Closed anchor text</a></p>" +
                        Filler(10) + "<p><a name=v2>Second verse <a name=v3>Third verse</p>" +
                        Filler(10) + "<p><a name=\"#EndOfChapter5\">End of chapter</a></p>" +
                        Filler(40)));

    const bool exists = !text.isEmpty();
    QCOMPARE(view.HasAnchor(name), exists);
    QCOMPARE(view.ScrollToAnchorName(name), exists);
    if (exists) {
        QVERIFY(view.Position() > 0);
        QVERIFY2(qAbs(TopOf(view, text)) <= 1, qPrintable(QString::number(TopOf(view, text))));
    } else {
        // A failed search must leave the view where it was, at the top of the new page.
        QCOMPARE(view.Position(), 0);
    }
}

void THtmlViewTest::hiddenViewScrollsWhenShown() {
    THtmlView view;
    view.resize(400, 300);
    view.LoadHtml(Bytes(Filler(80) + "<p><a name=here>Here it is</a></p>" + Filler(40)));
    // The view has not been shown, so its final layout is not there to scroll in yet. The call
    // must still say that the anchor exists, and the view must remember the request and carry it
    // out once shown.
    QVERIFY(view.ScrollToAnchorName("HERE"));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.Position() > 0);
    QVERIFY(qAbs(TopOf(view, "Here it is")) <= 1);
}

void THtmlViewTest::pagesAreDecodedFromTheirCodePage_data() {
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cyrillic") << 204 << QStringLiteral("В начале сотворил Бог небо и землю");
    QTest::newRow("Greek") << 161 << QStringLiteral("Εν αρχή ην ο λόγος");
    QTest::newRow("Western") << 0 << QStringLiteral("Élie reçoit 5 € — “fin”");
}

void THtmlViewTest::pagesAreDecodedFromTheirCodePage() {
    QFETCH(int, charset);
    QFETCH(QString, text);
    THtmlView& view = *view_;
    view.SetCharset(charset);
    const std::string bytes = view.Encode(text);
    // Encode writes a question mark for a character the code page lacks, and none of these texts
    // has one, so finding it would mean that the charset picked the wrong code page.
    QVERIFY(bytes.find('?') == std::string::npos);
    QCOMPARE(view.Decode(bytes), text);
    view.LoadHtml("<html><head><title>" + bytes + "</title></head><body><p>" + bytes +
                  "</p></body></html>");
    QCOMPARE(view.toPlainText().trimmed(), text);
    QCOMPARE(view.DocumentTitle(), text);
    // The source stays in the page's own bytes and is not replaced by the decoded text, which is
    // what source positions rely on.
    QVERIFY(view.SourceText().find(bytes) != std::string::npos);
}

void THtmlViewTest::encodeRoundTripsEveryDefinedByte() {
    THtmlView& view = *view_;
    QCOMPARE(view.CodePage(), 1251);
    std::string all;
    // All byte values except zero and the undefined one, 254 in all, go to text and back. Starting
    // from bytes shows that no two of them decode to the same character.
    for (int b = 1; b < 256; ++b)
        if (b != 0x98) // undefined in 1251
            all += static_cast<char>(b);
    QCOMPARE(view.Encode(view.Decode(all)), all);
    // The undefined byte shows as the replacement character, and a letter that 1251 does not have
    // is written as a question mark. Neither gets lost, so the number of characters stays equal to
    // the number of bytes.
    QCOMPARE(view.Decode("\x98"), QString(QChar(0xFFFD)));
    QCOMPARE(view.Encode(QStringLiteral("Ω")), std::string("?"));
}

void THtmlViewTest::linkStyleSparesNameAnchors() {
    THtmlView& view = *view_;
    // The name anchor is left open, so the text and the link after it both stand inside it. A
    // style rule for every anchor element would colour "Named" and "plain" as links; just the one
    // with a target may change.
    view.LoadHtml("<p><a name=v1>Named text <a href=\"s430\">Linked text</a> plain text</p>");
    THtmlStyle style;
    style.FontFamily = QStringLiteral("DejaVu Serif");
    style.FontSize = 15;
    style.TextColor = Qt::darkGreen;
    style.LinkColor = Qt::red;
    style.Background = Qt::yellow;
    view.SetStyle(style);

    QCOMPARE(ColorOf(view, "Linked"), QColor(Qt::red));
    QCOMPARE(FormatAt(view, "Linked").fontUnderline(), false);
    QCOMPARE(ColorOf(view, "Named"), QColor(Qt::darkGreen));
    QCOMPARE(ColorOf(view, "plain"), QColor(Qt::darkGreen));
    QCOMPARE(view.document()->defaultFont().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(view.document()->defaultFont().pointSize(), 15);
    QCOMPARE(view.palette().color(QPalette::Base), QColor(Qt::yellow));

    // The same style is set again with one field changed, on a page already shown. Underlining
    // must reach the link there without a new load, and must spare the text inside the name
    // anchor.
    style.UnderlineLinks = true;
    view.SetStyle(style);
    QCOMPARE(FormatAt(view, "Linked").fontUnderline(), true);
    QCOMPARE(FormatAt(view, "Named").fontUnderline(), false);
    QCOMPARE(FormatAt(view, "plain").fontUnderline(), false);
}

void THtmlViewTest::styleChangesKeepThePlace() {
    THtmlView& view = *view_;
    view.LoadHtml(Bytes("<title>Kept</title>" + Filler(100)));
    view.SetPosition(250);
    // Shows first that 250 is within the scroll range. Otherwise a position cut to the end of the
    // page could pass for one that was kept.
    QCOMPARE(view.Position(), 250);
    THtmlStyle style = view.Style();
    style.LinkColor = Qt::magenta;
    view.SetStyle(style);
    QCOMPARE(view.Position(), 250);
    // The title is compared as well, since a view that lays the page out again from its source
    // could lose it.
    QCOMPARE(view.DocumentTitle(), QStringLiteral("Kept"));
}

void THtmlViewTest::loadFile() {
    THtmlView& view = *view_;
    view.LoadHtml("<title>Before</title><p>Before</p>");
    const QString missing = dir_->filePath("none.htm");
    // A file that cannot be found must leave everything in place: the page shown, its title and
    // its source.
    QVERIFY(!view.LoadFile(missing));
    QCOMPARE(view.DocumentTitle(), QStringLiteral("Before"));
    QCOMPARE(view.SourceText(), std::string("<title>Before</title><p>Before</p>"));

    const QByteArray page = Cp1251(QStringLiteral("<title>Глава</title><p>Текст</p>"));
    WriteFile(*dir_, "Books/01_Gen.htm", page);
    // The path asked for differs from the file in the case of its folder, name and extension.
    // BaseFolder must then give the spelling on disk, with a slash at the end, so that pictures
    // and links are resolved from a folder that exists.
    QVERIFY(view.LoadFile(dir_->filePath("books/01_gen.HTM")));
    QCOMPARE(view.SourceText(), Bytes(page));
    QCOMPARE(view.DocumentTitle(), QStringLiteral("Глава"));
    QCOMPARE(view.BaseFolder(), dir_->filePath("Books") + '/');

    view.LoadLines({"<title>From lines</title>", "<p>One</p>", "<p>Two</p>"});
    QCOMPARE(view.DocumentTitle(), QStringLiteral("From lines"));
    QCOMPARE(view.toPlainText(), QStringLiteral("One\nTwo"));
}

void THtmlViewTest::picturesComeFromTheBaseFolder() {
    // The odd size of 3 x 2 is what tells the real picture from the 1 x 1 dot shown for an
    // unreadable one.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(dir_->filePath("Pics.png"));
    QDir(dir_->path()).mkdir("Images");
    QVERIFY(QFile::rename(dir_->filePath("Pics.png"), dir_->filePath("Images/Dot.PNG")));

    THtmlView& view = *view_;
    view.SetBaseFolder(dir_->path());
    QCOMPARE(view.BaseFolder(), dir_->path() + '/');
    // The page asks for the picture with a backslash and in lower case, while the disk has
    // Images/Dot.PNG. The same form is used below to fetch it from the document, because resources
    // are looked up by the URL as written.
    view.LoadHtml("<p><img src=\"images\\dot.png\"> <img src=\"none.png\"></p>");
    const QVariant found = view.document()->resource(QTextDocument::ImageResource,
                                                     QUrl(QStringLiteral("images\\dot.png")));
    QCOMPARE(found.value<QImage>().size(), QSize(3, 2));
    // A picture that cannot be read is a dot (no file is read in its place).
    QCOMPARE(view.document()
                 ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("none.png")))
                 .value<QImage>()
                 .size(),
             QSize(1, 1));
}

void THtmlViewTest::resourcesStayInsideTheirFolders() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The page's folder is program/mod and the shared folder is its parent, so a picture may come
    // from either. The folder elsewhere is beside them and stands for the rest of the disk.
    QDir(dir_->path()).mkpath("program/mod");
    QDir(dir_->path()).mkpath("elsewhere");
    for (const char* name : {"program/mod/in.png", "program/shared.png", "elsewhere/out.png"})
        QVERIFY(image.save(dir_->filePath(name)));
    // Three names that lie inside the page's folder but are not plain files in it: a link to a
    // picture outside, a link to an endless device and a pipe nobody writes to. Reading the device
    // would not end and opening the pipe would block, so a view that tried either would hang this
    // test.
    QVERIFY(
        QFile::link(dir_->filePath("elsewhere/out.png"), dir_->filePath("program/mod/link.png")));
    QVERIFY(QFile::link("/dev/zero", dir_->filePath("program/mod/zero.png")));
    QVERIFY(::mkfifo(QFile::encodeName(dir_->filePath("program/mod/pipe.png")).constData(), 0600) ==
            0);
    WriteFile(*dir_, "elsewhere/page.htm", "<title>Elsewhere</title>");
    // The shared folder is set for the class and not for one view, so the new view made by init
    // does not reset it. The old value is kept here and put back at the end for the tests that
    // follow.
    const QString shared = THtmlView::SharedFolder();
    THtmlView::SetSharedFolder(dir_->filePath("program"));

    THtmlView& view = *view_;
    view.SetBaseFolder(dir_->filePath("program/mod"));
    const QString outside = dir_->filePath("elsewhere/out.png");
    const QString inShared = dir_->filePath("program/shared.png");
    view.LoadHtml(("<title>Module</title><p><a href=\"../../elsewhere/page.htm\">away</a>"
                   "<img src=\"in.png\"><img src=\"../../elsewhere/out.png\">"
                   "<img src=\"link.png\"><img src=\"zero.png\"><img src=\"pipe.png\">"
                   "<img src=\"/dev/zero\"><img src=\"" +
                   outside + "\"><img src=\"" + inShared + "\"><img src=\"..\\shared.png\">")
                      .toStdString());
    const auto picture = [&](const QString& name) {
        return view.document()->resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
    };
    // Allowed are a picture in the page's own folder and one in the shared folder, the latter both
    // by full path and by a step upward. Stepping out of the page's folder is thus fine as long as
    // the file is in the shared one.
    QCOMPARE(picture("in.png").size(), QSize(3, 2));
    QCOMPARE(picture(inShared).size(), QSize(3, 2));
    QCOMPARE(picture("..\\shared.png").size(), QSize(3, 2));
    // Each of these must give the dot. The link shows that the place a name leads to counts, not
    // the folder the name stands in.
    for (const QString& name : {QStringLiteral("../../elsewhere/out.png"),
                                QStringLiteral("link.png"), QStringLiteral("zero.png"),
                                QStringLiteral("pipe.png"), QStringLiteral("/dev/zero"), outside})
        QVERIFY2(picture(name).size() == QSize(1, 1), qPrintable(name));

    // A page linked from outside the folders is not opened either.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, "away"));
    QCOMPARE(view.DocumentTitle(), QStringLiteral("Module"));
    THtmlView::SetSharedFolder(shared);
}

// Tables in table cells 22 levels deep: shown with their text, no deeper than
// three tables.
void THtmlViewTest::deepNestingIsFlattened() {
    // Each level opens a table within the cell of the one before, with its own text in it, so
    // "cell21" and "inmost" are the first to go if flattening drops content with the tables.
    QByteArray html = "<html><body>";
    for (int level = 0; level < 22; ++level)
        html += "<table border=1><tr><td>cell" + QByteArray::number(level) + " ";
    html += "inmost";
    for (int level = 0; level < 22; ++level)
        html += "</td></tr></table>";
    THtmlView& view = *view_;
    view.LoadHtml(Bytes(html));
    QVERIFY(view.toPlainText().contains("inmost"));
    QVERIFY(view.toPlainText().contains("cell21"));
    int deepest = 0;
    // Walks the tree of frames and counts tables alone, since a document may hold other frames
    // too. It is a std::function because a lambda needs a name to call itself, and it captures
    // that name by reference.
    std::function<void(QTextFrame*, int)> walk = [&](QTextFrame* frame, int depth) {
        deepest = std::max(deepest, depth);
        for (QTextFrame* child : frame->childFrames())
            walk(child, depth + (qobject_cast<QTextTable*>(child) ? 1 : 0));
    };
    walk(view.document()->rootFrame(), 0);
    // The depth must be exactly three: more would mean the limit does not hold, and less that
    // ordinary nesting is lost too.
    QCOMPARE(deepest, 3);
}

void THtmlViewTest::positionRoundTrip_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("beforeShow");
    QTest::newRow("top") << 0 << false;
    QTest::newRow("inside") << 345 << false;
    QTest::newRow("inside, set while hidden") << 345 << true;
    QTest::newRow("past the end") << 1000000 << false;
}

void THtmlViewTest::positionRoundTrip() {
    QFETCH(int, position);
    QFETCH(bool, beforeShow);
    THtmlView view;
    view.resize(400, 300);
    view.LoadHtml(Bytes(Filler(200)));
    if (beforeShow) {
        view.SetPosition(position);
        // While the view is hidden, the position reads back as it was set, although the scroll bar
        // cannot have moved there yet. After showing, the same value must be the real one.
        QCOMPARE(view.Position(), position);
    }
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    if (!beforeShow)
        view.SetPosition(position);
    const int maximum = view.verticalScrollBar()->maximum();
    // A range above 1000 makes the rows mean what their names say: 345 is inside it, while 1000000
    // lies past it and is cut to the maximum.
    QVERIFY(maximum > 1000);
    QCOMPARE(view.Position(), std::min(position, maximum));

    // Loading even the same text again starts at the top; a change of style, by contrast, keeps
    // the place.
    view.LoadHtml(Bytes(Filler(200)));
    QCOMPARE(view.Position(), 0);
}

void THtmlViewTest::doubleClickReportsTheWord() {
    THtmlView& view = *view_;
    QSignalSpy words(&view, &THtmlView::DoubleClicked);
    view.LoadHtml(Bytes(Cp1251(QStringLiteral("<p>Went up to Иерусалим that day</p>"))));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, "Иерусалим"));
    QCOMPARE(words.count(), 1);
    QCOMPARE(words.at(0).at(0).toString(), QStringLiteral("Иерусалим"));
    QCOMPARE(view.textCursor().selectedText(), QStringLiteral("Иерусалим"));
}

// Page files written on Windows end their lines in CR LF; they show as the
// same page does from lines (the verses in a block of their own, not run on
// after the heading).
void THtmlViewTest::lineEndsDoNotChangeThePage() {
    THtmlView& view = *view_;
    view.LoadLines(ChapterLines());
    const QString fromLines = view.document()->toRawText();
    // Raw text marks the end of a paragraph with U+2029. The escape takes four hex digits, so the
    // 1 after it is the verse number. The space before it comes from the line end after the
    // heading's closing tag.
    QVERIFY(fromLines.startsWith(QStringLiteral("Бытие 1 \u20291 В начале")));
    view.LoadHtml(Joined(ChapterLines(), "\r\n"));
    QCOMPARE(view.document()->toRawText(), fromLines);
    // Inside preformatted text a CR LF pair must count as one line break, and an empty line must
    // stay one empty line.
    view.LoadHtml("<pre>one\r\ntwo\r\n\r\nthree</pre>");
    QCOMPARE(view.toPlainText(), QStringLiteral("one\ntwo\n\nthree"));
}

void THtmlViewTest::everySourcePositionMapsOntoTheShownText_data() {
    QTest::addColumn<QByteArray>("page");   // loaded as it is
    QTest::addColumn<QByteArray>("mapped"); // the text positions are counted in
    QTest::addColumn<bool>("asLines");      // loaded with LoadLines
    // Places between markup keep the order of the source. Inside a table's
    // markup they may not: Qt shows stray text of a table in front of it.
    QTest::addColumn<bool>("ordered");

    const StringList lines = ChapterLines();
    const auto bytes = [](const std::string& text) {
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    };
    // For the rows loaded as lines the page column stays empty. The positions are counted in a
    // text of the caller's, here with two characters per line end and in the next row with one,
    // and DisplayPosition has to bring either into line with the page shown.
    QTest::newRow("chapter page, counted with CR LF")
        << QByteArray() << bytes(Joined(lines, "\r\n")) << true << true;
    QTest::newRow("chapter page, counted in its own source")
        << QByteArray() << bytes(Joined(lines, "\n")) << true << true;
    QTest::newRow("page file with CR LF")
        << bytes(Joined(lines, "\r\n")) << bytes(Joined(lines, "\r\n")) << false << true;
    // Gathers what shifts positions between source and display: a hidden title and style sheet,
    // runs of blank lines, breaks, lists, preformatted text, a picture and a superscript.
    const QByteArray blocks =
        "<html><head><title>Blocks</title><style>p { margin: 0 }</style></head><body>\r\n"
        "<h2>First &nbsp;heading</h2>\r\n\r\n\r\n"
        "<p>A paragraph<br>\r\n   with a break,</p>  <p>another one</p>\r\n"
        "<ul><li>one</li>\r\n<li>two <b>bold</b></li></ul>\r\n"
        "<pre>pre  formatted\r\n\r\n  text</pre>\r\n"
        "Loose text after it <img src=\"none.png\"> and a picture.\r\n"
        "<div>Last <sup>1</sup> block</div>\r\n</body></html>\r\n";
    QTest::newRow("blocks, a list and <pre>") << blocks << blocks << false << true;
    const QByteArray table =
        "<p>Before</p>\r\n<table border=1><tr><td>cell a</td><td>cell <i>b</i></td></tr>\r\n"
        "<tr><td>cell c</td></tr></table>\r\n<p>After</p>";
    QTest::newRow("a table") << table << table << false << false;
}

// Every shown character is found where its source is, every entity where its
// character is, and the rest (markup, white space, the title) maps onto places
// that keep the order of the source.
void THtmlViewTest::everySourcePositionMapsOntoTheShownText() {
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, mapped);
    QFETCH(bool, asLines);
    QFETCH(bool, ordered);
    THtmlView& view = *view_;
    const std::string text = Bytes(mapped);
    if (asLines)
        view.LoadLines(ChapterLines());
    else
        view.LoadHtml(Bytes(page));
    const QString shown = view.document()->toRawText();
    // Display positions count from 1, and characterCount includes the final paragraph mark, so
    // count is the largest position that is valid.
    const int count = view.document()->characterCount();

    const std::vector<SourceByte> kinds = Classify(text);
    int previous = 1;
    int checked = 0;
    // The loop goes one past the last byte, since a caret may stand after the end of the source.
    // That last position is checked for range and order and then left, having no byte to classify.
    for (int q = 1; q <= static_cast<int>(text.size()) + 1; ++q) {
        const int position = view.DisplayPosition(text, q);
        const QByteArray where = "source position " + QByteArray::number(q);
        QVERIFY2(position >= 1 && position <= count, where.constData());
        QVERIFY2(!ordered || position >= previous, where.constData());
        previous = position;
        if (q > static_cast<int>(text.size()))
            break;
        const SourceByte kind = kinds[static_cast<size_t>(q - 1)];
        if (kind == SourceByte::Other)
            continue;
        // One byte can be decoded by itself because the page is in a code page with one byte per
        // character. For an entity the whole name is read from the source and looked up.
        const QString expected = kind == SourceByte::Text
                                     ? view.Decode(text.substr(static_cast<size_t>(q - 1), 1))
                                     : EntityText(text, static_cast<size_t>(q - 1));
        // The message for a failed row: up to 24 bytes of source from just before the position,
        // and the shown text around the place found. The starts are held at 0 because positions
        // near the beginning would give negative ones.
        const QByteArray context =
            where + " in '" +
            QByteArray::fromStdString(text.substr(static_cast<size_t>(std::max(q - 12, 0)), 24)) +
            "' shows '" + shown.mid(std::max(position - 6, 0), 12).toUtf8() + "'";
        QVERIFY2(!expected.isEmpty(), context.constData());
        // Position 1 is the character at index 0, hence the step back: position 7 must show the
        // expected character at index 6.
        QVERIFY2(shown.mid(position - 1, 1) == expected, context.constData());
        ++checked;
    }
    // Keeps the test from passing with nothing compared, as it would if Classify found no text on
    // a page.
    QVERIFY(checked >= 20);
    if (mapped.startsWith("<title>")) // the chapter page: the title is not shown
        QCOMPARE(view.DisplayPosition(text, 1), 1);
}

void THtmlViewTest::sourcePositionsAtMarkup_data() {
    // `at` is found in the CR LF page text, `offset` added; `shown` is the text
    // that must follow the display position.
    QTest::addColumn<QString>("at");
    // The offset counts bytes from the start of the text in the first column. In "</h1>" the tag
    // takes 0 to 4, so 5 is the CR and 6 the LF; in "землю.</font><BR>" the 17 is 6 for the word,
    // 7 for the end tag and 4 for the break, which is the CR just after.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("shown");

    QTest::newRow("inside the title") << "1</title>" << 0 << "Бытие 1 \u2029";
    QTest::newRow("start of the heading") << "<h1>" << 0 << "Бытие 1 \u2029";
    QTest::newRow("inside a tag") << "<h1>" << 2 << "Бытие 1 \u2029";
    // The line end after </h1> stays in the heading's block as a space.
    QTest::newRow("end of the heading") << "</h1>" << 0 << " \u20291 В";
    QTest::newRow("blank lines after the heading") << "</h1>" << 6 << "\u20291 В";
    QTest::newRow("inside the tags before a verse") << "<a href=\"verse 1\"" << 5 << "1 В начале";
    QTest::newRow("inside an attribute value") << "Times New" << 3 << "В начале";
    QTest::newRow("line end after <BR>") << "землю.</font><BR>" << 17 << "2 Земля";
    QTest::newRow("inside an entity") << "&laquo;" << 3 << "«безвидна";
    QTest::newRow("after an entity") << "&laquo;" << 7 << "безвидна";
    // The first of two spaces is shown and the second is dropped, so the second one maps to the
    // word after it.
    QTest::newRow("doubled space") << "и  пуста" << 2 << "пуста";
    QTest::newRow("tab") << "\tи тьма" << 0 << " и тьма";
    QTest::newRow("inside a comment") << "<b>note" << 0 << "И стал";
    QTest::newRow("inside the last closing tag")
        << "</font>\r\n\r\n<A NAME" << 3 << "\u2028\u2028\u2028";
    QTest::newRow("past the end") << "<BR><BR><BR>\r\n" << 100 << "";
}

void THtmlViewTest::sourcePositionsAtMarkup() {
    QFETCH(QString, at);
    QFETCH(int, offset);
    QFETCH(QString, shown);
    THtmlView& view = *view_;
    view.LoadLines(ChapterLines());
    const std::string text = Joined(ChapterLines(), "\r\n");
    const size_t found = text.find(Bytes(Cp1251(at)));
    QVERIFY(found != std::string::npos);
    // find counts from 0 and source positions from 1: a match at 10 with an offset of 2 is
    // position 13. The search text goes through the same code page as the page, so that bytes are
    // compared with bytes.
    const int position = view.DisplayPosition(text, static_cast<int>(found) + 1 + offset);
    QCOMPARE(view.document()->toRawText().mid(position - 1, shown.size()), shown);
}

void THtmlViewTest::selectedRangeAndItsHeight() {
    THtmlView& view = *view_;
    view.LoadHtml(Bytes(Filler(60) + "<p>The <b>hidden</b> word</p>" + Filler(60)));
    const std::string& source = view.SourceText();
    const int q = static_cast<int>(source.find("hidden")) + 1;
    // Display positions count from 1, but the range to select starts from 0 and has a length. If
    // the word is at 101 and the character after it at 107, the call selects from 100 for 6.
    // Position q + 6 is the closing tag, which maps to that next character.
    const int c = view.DisplayPosition(q);
    const int d = view.DisplayPosition(q + 6);
    view.SetPosition(40);
    view.SelectDisplayRange(c - 1, d - c);
    QCOMPARE(view.textCursor().selectedText(), QStringLiteral("hidden"));
    QCOMPARE(view.Position(), 40); // selecting does not scroll

    const int y = view.DisplayY(c);
    QVERIFY(y > 1000);
    view.SetPosition(y - 10);
    QCOMPARE(view.cursorRect(view.textCursor()).top(), 10);

    // Ranges past either end are cut to the page.
    view.SelectDisplayRange(-5, 3);
    QCOMPARE(view.textCursor().selectionStart(), 0);
    QCOMPARE(view.textCursor().selectionEnd(), 3);
    const int last = view.document()->characterCount() - 1;
    view.SelectDisplayRange(last - 2, 100);
    QCOMPARE(view.textCursor().selectionEnd(), last);
    // Position last + 1 is the largest valid one, as DisplayY counts from 1; anything beyond it,
    // or below 1, takes the height of the nearest end.
    QCOMPARE(view.DisplayY(last + 50), view.DisplayY(last + 1));
    QCOMPARE(view.DisplayY(-3), view.DisplayY(1));
}

QTEST_MAIN(THtmlViewTest)
// The verse anchors of a page are closed where that shows the same page, and
// only there.
void THtmlViewTest::namedAnchorsClosedShowTheSamePage_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("closed"); // anchors closed before the next one
    QStringDecoder fromCp1251("windows-1251");
    const QString chapterPage =
        fromCp1251(QByteArray::fromStdString(Joined(ChapterLines(), "\r\n")));
    // Of the chapter's three verse anchors the first two are closed before the next verse, which
    // gives the 2.
    QTest::newRow("chapter page") << chapterPage << 2; // the last one ends with the page
    QTest::newRow("Strong's numbers and a memo")
        << QStringLiteral(
               "<h1>Gen 1</h1><font size=+1>"
               "<a name=\"1\"><a href=\"verse 1\">1</a> <font face=\"T\">God <font "
               "size=1><a href=s430>430</a></font> said</font><BR>"
               "<font color=#FF0000>a memo</font><BR>"
               "<a name=\"2\"><a href=\"verse 2\">2</a> <font face=\"T\">light</font><BR>"
               "<a name=\"3\"><a href=\"verse 3\">3</a> x<BR></font>")
        << 2;
    // In the rows expecting 0, closing an anchor would change the page shown, or there is nothing
    // to gain: a paragraph inside a verse, a later end tag that belongs to the anchor, or no
    // element after the anchor to start from.
    QTest::newRow("a block in a verse ends the run")
        << QStringLiteral("<font><a name=1><b>one</b> text<a name=2><b>two</b> x<p>para</p><a "
                          "name=3><i>3</i>x</font>")
        << 0;
    QTest::newRow("an end tag of its own later")
        << QStringLiteral("<a name=1><b>one</b> x<a name=2><b>two</b> y</a></a>z") << 0;
    QTest::newRow("anchors with text only")
        << QStringLiteral("<h1>T</h1><font><a name=1>word<a name=2>x<a name=3>y</font>") << 0;
    QTest::newRow("a stray bracket")
        << QStringLiteral(
               "<font><a name=1><b>1</b> a <<a name=2><b>2</b> b<a name=3><b>3</b> c</font>")
        << 0;
    QTest::newRow("empty anchors")
        << QStringLiteral("<font><a name=1><a name=2><b>x</b></font>") << 0;
    QTest::newRow("commented out")
        << QStringLiteral("<font><a name=1><b>1</b> a<!-- <a name=q> --><a name=2><b>2</b> "
                          "b</font>")
        << 1;
}

void THtmlViewTest::namedAnchorsClosedShowTheSamePage() {
    QFETCH(QString, page);
    QFETCH(int, closed);
    // The page without its blank lines is the base for both checks. Counting there first matters
    // because a page may already have a closed anchor directly before a named one, and just the
    // additional ones are to be counted.
    const QString cleaned = WithoutBlankLines(page);
    const QString shown = DisplayHtml(page);
    QCOMPARE(shown.count(QStringLiteral("</a><a name")) -
                 cleaned.count(QStringLiteral("</a><a name")),
             closed);
    QTextDocument asWritten, asShown;
    for (QTextDocument* document : {&asWritten, &asShown})
        document->setDefaultStyleSheet(view_->document()->defaultStyleSheet());
    // The style sheets are set before the text, since a default style sheet has no effect on HTML
    // already in a document. Comparing toHtml of both then covers formats and anchors, not just
    // the text.
    asWritten.setHtml(cleaned);
    asShown.setHtml(shown);
    QCOMPARE(asShown.toHtml(), asWritten.toHtml());
}

// The bar kept while a page replaces a long one is gone after a short one,
// and a long page is laid out at the width it is shown in.
void THtmlViewTest::scrollBarFollowsEachNewPage() {
    QScrollBar* bar = view_->verticalScrollBar();
    const std::string longPage = Bytes("<h1>Long</h1>" + Filler(60));
    view_->LoadHtml(longPage);
    QVERIFY(bar->isVisible());
    // Width and scroll range are noted with the bar in place. They are compared again later,
    // because a page laid out before the bar returns would have wider lines, fewer of them and so
    // a smaller range.
    const int width = view_->viewport()->width();
    const int height = bar->maximum();

    view_->LoadHtml(Bytes("<p>short</p>"));
    QVERIFY(!bar->isVisible());
    QCOMPARE(view_->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // Loaded twice on purpose: the first replaces a short page and the second a long one, where
    // the bar is held in place during the change. Afterwards the policy must be back to showing
    // the bar as needed.
    view_->LoadHtml(longPage);
    view_->LoadHtml(longPage);
    QVERIFY(bar->isVisible());
    QCOMPARE(view_->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(view_->viewport()->width(), width);
    QCOMPARE(bar->maximum(), height);
    view_->LoadHtml(Bytes("<p>short</p>"));
    QVERIFY(!bar->isVisible());
}

// A wide view keeps its lines to the column, centred, with links and
// selection where the text is; without a column the lines take the width.
void THtmlViewTest::wideViewKeepsLinesToTheColumn() {
    view_->resize(1800, 400);
    QByteArray words;
    for (int i = 0; i < 120; ++i)
        words += "word" + QByteArray::number(i) + " ";
    // One paragraph of 241 words, long enough that its first line is full even in a view 1800
    // pixels wide, with the link in the middle of the text.
    const std::string page =
        Bytes("<p>" + words + "<a href=\"go there\">link</a> " + words + "</p>");
    view_->LoadHtml(page);
    // Measures the first line as laid out, in the coordinates of the document: where it starts and
    // how wide its text is. It reads the layout anew at each call, so it can be used before and
    // after the column changes.
    auto firstLine = [&] {
        const QTextBlock block = view_->document()->begin();
        const QTextLine line = block.layout()->lineAt(0);
        const QRectF box = view_->document()->documentLayout()->blockBoundingRect(block);
        return QRectF(box.left() + line.x(), box.top(), line.naturalTextWidth(), line.height());
    };
    const int viewport = view_->viewport()->width();
    const qreal whole = firstLine().width();
    // A line breaks between words, so it ends short of the edge by up to a word and the margins;
    // 120 pixels allows for that.
    QVERIFY2(whole > viewport - 120, qPrintable(QString::number(whole)));
    QCOMPARE(view_->TextColumnWidth(), qRound(viewport - 2 * view_->document()->documentMargin()));

    view_->SetMaxLineCharacters(75);
    const qreal column = QFontMetricsF(view_->document()->defaultFont()).averageCharWidth() * 75;
    QVERIFY(qAbs(view_->TextColumnWidth() - column) <= 1);
    const QRectF line = firstLine();
    // The line may not be wider than the column, but must fill most of it. Without the lower bound
    // a column set far too narrow would pass.
    QVERIFY2(line.width() <= column + 1 && line.width() > column * 0.8,
             qPrintable(QString("%1 of %2").arg(line.width()).arg(column)));
    // Centred: as much room on either side (of the view as it is now: the
    // longer page may have brought the scroll bar).
    const int narrowed = view_->viewport()->width();
    QVERIFY2(qAbs(line.left() - (narrowed - column) / 2) <= 2,
             qPrintable(QString("%1 %2 %3").arg(line.left()).arg(narrowed).arg(column)));
    QCOMPARE(view_->anchorAt(PointOf(*view_, "link")), QStringLiteral("go there"));
    QSignalSpy clicks(view_.get(), &THtmlView::HotSpotClicked);
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, PointOf(*view_, "link"));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(view_->cursorForPosition(PointOf(*view_, "word7 ")).block().position(), 0);

    // A new page and a new font keep to the column; a narrow view has no room to spare.
    view_->LoadHtml(page);
    QVERIFY(qAbs(view_->TextColumnWidth() - column) <= 1);
    THtmlStyle larger = view_->Style();
    larger.FontSize = 20;
    view_->SetStyle(larger);
    // The column is counted in characters, so it has to be worked out again from the new font; a
    // width in pixels kept from the old font would hold fewer characters.
    const qreal largerColumn =
        QFontMetricsF(view_->document()->defaultFont()).averageCharWidth() * 75;
    QVERIFY(largerColumn > column);
    QVERIFY(qAbs(view_->TextColumnWidth() - largerColumn) <= 1);
    // When the column is wider than the view, the text takes the width of the view less the margin
    // on both sides. Setting the limit to 0 below does the same at any width.
    view_->resize(300, 400);
    QCOMPARE(view_->TextColumnWidth(),
             qRound(view_->viewport()->width() - 2 * view_->document()->documentMargin()));

    view_->resize(1800, 400);
    view_->SetMaxLineCharacters(0);
    QCOMPARE(view_->TextColumnWidth(),
             qRound(view_->viewport()->width() - 2 * view_->document()->documentMargin()));
    QVERIFY(firstLine().width() > view_->viewport()->width() - 120);
}

// An anchor near the top of the page leaves the page at its top; one further
// down stands a quarter of the view down, the text before it in view.
void THtmlViewTest::anchorInContextKeepsTheTopInView() {
    QByteArray page = "<h1>Heading</h1>\n";
    for (int i = 1; i <= 80; ++i)
        page +=
            "<a name=\"" + QByteArray::number(i) + "\">" + QByteArray::number(i) + " verse<br>\n";
    view_->LoadHtml(Bytes(page));
    // Verse 3 lies less than a quarter of the view from the top, so the position worked out would
    // be negative and the page stays at 0. For verse 60 with a view 296 high, a line at 1000 gives
    // the position 926.
    QVERIFY(view_->ScrollToAnchorInContext("3"));
    QCOMPARE(view_->Position(), 0);
    QVERIFY(view_->ScrollToAnchorInContext("60"));
    // AnchorPosition counts characters from 0 and DisplayY from 1, hence the 1 added.
    const int top = view_->DisplayY(view_->AnchorPosition("60") + 1);
    const int height = view_->viewport()->height();
    QVERIFY(qAbs(top - view_->Position() - height / 4) <= 1);
    QVERIFY(!view_->ScrollToAnchorInContext("999"));

    // A hidden view places the anchor when it is shown.
    view_->hide();
    // Loading again while hidden puts the page back at its top, so the position found after
    // showing must come from the request made in between. The height of the anchor from before
    // still holds, as page and size are the same.
    view_->LoadHtml(Bytes(page));
    QVERIFY(view_->ScrollToAnchorInContext("60"));
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    QVERIFY(qAbs(top - view_->Position() - height / 4) <= 1);
}

// A result page of `items` long items: a header, the items each ending in
// a paragraph of its own, and a foot with an anchor and a link.
StringList LongResultPage(int items) {
    // The result has items + 2 lines: this header, one line for each item and the foot. Asking for
    // 3 items gives 5 lines.
    StringList lines{"<b>\"word\"</b> (" + std::to_string(items) + ") <p>"};
    for (int i = 1; i <= items; ++i) {
        std::string line = "<font size=-1>" + std::to_string(i) + ".</font> <a href=\"item " +
                           std::to_string(i) + "\">Item " + std::to_string(i) + "</a><br>";
        // Thirty repeats make an item several lines high, so a few items fill the view and 200 are
        // far more than the first part of a page needs to show.
        for (int k = 0; k < 30; ++k)
            line += " text of item " + std::to_string(i);
        lines.push_back(line + "<br><br><p style=\"margin:0\">");
    }
    lines.push_back("<a name=\"endofsearchresults\"><p>Foot <a href=\"2\">51-100</a> <br><p>");
    return lines;
}

void THtmlViewTest::longPagesAreShownInParts_data() {
    QTest::addColumn<TPageRequest>("ask");
    // The returned function is run much later, in the test itself, so it has to copy the key and
    // modifiers; references to these parameters would be dead by then.
    auto key = [](int code, Qt::KeyboardModifiers modifiers) {
        return TPageRequest(
            [=](THtmlView& view) { QTest::keyClick(&view, Qt::Key(code), modifiers); });
    };
    QTest::newRow("End") << key(Qt::Key_End, Qt::NoModifier);
    QTest::newRow("Ctrl+End") << key(Qt::Key_End, Qt::ControlModifier);
    QTest::newRow("select all") << key(Qt::Key_A, Qt::ControlModifier);
    QTest::newRow("an anchor") << TPageRequest([](THtmlView& view) {
        // A failed QVERIFY leaves just the function it stands in, here the lambda. The test method
        // goes on after it, though the row is already marked as failed.
        QVERIFY(view.ScrollToAnchorName(QStringLiteral("endofsearchresults")));
    });
    QTest::newRow("the link before the first") << TPageRequest([](THtmlView& view) {
        // Goes to the first link and then one back, which wraps round to the last link of the
        // page. That one is in the foot, which is not shown yet, so the view must bring in the
        // rest before it can answer; "2" is the target of the foot's link.
        QVERIFY(view.SelectLink(true));
        QCOMPARE(view.SelectedLink(), QStringLiteral("item 1"));
        QVERIFY(view.SelectLink(false));
        QCOMPARE(view.SelectedLink(), QStringLiteral("2"));
    });
    QTest::newRow("a position below") << TPageRequest([](THtmlView& view) {
        // A position beyond any page height: the view has to show everything before it can tell
        // where the end is, and then stop there.
        view.SetPosition(1 << 30);
        QCOMPARE(view.Position(), view.verticalScrollBar()->maximum());
    });
    QTest::newRow("scrolling down") << TPageRequest([](THtmlView& view) {
        QScrollBar* bar = view.verticalScrollBar();
        // Each jump to the end may bring in more and raise the maximum, for example from 900 to
        // 1800. The loop stops when a jump no longer changes it. The start value of -1 cannot be a
        // maximum, so the first pass takes place.
        for (int last = -1; bar->maximum() != last;) {
            last = bar->maximum();
            bar->setValue(bar->maximum());
        }
    });
}

// A long page shows its first lines; asked for more in any way, it shows the
// page LoadLines shows, and the source is the whole page all along.
void THtmlViewTest::longPagesAreShownInParts() {
    QFETCH(TPageRequest, ask);
    const StringList lines = LongResultPage(200);
    // The page shown in one go serves as the standard. Its view has the same size, so that the
    // same layout rules apply to both.
    THtmlView whole;
    whole.resize(view_->size());
    whole.show();
    QVERIFY(QTest::qWaitForWindowExposed(&whole));
    whole.LoadLines(lines);

    view_->setFocus();
    view_->LoadLinesInParts(lines);
    // Checked before more is asked for: positions and searches in the source must not depend on
    // how much of the page is on show.
    QCOMPARE(view_->SourceText(), whole.SourceText());
    QVERIFY(!view_->IsWhole());
    const QString shown = view_->document()->toPlainText();
    QVERIFY(shown.contains(QStringLiteral("Item 1")));
    QVERIFY(!shown.contains(QStringLiteral("Item 200")));
    QVERIFY(view_->verticalScrollBar()->maximum() > 0); // more than a screen

    ask(*view_);
    QVERIFY(view_->IsWhole());
    // Comparing the HTML of both documents finds a seam between parts, such as a doubled or
    // missing paragraph, which plain text might hide.
    QCOMPARE(view_->document()->toHtml(), whole.document()->toHtml());
}

// Scrolled to the end of what it shows, a page in parts shows more where it
// was, with the link selected still selected.
void THtmlViewTest::morePartsComeIntoViewInPlace() {
    view_->LoadLinesInParts(LongResultPage(200));
    QVERIFY(view_->SelectLink(true));
    QScrollBar* bar = view_->verticalScrollBar();
    const int characters = view_->document()->characterCount();
    const int maximum = bar->maximum();
    // Going to the end of what is shown is itself the request for more. The next line checks the
    // result without waiting, so the part has to be added during this call.
    bar->setValue(maximum);
    QVERIFY(view_->document()->characterCount() > characters);
    // The reader must stay at the same spot: the position is still the old maximum, while the new
    // maximum is below it and leaves room to scroll on.
    QCOMPARE(view_->Position(), maximum);
    QVERIFY(bar->maximum() > maximum);
    // The selected link is in the first part, so it shows whether text was added behind the old
    // text or the page was replaced and the selection lost.
    QCOMPARE(view_->SelectedLink(), QStringLiteral("item 1"));
    // A short page is shown whole at once.
    view_->LoadLinesInParts(LongResultPage(3));
    QVERIFY(view_->IsWhole());
}

#include "html_view_test.moc"
