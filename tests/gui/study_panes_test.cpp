// The study panes on their own: a pane made with its widgets and a small host
// in place of the main window, and the chapter following of the commentary and
// cross-reference pages.
#include "i18n/multi_language.h"
#include "module/bible.h"
#include "panes/chapter_follower.h"
#include "panes/commentary_pane.h"
#include "panes/strong_pane.h"
#include "panes/study_host.h"
#include "panes/xref_pane.h"
#include "platform/html_view.h"
#include "reference/dict.h"
#include "reference/strong.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>
#include <vector>

namespace {

// A host that answers from its own fields and records what the pane asks of it.
class TFakeHost : public TStudyHost {
public:
    TBible& MainModule() override { return main; }
    TBible& SecondModule() override { return second; }
    TStudyLibrary Library() override {
        return {bibleNames, commentaryPaths, moduleEntries, dictionaries};
    }
    const TDict* Lexicon(bool hebrew) const override {
        return hebrew ? hebrewLexicon.get() : greekLexicon.get();
    }
    TStudyPlace Place() const override { return place; }
    const StringList& ReadingPageLines() const override { return readingPage; }
    TStudyOptions Options() const override { return options; }
    const std::string& ProgramFolder() const override { return folder; }
    const std::string& UserFolder() const override { return folder; }
    TMultiLanguage& Language() override { return language; }
    std::string ReferenceFontName() const override { return "Serif"; }
    std::string FoundTextColor() const override { return "#ff0000"; }
    std::string FindModuleFile(const std::string&) override { return {}; }
    std::string FindInstalledModuleFile(const std::string&) override { return {}; }
    bool OpenCommand(const std::string& command) override {
        commands.push_back(command);
        return true;
    }
    bool IsCommand(const std::string& text) const override { return text.rfind("go ", 0) == 0; }
    void MarkFoundWords(const StringList&, bool, bool, bool) override {}
    bool OpenTypedText(const QString& text) override {
        commands.push_back(text.toStdString());
        return true;
    }
    bool OpenOutsideLink(const QString&) override { return false; }
    void FollowLink(const std::function<void()>& follow) override { follow(); }
    void ShowStudyPage(QWidget* page) override {
        pages->setVisible(true);
        pages->setCurrentWidget(page);
    }
    void ShowReadingPage(const StringList& lines) override { readingPage = lines; }
    void SetShowStrongNumbers(bool show) override { options.ShowStrongNumbers = show; }
    void ShowWord(const std::string& word) override { words.push_back(word); }
    void SearchWordParts(const QString& text, int range) override {
        searches.push_back({text, range});
    }
    void SayNotOpened(const char* key, const char*, const QString& what) override {
        notOpened.push_back(std::string(key) + ' ' + what.toStdString());
    }
    void ReportUnreadModule(const std::string&) override {}
    void HandleException(const std::exception& e) override { QFAIL(e.what()); }

    TBible main, second;
    StringList bibleNames, commentaryPaths, moduleEntries;
    TDictTable dictionaries;
    std::unique_ptr<TDict> hebrewLexicon, greekLexicon;
    TStudyPlace place;
    TStudyOptions options;
    std::string folder;
    TMultiLanguage language;
    QTabWidget* pages = nullptr;

    StringList commands, words, readingPage, notOpened;
    std::vector<std::pair<QString, int>> searches;
};

// A lexicon of one article per number, keyed as the lexicons are.
std::unique_ptr<TDict> Lexicon(const QTemporaryDir& dir, const std::string& name,
                               const std::vector<std::pair<int, std::string>>& articles) {
    const std::string base = dir.filePath(QString::fromStdString(name)).toStdString();
    std::ofstream index(base + ".idx", std::ios::binary), text(base + ".htm", std::ios::binary);
    index << name << "\r\n";
    size_t offset = 0;
    for (const auto& [number, article] : articles) {
        index << StrongKey(number) << "\r\n" << offset << "\r\n";
        text << article;
        offset += article.size();
    }
    index.close();
    text.close();
    auto lexicon = std::make_unique<TDict>();
    if (!lexicon->LoadDictionary(base + ".idx", base + ".htm"))
        return nullptr;
    return lexicon;
}

// The Strong's page's widgets, in a study pane of their own.
struct TStrongPage {
    TStrongPage() {
        pages.addTab(new QWidget, QStringLiteral("other"));
        pages.addTab(tab, QStringLiteral("Strong"));
        widgets = {&pages,
                   tab,
                   new QLineEdit(tab),
                   new QListWidget(tab),
                   new THtmlView(tab),
                   new QPushButton(tab),
                   new QAction(tab),
                   new QAction(tab)};
        widgets.miStrong->setCheckable(true);
    }
    QTabWidget pages;
    QWidget* tab = new QWidget;
    TStrongWidgets widgets;
};

} // namespace

class StudyPanesTest : public QObject {
    Q_OBJECT

private slots:
    // The Strong's page works with a host alone: an article shown on the page
    // the host brings up, a number the lexicon lacks said through the host,
    // a word that is no number handed on to the dictionaries, and the search
    // for a number asked of the host.
    void theStrongPaneWorksWithAHostAlone() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TFakeHost host;
        host.hebrewLexicon = Lexicon(dir, "Hebrew", {{430, "<h4>00430</h4><b>elohim</b>"}});
        host.greekLexicon = Lexicon(dir, "Greek", {{2424, "<h4>2424</h4><b>Iesous</b>"}});
        QVERIFY(host.hebrewLexicon && host.greekLexicon);
        TStrongPage page;
        host.pages = &page.pages;
        TStrongPane pane(host, page.widgets);
        pane.Connect();

        QVERIFY(pane.ShowStrongNumber(430, true));
        QCOMPARE(page.pages.currentWidget(), page.tab);
        QVERIFY(page.widgets.StrongBrowser->toPlainText().contains(QStringLiteral("elohim")));
        QCOMPARE(page.widgets.StrongEdit->text(), QStringLiteral("0430"));
        QVERIFY(pane.ShowStrongNumber(2424, false));
        QVERIFY(page.widgets.StrongBrowser->toPlainText().contains(QStringLiteral("Iesous")));
        QCOMPARE(page.widgets.StrongLB->count(), 2);

        pane.FollowNumberLink(999, false);
        QCOMPARE(host.notOpened, StringList{"StrongNumberNotFound 999"});
        QVERIFY(page.widgets.StrongBrowser->toPlainText().contains(QStringLiteral("Iesous")));

        emit page.widgets.StrongBrowser->DoubleClicked(QStringLiteral(" grace "));
        QCOMPARE(host.words, StringList{"grace"});

        // Hebrew numbers are searched without their leading zero, in the Old
        // Testament (range 1); Greek ones in the New (range 2).
        const struct {
            const char* typed;
            QString searched;
            int range;
        } searches[] = {{"0430", QStringLiteral("430"), 1},
                        {"2424", QStringLiteral("2424"), 2},
                        {"grace", QStringLiteral("grace"), 2}};
        for (const auto& search : searches) {
            host.searches.clear();
            page.widgets.StrongEdit->setText(QString::fromLatin1(search.typed));
            page.widgets.SearchStrongButton->click();
            QCOMPARE(host.searches.size(), size_t{1});
            QCOMPARE(host.searches.front().first, search.searched);
            QCOMPARE(host.searches.front().second, search.range);
        }

        // The numbers in chapter pages switch only for a module that has them.
        page.widgets.miStrong->trigger();
        QVERIFY(!host.options.ShowStrongNumbers);
        host.main.StrongNumbers = true;
        page.widgets.miStrong->trigger();
        QVERIFY(host.options.ShowStrongNumbers);
        QVERIFY(page.widgets.miStrong->isChecked());
    }

    // A verse chosen in the reading pane comes as its position in the chapter:
    // the cross-references keep the position, the commentary takes the number
    // the page shows (a chapter of a partial module may start at verse 5).
    void aChosenVerseIsANumberForTheCommentary() {
        TFakeHost host;
        host.main.Verses = {"5 In the beginning", "6 was the Word", "and the Word"};
        QTabWidget pages;
        QWidget* commentsTab = new QWidget;
        QWidget* xrefTab = new QWidget;
        pages.addTab(commentsTab, QStringLiteral("Comments"));
        pages.addTab(xrefTab, QStringLiteral("XRef"));
        pages.hide(); // neither page is built
        TCommentaryPane commentary(host, {&pages, commentsTab, new QComboBox(commentsTab),
                                          new THtmlView(commentsTab), new QAction(commentsTab)});
        TCrossReferencePane crossReferences(
            host, {&pages, xrefTab, new THtmlView(xrefTab), new QAction(xrefTab)});
        connect(&host, &TStudyHost::VerseChosen, &commentary, &TCommentaryPane::VerseChosen);
        connect(&host, &TStudyHost::VerseChosen, &crossReferences,
                &TCrossReferencePane::VerseChosen);

        const struct { int position, number; } verses[] = {{1, 5}, {2, 6}, {3, 3}};
        for (const auto& verse : verses) {
            emit host.VerseChosen(verse.position);
            QCOMPARE(crossReferences.XRefVerse, verse.position);
            QCOMPARE(commentary.CommentsVerse, verse.number);
        }
    }

    // The page's verse follows a move to another chapter; with verses followed,
    // also a move to another verse; a page drawn again keeps it. A shown page
    // built for another place is built again once the move is done.
    void theChapterFollowerTakesTheVerseOfAMove() {
        using TFollow = TChapterFollower::TFollow;
        const struct {
            TFollow follow;
            int chapter, verse;
            bool taken;
        } steps[] = {
            {TFollow::Chapter, 1, 1, true},          {TFollow::Chapter, 1, 5, false},
            {TFollow::Chapter, 2, 5, true},          {TFollow::Chapter, 2, 5, false},
            {TFollow::ChapterAndVerse, 1, 1, true},  {TFollow::ChapterAndVerse, 1, 5, true},
            {TFollow::ChapterAndVerse, 1, 5, false}, {TFollow::ChapterAndVerse, 2, 5, true},
        };
        QTabWidget pages;
        QWidget* other = new QWidget;
        QWidget* page = new QWidget;
        pages.addTab(other, QStringLiteral("other"));
        pages.addTab(page, QStringLiteral("page"));
        pages.setCurrentWidget(page);
        pages.show();
        TBible reading;
        std::string place;
        int builds = 0;
        std::unique_ptr<TChapterFollower> follower;
        for (const auto& step : steps) {
            if (&step == &steps[0] || step.follow != (&step)[-1].follow)
                follower = std::make_unique<TChapterFollower>(
                    &pages, page, step.follow, [&] { return place; },
                    [&] {
                        ++builds;
                        follower->PageBuilt();
                    });
            reading.CurrentChapter = step.chapter;
            const QByteArray what =
                QByteArray::number(step.chapter) + ':' + QByteArray::number(step.verse);
            QVERIFY2(follower->ChapterShown(reading, step.verse) == step.taken, what.constData());
        }

        // Built once the move is done, and only while shown and stale.
        place = "a";
        builds = 0;
        follower->ScheduleRefresh();
        QCOMPARE(builds, 0);
        QTRY_COMPARE(builds, 1);
        QVERIFY(!follower->Stale());
        place = "b";
        pages.setCurrentWidget(other);
        QVERIFY(!follower->Stale());
        QCoreApplication::processEvents();
        QCOMPARE(builds, 1);
        pages.setCurrentWidget(page); // chosen again: built for its place now
        QTRY_COMPARE(builds, 2);
    }
};

QTEST_MAIN(StudyPanesTest)
#include "study_panes_test.moc"
