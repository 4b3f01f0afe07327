// Speed of the pages in the window (offscreen) on the bundled library: the
// first result page of a search of the Bible (many hits, none) and of the
// dictionaries, a long chapter opened from the address box, a Strong's article
// shown after a click on a number, a move to the next chapter with the
// commentaries or the cross-references shown beside it, and the print preview
// of a long chapter. Each step ends with the window's queued work done (layout
// and painting included).
#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/print_preview.h"
#include "app/search_pane.h"
#include "app/widgets.h"
#include "platform/html_view.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A program folder whose entries are those of the bundled library, so that the
// per-user files of the run stay out of it.
struct Window {
    QTemporaryDir dir;
    std::unique_ptr<TMainForm> form;
    Window() {
        const QDir library(QStringLiteral(LECTORIX_SOURCE_DIR "/library"));
        for (const QString& entry : library.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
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
    state.counters["found"] =
        static_cast<double>(window.form->SearchPane->SearchResultLines.size());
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

void BM_DictionarySearchFirstPage(benchmark::State& state) {
    Window window;
    TMainFormUi& ui = window.form->Ui();
    window.form->SearchPane->SearchButtonClick();
    ui.RGSearchIn->setItemIndex(1);
    for (auto _ : state) {
        ui.SearchCB->setEditText(QStringLiteral("faith"));
        ui.FindButton->click(); // returns with the first page shown
    }
    state.counters["found"] =
        static_cast<double>(window.form->SearchPane->SearchResultLines.size());
}
BENCHMARK(BM_DictionarySearchFirstPage)->Unit(benchmark::kMillisecond);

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
