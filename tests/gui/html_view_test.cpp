#include "platform/html_view.h"
#include "support/gui_test_support.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

namespace {

std::string Bytes(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Paragraphs of filler so that a page scrolls well past one screen.
QByteArray Filler(int paragraphs) {
    QByteArray html;
    for (int i = 0; i < paragraphs; ++i)
        html += "<p>Filler paragraph " + QByteArray::number(i) + " of the page.</p>\n";
    return html;
}

// A cursor in the middle of the first occurrence of `text` on the page.
QTextCursor CursorIn(const THtmlView& view, const QString& text) {
    QTextCursor found = view.document()->find(text);
    if (found.isNull())
        return found;
    QTextCursor cursor(view.document());
    cursor.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    return cursor;
}

// A point of the viewport over the first occurrence of `text`.
QPoint PointOf(const THtmlView& view, const QString& text) {
    const QRect rect = view.cursorRect(CursorIn(view, text));
    return QPoint(rect.center().x(), rect.center().y());
}

// The top of `text` in viewport coordinates.
int TopOf(const THtmlView& view, const QString& text) {
    return view.cursorRect(CursorIn(view, text)).top();
}

QTextCharFormat FormatAt(const THtmlView& view, const QString& text) {
    return CursorIn(view, text).charFormat();
}

// The colour `text` is drawn in: its own, else the palette's.
QColor ColorOf(const THtmlView& view, const QString& text) {
    const QBrush brush = FormatAt(view, text).foreground();
    return brush.style() != Qt::NoBrush ? brush.color() : view.palette().color(QPalette::Text);
}

} // namespace

class THtmlViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linkTargetsArriveAsWritten_data();
    void linkTargetsArriveAsWritten();
    void dragInsideLinkDoesNotActivate();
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
    void positionRoundTrip_data();
    void positionRoundTrip();
    void doubleClickReportsTheWord();

private:
    std::unique_ptr<THtmlView> view_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void THtmlViewTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    view_ = std::make_unique<THtmlView>();
    view_->resize(400, 300);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
}

void THtmlViewTest::cleanup() {
    view_.reset();
    dir_.reset();
}

void THtmlViewTest::linkTargetsArriveAsWritten_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("byKeyboard");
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
        received << t;
        *handled = true;
    });
    view.LoadHtml(Bytes(
        Cp1251(QStringLiteral("<p>Before <a href=\"%1\">the link</a> after.</p>").arg(target))));

    if (byKeyboard) {
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_Tab);
        QVERIFY(view.textCursor().hasSelection());
        QTest::keyClick(&view, Qt::Key_Return);
    } else {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, "the link"));
    }
    QCOMPARE(received, QStringList{target});
    QVERIFY(view.source().isEmpty());
}

void THtmlViewTest::dragInsideLinkDoesNotActivate() {
    THtmlView& view = *view_;
    QSignalSpy clicks(&view, &THtmlView::HotSpotClicked);
    view.LoadHtml("<p>Before <a href=\"s430\">a rather long link text</a> after.</p>");
    const QPoint from = PointOf(view, "rather");
    const QPoint to = PointOf(view, "text");
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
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

    QTest::newRow("anchor") << "#Far" << false << "Start"
                            << "Far away";
    QTest::newRow("anchor handled") << "#Far" << true << "Start"
                                    << "";
    QTest::newRow("page, other case") << "OTHER.HTM" << false << "Other"
                                      << "";
    QTest::newRow("page in folder, backslash") << "Sub\\Third.html" << false << "Third"
                                               << "";
    QTest::newRow("page at anchor") << "other.htm#middle" << false << "Other"
                                    << "Middle";
    QTest::newRow("page handled") << "other.htm" << true << "Start"
                                  << "";
    QTest::newRow("missing page") << "missing.htm" << false << "Start"
                                  << "";
    QTest::newRow("command") << "go kjv 1 1 1 0" << false << "Start"
                             << "";
}

void THtmlViewTest::unhandledLinksAreFollowed() {
    QFETCH(QString, target);
    QFETCH(bool, handled);
    QFETCH(QString, title);
    QFETCH(QString, topText);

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
    connect(&view, &THtmlView::HotSpotClicked, this,
            [&](const QString&, bool* h) { *h = handled; });
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, PointOf(view, "Follow"));

    QCOMPARE(view.DocumentTitle(), title);
    QCOMPARE(view.Position() > 0, !topText.isEmpty());
    if (!topText.isEmpty())
        QVERIFY(qAbs(TopOf(view, topText)) <= 1);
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
        QCOMPARE(view.Position(), 0);
    }
}

void THtmlViewTest::hiddenViewScrollsWhenShown() {
    THtmlView view;
    view.resize(400, 300);
    view.LoadHtml(Bytes(Filler(80) + "<p><a name=here>Here it is</a></p>" + Filler(40)));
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
    QVERIFY(bytes.find('?') == std::string::npos);
    QCOMPARE(view.Decode(bytes), text);
    view.LoadHtml("<html><head><title>" + bytes + "</title></head><body><p>" + bytes +
                  "</p></body></html>");
    QCOMPARE(view.toPlainText().trimmed(), text);
    QCOMPARE(view.DocumentTitle(), text);
    QVERIFY(view.SourceText().find(bytes) != std::string::npos);
}

void THtmlViewTest::encodeRoundTripsEveryDefinedByte() {
    THtmlView& view = *view_;
    QCOMPARE(view.CodePage(), 1251);
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (b != 0x98) // undefined in 1251
            all += static_cast<char>(b);
    QCOMPARE(view.Encode(view.Decode(all)), all);
    QCOMPARE(view.Decode("\x98"), QString(QChar(0xFFFD)));
    QCOMPARE(view.Encode(QStringLiteral("Ω")), std::string("?"));
}

void THtmlViewTest::linkStyleSparesNameAnchors() {
    THtmlView& view = *view_;
    view.LoadHtml("<p><a name=v1>Named text <a href=\"s430\">Linked text</a> plain text</p>");
    view.SetDefaultFont(QStringLiteral("DejaVu Serif"), 15, QColor(Qt::darkGreen));
    view.SetLinkColor(QColor(Qt::red));
    view.SetBackgroundColor(QColor(Qt::yellow));

    QCOMPARE(ColorOf(view, "Linked"), QColor(Qt::red));
    QCOMPARE(FormatAt(view, "Linked").fontUnderline(), false);
    QCOMPARE(ColorOf(view, "Named"), QColor(Qt::darkGreen));
    QCOMPARE(ColorOf(view, "plain"), QColor(Qt::darkGreen));
    QCOMPARE(view.document()->defaultFont().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(view.document()->defaultFont().pointSize(), 15);
    QCOMPARE(view.DefaultFontName(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(view.palette().color(QPalette::Base), QColor(Qt::yellow));

    view.SetUnderlineLinks(true);
    QCOMPARE(FormatAt(view, "Linked").fontUnderline(), true);
    QCOMPARE(FormatAt(view, "Named").fontUnderline(), false);
    QCOMPARE(FormatAt(view, "plain").fontUnderline(), false);
}

void THtmlViewTest::styleChangesKeepThePlace() {
    THtmlView& view = *view_;
    view.LoadHtml(Bytes("<title>Kept</title>" + Filler(100)));
    view.SetPosition(250);
    QCOMPARE(view.Position(), 250);
    view.SetLinkColor(QColor(Qt::magenta));
    QCOMPARE(view.Position(), 250);
    QCOMPARE(view.DocumentTitle(), QStringLiteral("Kept"));
}

void THtmlViewTest::loadFile() {
    THtmlView& view = *view_;
    view.LoadHtml("<title>Before</title><p>Before</p>");
    const QString missing = dir_->filePath("none.htm");
    QVERIFY(!view.LoadFile(missing));
    QCOMPARE(view.DocumentTitle(), QStringLiteral("Before"));
    QCOMPARE(view.SourceText(), std::string("<title>Before</title><p>Before</p>"));

    const QByteArray page = Cp1251(QStringLiteral("<title>Глава</title><p>Текст</p>"));
    WriteFile(*dir_, "Books/01_Gen.htm", page);
    QVERIFY(view.LoadFile(dir_->filePath("books/01_gen.HTM")));
    QCOMPARE(view.SourceText(), Bytes(page));
    QCOMPARE(view.DocumentTitle(), QStringLiteral("Глава"));
    QCOMPARE(view.BaseFolder(), dir_->filePath("Books") + '/');

    view.LoadLines({"<title>From lines</title>", "<p>One</p>", "<p>Two</p>"});
    QCOMPARE(view.DocumentTitle(), QStringLiteral("From lines"));
    QCOMPARE(view.toPlainText(), QStringLiteral("One\nTwo"));
}

void THtmlViewTest::picturesComeFromTheBaseFolder() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(dir_->filePath("Pics.png"));
    QDir(dir_->path()).mkdir("Images");
    QVERIFY(QFile::rename(dir_->filePath("Pics.png"), dir_->filePath("Images/Dot.PNG")));

    THtmlView& view = *view_;
    view.SetBaseFolder(dir_->path());
    QCOMPARE(view.BaseFolder(), dir_->path() + '/');
    view.LoadHtml("<p><img src=\"images\\dot.png\"> <img src=\"none.png\"></p>");
    const QVariant found = view.document()->resource(QTextDocument::ImageResource,
                                                     QUrl(QStringLiteral("images\\dot.png")));
    QCOMPARE(found.value<QImage>().size(), QSize(3, 2));
    QVERIFY(view.document()
                ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("none.png")))
                .isNull());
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
        QCOMPARE(view.Position(), position);
    }
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    if (!beforeShow)
        view.SetPosition(position);
    const int maximum = view.verticalScrollBar()->maximum();
    QVERIFY(maximum > 1000);
    QCOMPARE(view.Position(), std::min(position, maximum));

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

QTEST_MAIN(THtmlViewTest)
#include "html_view_test.moc"
