// Speed of copying verses and of the notes editor's rich text.
#include "module/bible.h"
#include "module/passage_copy.h"
#include "text/codepage.h"
#include "text/rtf.h"

#include <benchmark/benchmark.h>

namespace {

// Times three jobs on King James text: copying a whole chapter as a passage, writing rich text and
// reading it back. The rich text pair shares one generated document, which the writer benchmark
// serialises and the reader benchmark takes in already serialised form. Modules are loaded and
// inputs built before each timing loop, so only the call under test is measured.
const std::string kKjvFolder = LECTORIX_SOURCE_DIR "/library/kjv/";

void BM_CopyPsalm119EveryOption(benchmark::State& state) {
    TBible bible;
    bible.LoadIniFile(kKjvFolder + "lectorix.ini");
    bible.OpenChapter(19, 119);
    // VerseCount, used as the end of the range below, belongs to the chapter opened last, so
    // OpenChapter has to come first.
    const TCopyOptions options{.FontParams = true, .ReferenceChoice = 2, .ModuleName = true};
    for (auto _ : state) {
        std::string text = PassageText(bible, 1, bible.VerseCount, options, true);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["verses"] = bible.VerseCount;
}
BENCHMARK(BM_CopyPsalm119EveryOption)->Unit(benchmark::kMillisecond);

// About 1 MB of notes: the verses of Genesis and Exodus as paragraphs in
// changing styles, with Cyrillic and Greek words among them.
TRtfDocument NotesOfAboutOneMegabyte() {
    TBible bible;
    bible.LoadIniFile(kKjvFolder + "lectorix.ini");
    TRtfDocument document;
    // Sizes are in half points: 24 is 12 pt here, and the 20 of the red style is 10 pt.
    const TRtfFormat plain{.FontName = "Times New Roman", .Charset = 204, .HalfPoints = 24};
    TRtfFormat bold = plain;
    bold.Bold = true;
    TRtfFormat red{
        .FontName = "Arial", .HalfPoints = 20, .Italic = true, .HasColor = true, .Color = 0xC00000};
    size_t size = 0;
    // The limit is tested only between chapters, so the last chapter is always added whole and
    // size may end somewhat above 760000.
    for (int book = 1; book <= 2 && size < 760000; ++book)
        for (int chapter = 1; chapter <= bible.ChapterQty[book] && size < 760000; ++chapter) {
            bible.OpenChapter(book, chapter);
            for (const std::string& verse : bible.Verses) {
                const std::string text = ToUtf8(verse, bible.TextCodePage());
                document.Paragraphs.push_back(
                    {{{bold, "В начале "}, {plain, text}, {red, " λόγος"}}});
                // The 30 stands for the two fixed runs around the verse, about 16 bytes of
                // Cyrillic and 11 of Greek in UTF-8. A verse of 120 bytes thus adds 150.
                size += text.size() + 30;
            }
        }
    return document;
}

void BM_WriteRtfOneMegabyte(benchmark::State& state) {
    const TRtfDocument document = NotesOfAboutOneMegabyte();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string rtf = WriteRtf(document, 1251);
        bytes = rtf.size();
        benchmark::DoNotOptimize(rtf.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteRtfOneMegabyte)->Unit(benchmark::kMillisecond);

void BM_ReadRtfOneMegabyte(benchmark::State& state) {
    // Serialised once, outside the loop, so the cost of writing does not enter the reading time.
    const std::string rtf = WriteRtf(NotesOfAboutOneMegabyte(), 1251);
    for (auto _ : state) {
        TRtfDocument document = ReadRtf(rtf);
        benchmark::DoNotOptimize(document.Paragraphs.data());
    }
    state.counters["bytes"] = static_cast<double>(rtf.size());
}
BENCHMARK(BM_ReadRtfOneMegabyte)->Unit(benchmark::kMillisecond);

} // namespace
