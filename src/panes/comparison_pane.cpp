/*
 * Puts the comparison of translations into the reading pane. miCompareClick fixes the place from
 * the chapter being read and its pointer verse, and Step moves that place. Both end in
 * ShowComparison, which reads the options and the user's list afresh and hands BuildComparisonPage
 * a callback to LoadTranslation for the translations it needs.
 */
#include "panes/comparison_pane.h"

#include "module/bible.h"
#include "panes/study_host.h"
#include "text/codepage.h"
#include "text/string_procs.h"

#include <QAction>

#include <algorithm>

TComparisonPane::TComparisonPane(TStudyHost& host, const TComparisonWidgets& widgets)
    : host_(host), ui_(widgets) {}

void TComparisonPane::Connect() {
    for (QAction* item : {ui_.miParal, ui_.miCompare})
        connect(item, &QAction::triggered, this, [this] {
            // An exception must not leave a Qt slot, so it is handed to the host here.
            try {
                miCompareClick();
            } catch (const std::exception& e) {
                host_.HandleException(e);
            }
        });
}

void TComparisonPane::miCompareClick() {
    const TBible& reading = host_.MainModule();
    if (!reading.Bible || reading.IniFile.empty())
        return;
    const int count = ComparisonVerseCount(host_.Options().VersesPerPage);
    place_ = {reading.CurrentBook, reading.CurrentChapter,
              ClampComparisonVerse(host_.Place().PointerVerse, count, reading.VerseCount)};
    active_ = true;
    ShowComparison();
}

bool TComparisonPane::LoadTranslation(const std::string& name, TBible& module) const {
    const StringList& entries = host_.Library().ModuleEntries;
    // The separator belongs to the prefix so that a name which merely begins another does not
    // match: "Luther" finds "Luther $$$..." but not "Luther 1912 $$$...".
    const std::string prefix = name + " $$$";
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    if (entry == entries.end())
        return false;
    const std::string descriptor =
        host_.FindInstalledModuleFile(TextAfterSeparator(*entry) + "\\lectorix.ini");
    // Besides a missing file, this turns down the module being read, which the page gets
    // separately; its path is resolved first so that the two compare alike.
    if (descriptor.empty() || descriptor == ResolvePath(host_.MainModule().IniFile))
        return false;
    try {
        module.LoadIniFile(descriptor);
        return true;
    } catch (const std::exception&) {
        // A translation that fails to load is reported as false, so its error does not end the
        // building of the page.
        return false;
    }
}

void TComparisonPane::ShowComparison() {
    const TStudyOptions settings = host_.Options();
    TComparisonOptions options;
    options.VersesPerPage = ComparisonVerseCount(settings.VersesPerPage);
    options.ShowStrongNumbers = settings.ShowStrongNumbers;
    options.PageCodePage = CodePageOfCharset(settings.Charset);
    const StringList names = ReadComparisonList(host_.UserFolder(), host_.Library().BibleNames);
    const TComparisonPage page = BuildComparisonPage(
        host_.MainModule(), host_.SecondModule(), place_, names,
        [this](const std::string& name, TBible& module) { return LoadTranslation(name, module); },
        options);
    host_.ShowReadingPage(page.Lines); // the table takes the whole width
}

void TComparisonPane::Step(int verses) {
    place_.FirstVerse += verses;
    // Step catches its own errors, while those of miCompareClick are caught in the lambda of
    // Connect.
    try {
        ShowComparison();
    } catch (const std::exception& e) {
        host_.HandleException(e);
    }
}
