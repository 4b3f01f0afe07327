// Speed of the pages in the window (offscreen) on the bundled library: the
// first result page of a search of the Bible (many hits, none) and of the
// dictionaries, a long chapter opened from the address box, a Strong's article
// shown after a click on a number, a move to the next chapter with the
// commentaries or the cross-references shown beside it, the print preview of a
// long chapter, Page Down at the end of a chapter, and the font size keys, a
// colour change and a change of the interface language with every pane holding
// a page, and the worst pages and notes files there are (nested tables, nested
// elements, one long word). Each step ends with the window's queued work done (layout and
// painting included).
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/memo_editor.h"
#include "app/pane_layout.h"
#include "app/print_preview.h"
#include "panes/commentary_pane.h"
#include "panes/dictionary_pane.h"
#include "panes/search_pane.h"
#include "panes/xref_pane.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "ui/widgets.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace {

// A program folder whose entries are those of the bundled library, and a users/
// folder of its own, so that the per-user files of the run stay in it: out of
// the library and out of the user's real data folder.
// `prepare` may put entries of its own into the folder first; those are kept.
struct Window {
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
    explicit Window(const std::function<void(const QDir&)>& prepare = {}) {
        if (prepare)
            prepare(QDir(dir.path()));
        QDir(dir.path()).mkdir(QStringLiteral("users"));
        const QDir library(QStringLiteral(LECTORIX_SOURCE_DIR "/library"));
        for (const QString& entry : library.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (!QFileInfo::exists(dir.filePath(entry)))
                QFile::link(library.filePath(entry), dir.filePath(entry));
        form = std::make_unique<TMainForm>(dir.path() + "/");
        form->ErrorLog.EchoToStandardError = false;
        form->FormCreate();
        form->resize(1200, 800);
        form->show();
        QApplication::processEvents();
        form->ProcessCommand("go kjv 1 1 1 0");
    }
};

// A search of the KJV from the Find button to its first result page drawn.
// "the" (24,127 hits): 58 ms when every hit was made into its item as it was
// found, 23 ms with the items made for the page shown. Without hits: 5.5 ms,
// 3.4 ms now that a search over before the window works does not change the
// Find button's caption.
void BibleSearchFirstPage(benchmark::State& state, const QString& query) {
    Window window;
    TMainFormUi& ui = window.form->Ui();
    window.form->SearchPane->SearchButtonClick();
    QApplication::processEvents();
    for (auto _ : state) {
        ui.SearchCB->setEditText(query);
        ui.FindButton->click(); // returns with the first page shown
        QApplication::processEvents();
    }
    state.counters["found"] = static_cast<double>(window.form->SearchPane->State.Results->Count());
}

void BM_SearchFirstPageOfThe(benchmark::State& state) {
    BibleSearchFirstPage(state, QStringLiteral("the"));
}
BENCHMARK(BM_SearchFirstPageOfThe)->Unit(benchmark::kMillisecond);

void BM_SearchWithoutHits(benchmark::State& state) {
    BibleSearchFirstPage(state, QStringLiteral("zyzzogeton"));
}
BENCHMARK(BM_SearchWithoutHits)->Unit(benchmark::kMillisecond);

// Psalm 119 (176 verses) typed in the address box and Enter pressed, to the
// page drawn; Genesis 1 is opened in between, not timed.
void BM_OpenPsalm119FromAddressBox(benchmark::State& state) {
    Window window;
    QLineEdit* address = window.form->Ui().GoEdit;
    for (auto _ : state) {
        state.PauseTiming();
        window.form->ProcessCommand("go kjv 1 1 1 0");
        QApplication::processEvents();
        address->setText(QStringLiteral("Psalms 119"));
        state.ResumeTiming();
        emit address->returnPressed();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OpenPsalm119FromAddressBox)->Unit(benchmark::kMillisecond);

// A search of the dictionaries (Nave's) from the Find button to its first
// result page laid out and drawn. "faith" (46 articles, a first page of 520 KB):
// 114 ms when the whole page was laid out at once, 10.4 ms with the page shown
// from its first lines and a faster scan; "the" (1,980 articles, a page of
// 100 KB): 40 ms, now 9.2 ms.
void DictionarySearchFirstPage(benchmark::State& state, const QString& query) {
    Window window;
    TMainFormUi& ui = window.form->Ui();
    window.form->SearchPane->SearchButtonClick();
    ui.RGSearchIn->setItemIndex(1);
    QApplication::processEvents();
    for (auto _ : state) {
        ui.SearchCB->setEditText(query);
        ui.FindButton->click(); // returns with the first page shown
        QApplication::processEvents();
    }
    state.counters["found"] = static_cast<double>(window.form->SearchPane->State.Results->Count());
    state.counters["bytes"] = static_cast<double>(ui.SearchBrowser->SourceText().size());
}

void BM_DictionarySearchFirstPage(benchmark::State& state) {
    DictionarySearchFirstPage(state, QStringLiteral("faith"));
}
BENCHMARK(BM_DictionarySearchFirstPage)->Unit(benchmark::kMillisecond);

void BM_DictionarySearchFirstPageOfThe(benchmark::State& state) {
    DictionarySearchFirstPage(state, QStringLiteral("the"));
}
BENCHMARK(BM_DictionarySearchFirstPageOfThe)->Unit(benchmark::kMillisecond);

void BM_StrongArticleAfterClick(benchmark::State& state) {
    Window window;
    THtmlView* browser = window.form->Ui().Browser;
    window.form->Ui().miStrong->trigger();
    int n = 0;
    for (auto _ : state) {
        bool handled = false;
        emit browser->HotSpotClicked(++n % 2 ? QStringLiteral("s430") : QStringLiteral("s8674"),
                                     &handled);
    }
}
BENCHMARK(BM_StrongArticleAfterClick)->Unit(benchmark::kMillisecond);

// Next chapter through Genesis (back to chapter 1 at its end, not timed), the
// chapter page and the study page shown rebuilt, queued work included.
void NextChapterWithPage(benchmark::State& state, QWidget* (*page)(TMainFormUi&)) {
    Window window;
    TMainFormUi& ui = window.form->Ui();
    ui.MainPages->setVisible(true);
    ui.MainPages->setCurrentWidget(page(ui));
    QApplication::processEvents();
    for (auto _ : state) {
        if (window.form->MainBook.CurrentChapter == 50) {
            state.PauseTiming();
            window.form->ProcessCommand("go kjv 1 1 1 0");
            QApplication::processEvents();
            state.ResumeTiming();
        }
        ui.NextChapterButton->trigger();
        QApplication::processEvents();
    }
}

void BM_NextChapterWithCommentary(benchmark::State& state) {
    NextChapterWithPage(state, [](TMainFormUi& ui) { return ui.CommentsTab; });
}
BENCHMARK(BM_NextChapterWithCommentary)->Unit(benchmark::kMillisecond);

void BM_NextChapterWithCrossReferences(benchmark::State& state) {
    NextChapterWithPage(state, [](TMainFormUi& ui) { return ui.XRefTab; });
}
BENCHMARK(BM_NextChapterWithCrossReferences)->Unit(benchmark::kMillisecond);

// John 3:16 with 20,001 cross-references: every verse of the Psalms in order,
// as often as it takes, each a reference of its own. The page shown for a
// click on the verse's number, drawn.
void BM_CrossReferences20001(benchmark::State& state) {
    Window window([](const QDir& dir) {
        dir.mkdir(QStringLiteral("TSK"));
        QFile file(dir.filePath(QStringLiteral("TSK/43_joh.ini")));
        if (!file.open(QIODevice::WriteOnly))
            return;
        QByteArray list;
        const QByteArray psalms = QByteArray("Ps ");
        for (int n = 0, c = 1, v = 1; n < 20001; ++n) {
            list += (n ? "; " : "") + psalms + QByteArray::number(c) + ':' + QByteArray::number(v);
            // The first ten verses of each psalm; those past a short psalm's
            // end are left out of the page.
            if (++v > 10)
                v = 1, c = c % 150 + 1;
        }
        file.write("[3]\r\n16 = " + list + "\r\n");
    });
    TMainForm& form = *window.form;
    form.ProcessCommand("go kjv 43 3 16 0");
    form.Ui().MainPages->setVisible(true);
    form.Ui().MainPages->setCurrentWidget(form.Ui().XRefTab);
    QApplication::processEvents();
    for (auto _ : state) {
        form.CrossReferencePane->XRefVerse = 16;
        form.CrossReferencePane->ShowCrossReferences();
        QApplication::processEvents();
    }
    state.counters["bytes"] = static_cast<double>(form.Ui().XRefBrowser->SourceText().size());
}
BENCHMARK(BM_CrossReferences20001)->Unit(benchmark::kMillisecond);

// The preview of Psalm 119 opened until its first page is drawn; closing it is
// not timed.
void BM_PreviewPsalm119FirstPage(benchmark::State& state) {
    Window window;
    window.form->ProcessCommand("go kjv 19 119 1 0");
    TPrintPreview& preview = *window.form->Preview;
    int pages = 0;
    for (auto _ : state) {
        preview.PreviewButtonClick();
        window.form->Ui().PB1->repaint();
        state.PauseTiming();
        pages = preview.PageCount();
        preview.PreviewButtonClick();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PreviewPsalm119FirstPage)->Unit(benchmark::kMillisecond);

// Page Down with the reading pane at the end of a chapter of Genesis: the key
// goes through the window's routing and the next chapter is shown.
void BM_PageDownAtChapterEnd(benchmark::State& state) {
    Window window;
    THtmlView* browser = window.form->Ui().Browser;
    browser->setFocus();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        if (window.form->MainBook.CurrentChapter == 50)
            window.form->ProcessCommand("go kjv 1 1 1 0");
        QApplication::processEvents();
        browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum());
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
        const int chapter = window.form->MainBook.CurrentChapter;
        QApplication::sendEvent(browser, &press);
        QApplication::sendEvent(browser, &release);
        QApplication::processEvents();
        if (window.form->MainBook.CurrentChapter != chapter + 1)
            state.SkipWithError("the chapter did not turn");
    }
}
BENCHMARK(BM_PageDownAtChapterEnd)->Unit(benchmark::kMillisecond);

// The window on Genesis 1 with search results, a dictionary article, a Strong's
// article, the cross-references and the commentary each in their pane, the
// commentaries page in sight.
void FillEveryPane(Window& window) {
    TMainForm& form = *window.form;
    TMainFormUi& ui = form.Ui();
    form.SearchPane->SearchButtonClick();
    ui.SearchCB->setEditText(QStringLiteral("light"));
    ui.FindButton->click();
    form.DictionaryPane->ShowWordInDictionaries("faith");
    bool handled = false;
    emit ui.Browser->HotSpotClicked(QStringLiteral("s430"), &handled);
    ui.miXref->trigger();
    ui.miComments->trigger();
    QApplication::processEvents();
}

// "+" and "-" in turn: five panes take the new size and lay their pages out
// again (those out of sight when they are next shown).
void BM_FontSizeStepOverPanes(benchmark::State& state) {
    Window window;
    FillEveryPane(window);
    int n = 0;
    for (auto _ : state) {
        window.form->PaneLayout->StepFontSize(++n % 2 ? 1 : -1);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FontSizeStepOverPanes)->Unit(benchmark::kMillisecond);

// The background colour of all panes, as the colour command sets it.
void BM_BackgroundColourChange(benchmark::State& state) {
    Window window;
    FillEveryPane(window);
    int n = 0;
    platform::SetColorHook([&n](const QColor&) { return ++n % 2 ? QColor(0xFFF8E0) : Qt::white; });
    for (auto _ : state) {
        window.form->Ui().miBGConfig->trigger();
        QApplication::processEvents();
    }
    platform::SetColorHook(nullptr);
}
BENCHMARK(BM_BackgroundColourChange)->Unit(benchmark::kMillisecond);

// The interface language from the menu, English and Russian in turn: both
// forms, the lists of the window and the settings dialog translated, every
// pane holding a page.
void BM_LanguageSwitch(benchmark::State& state) {
    Window window;
    FillEveryPane(window);
    QList<QAction*> languages;
    for (QAction* item : window.form->Ui().miLanguage->actions())
        if (item->text() == QStringLiteral("English") || item->text() == QStringLiteral("Russian"))
            languages << item;
    if (languages.size() != 2) {
        state.SkipWithError("the library needs english.lng and russian.lng");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        languages[++n % 2]->trigger();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_LanguageSwitch)->Unit(benchmark::kMillisecond);

// Pages no layout copes with as they stand, each shown in a page view (laid
// out and painted): a dictionary article of 772 bytes holding tables 22 levels
// deep, a page of a megabyte of nested bold elements, one of lists nested 50000
// deep (the inmost holding the items of them all), and one of table rows.
void ShowHostilePage(benchmark::State& state, const std::string& html) {
    THtmlView view;
    view.resize(800, 600);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        view.LoadHtml(html);
        QApplication::processEvents();
    }
    state.counters["bytes"] = static_cast<double>(html.size());
}

std::string Repeated(std::string_view text, size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (size_t k = 0; k < times; ++k)
        out += text;
    return out;
}

void BM_ArticleOfTablesTwentyTwoDeep(benchmark::State& state) {
    ShowHostilePage(state, "<h4>Word</h4>" + Repeated("<table border=1><tr><td>x", 22) + "inmost" +
                               Repeated("</td></tr></table>", 22));
}
BENCHMARK(BM_ArticleOfTablesTwentyTwoDeep)->Unit(benchmark::kMillisecond);

void BM_PageOfNestedBoldOneMegabyte(benchmark::State& state) {
    ShowHostilePage(state, Repeated("<b>", 1 << 18) + "bold" + Repeated("</b>", 1 << 18));
}
BENCHMARK(BM_PageOfNestedBoldOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_PageOfNestedLists(benchmark::State& state) {
    ShowHostilePage(state, Repeated("<ul><li>item ", 50000));
}
BENCHMARK(BM_PageOfNestedLists)->Unit(benchmark::kMillisecond);

void BM_PageOfTableRowsOneMegabyte(benchmark::State& state) {
    ShowHostilePage(state, "<table>" + Repeated("<tr><td>row</td></tr>", 1 << 15) + "</table>");
}
BENCHMARK(BM_PageOfTableRowsOneMegabyte)->Unit(benchmark::kMillisecond);

// A notes file of one word of two megabytes opened in the notes editor, laid
// out and painted.
void BM_NotesFileOfOneLongWord(benchmark::State& state) {
    Window window;
    const QString path = window.dir.filePath(QStringLiteral("word.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(2 << 20, 'w')) != (2 << 20)) {
        state.SkipWithError("cannot write the notes file");
        return;
    }
    file.close();
    window.form->MemoEditor->miNotepadClick();
    QApplication::processEvents();
    for (auto _ : state) {
        window.form->MemoEditor->LoadFile(path);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_NotesFileOfOneLongWord)->Unit(benchmark::kMillisecond);

// The program's own pages: Private_Dirty of this process, in KiB.
double PrivateDirtyKiB() {
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    double kib = 0;
    for (const QByteArray& line : rollup.readAll().split('\n'))
        if (line.startsWith("Private_Dirty:"))
            kib += line.mid(14).trimmed().split(' ').value(0).toDouble();
    return kib;
}

// A long session of actions of every kind, in turn: chapters, searches of the
// Bible, words in the dictionaries, Strong's articles, the comparison, the font
// size and the interface language. Reports the growth of the own pages over the
// first 600 actions (the first use of each pane) and per 1,000 actions after.
// In this process (the benchmark's own pages included): start_kib 13,900, then
// +20,300 KiB over the first 600 actions, +210 KiB per 1,000 after, 35,100 KiB
// at the end while the heap kept the pages the searches had freed; 12,200,
// +5,500, +175 and 18,400 KiB since a search hands them back.
void BM_LongSession(benchmark::State& state) {
    Window window;
    TMainForm& form = *window.form;
    TMainFormUi& ui = form.Ui();
    QList<QAction*> languages;
    for (QAction* item : ui.miLanguage->actions())
        if (item->text() == QStringLiteral("English") || item->text() == QStringLiteral("Russian"))
            languages << item;
    const char* const words[] = {"light", "love", "the", "faith", "grace", "shepherd", "water"};
    const char* const entries[] = {"faith", "abraham", "grace", "temple", "water", "light"};
    int step = 0;
    const auto act = [&] {
        const int n = step++;
        switch (n % 8) {
        case 0:
        case 1:
            form.ProcessCommand(
                QStringLiteral("go kjv %1 %2 1 0").arg(n % 66 + 1).arg(n % 3 + 1).toStdString());
            break;
        case 2:
            form.SearchPane->SearchButtonClick();
            ui.SearchCB->setEditText(QString::fromLatin1(words[n / 8 % std::size(words)]));
            ui.FindButton->click();
            break;
        case 3:
            form.DictionaryPane->ShowWordInDictionaries(entries[n / 8 % std::size(entries)]);
            break;
        case 4: {
            bool handled = false;
            emit ui.Browser->HotSpotClicked(QStringLiteral("s%1").arg(n % 5000 + 1), &handled);
            break;
        }
        case 5:
            ui.miCompare->trigger();
            break;
        case 6:
            form.PaneLayout->StepFontSize(n / 8 % 2 ? -1 : 1);
            break;
        case 7:
            if (n % 200 == 7 && languages.size() == 2)
                languages[n / 200 % 2]->trigger();
            else
                ui.miXref->trigger();
            break;
        }
        QApplication::processEvents();
    };
    const int thousands = static_cast<int>(state.range(0));
    double start = 0, warm = 0, end = 0;
    for (auto _ : state) {
        start = PrivateDirtyKiB();
        for (int i = 0; i < 600; ++i)
            act();
        warm = PrivateDirtyKiB();
        for (int i = 0; i < 1000 * thousands; ++i)
            act();
        end = PrivateDirtyKiB();
    }

    state.counters["start_kib"] = start;
    state.counters["first_600_kib"] = warm - start;
    state.counters["per_1000_after_kib"] = (end - warm) / thousands;
    state.counters["end_kib"] = end;
}
BENCHMARK(BM_LongSession)->Arg(4)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
