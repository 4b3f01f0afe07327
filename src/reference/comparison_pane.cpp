/*
 * Connects the comparison page to the main window. A menu click fixes the place from the verse
 * pointer, and ShowComparison then reads the settings, has the page built and hands it to the
 * browser; Step moves the place and draws again. place_ carries the position between these calls
 * and comes back clamped from each build. Translations are loaded into the form's SecondBook.
 */
#include "reference/comparison_pane.h"

#include "app/main_form.h"
#include "app/main_form_ui.h"
#include "app/pane_layout.h"
#include "platform/html_view.h"
#include "text/codepage.h"
#include "text/string_procs.h"

#include <algorithm>

TComparisonPane::TComparisonPane(TMainForm& form) : form_(form) {}

void TComparisonPane::Connect() {
    TMainFormUi& ui = form_.Ui();
    // Both menu items share one handler, which catches exceptions itself because Qt does not
    // support throwing out of a slot.
    for (QAction* item : {ui.miParal, ui.miCompare})
        connect(item, &QAction::triggered, this, [this] {
            try {
                miCompareClick();
            } catch (const std::exception& e) {
                form_.HandleException(e);
            }
        });
}

void TComparisonPane::miCompareClick() {
    const TBible& reading = form_.MainBook;
    if (!reading.Bible || reading.IniFile.empty())
        return;
    // A setting that is not a number throws here, before place_ and active_ are touched.
    const int count = ComparisonVerseCount(form_.Settings.Options.VersesPerPage);
    place_ = {reading.CurrentBook, reading.CurrentChapter,
              ClampComparisonVerse(form_.PointerVerse, count, reading.VerseCount)};
    active_ = true;
    ShowComparison();
}

bool TComparisonPane::LoadTranslation(const std::string& name, TBible& module) const {
    const StringList& entries = form_.Library.ModuleEntries;
    // The separator is part of the prefix so that a name matches whole: "ABC" does not pick up an
    // entry that starts with "ABC2 $$$".
    const std::string prefix = name + " $$$";
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
    if (entry == entries.end())
        return false;
    const std::string descriptor =
        form_.MainFileExists2(TextAfterSeparator(*entry) + "\\lectorix.ini");
    // The module being read already heads the page, so an entry that leads to the same descriptor
    // is refused.
    if (descriptor.empty() || descriptor == ResolvePath(form_.MainBook.IniFile))
        return false;
    try {
        module.LoadIniFile(descriptor);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TComparisonPane::ShowComparison() {
    TComparisonOptions options;
    options.VersesPerPage = ComparisonVerseCount(form_.Settings.Options.VersesPerPage);
    options.ShowStrongNumbers = form_.ShowStrongNumbers;
    options.PageCodePage = CodePageOfCharset(form_.Settings.Charset);
    const StringList names = ReadComparisonList(form_.UserFolder, form_.Library.BibleNames);
    TComparisonPage page = BuildComparisonPage(
        form_.MainBook, form_.SecondBook, place_, names,
        [this](const std::string& name, TBible& module) { return LoadTranslation(name, module); },
        options);
    form_.PageLines = std::move(page.Lines);
    THtmlView* browser = form_.Ui().Browser;
    // The page was written in the code page of this same charset, so the two must change together.
    browser->SetCharset(form_.Settings.Charset);
    form_.PaneLayout->ApplyTextWidth(); // the table takes the whole width
    browser->LoadLines(form_.PageLines);
}

void TComparisonPane::Step(int verses) {
    // The sum may leave the chapter in either direction; the build clamps it. From verse 3 a step
    // of -5 gives -2, which is shown as verse 1.
    place_.FirstVerse += verses;
    try {
        ShowComparison();
    } catch (const std::exception& e) {
        form_.HandleException(e);
    }
}
