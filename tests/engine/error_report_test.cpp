// The error log: texts by code from the language, details, the last 30 lines.
#include "app/shell/error_report.h"
#include "i18n/multi_language.h"
#include "test_support.h"

#include <gtest/gtest.h>

// The first four reports are made before a language file is loaded and the fifth after it, and the
// list is read once at the end. The early lines are still English there, so a line's text is
// settled when it is reported.
TEST(ErrorReport, LinesTakeLanguageTextsOrEnglishDefaults) {
    TempDir dir;
    TMultiLanguage language;
    TErrorLog log(&language);
    log.EchoToStandardError = false;
    int reports = 0;
    log.OnReport = [&] { ++reports; };

    log.Report(errModuleFile);
    log.Report(errFileNotFound, "nosuchmodule\\lectorix.ini");
    // A detail goes in brackets after the text, and its line break becomes one space, so one
    // report stays one line.
    log.Report(errPassage, "line one\r\nline two");
    log.Report(77);
    // The key 0012 replaces the text of that code, and ProgramError the leading word "Error".
    language.LoadIniFile(dir.Write("x.lng", "0012 = Modul fehlt\r\nProgramError = Fehler\r\n"));
    log.Report(errModuleFile, "hebrew.*");

    const StringList expected = {
        "Error 0012: Module file not found or corrupted",
        "Error 0006: File not found(nosuchmodule\\lectorix.ini)",
        "Error 0018: Wrong passage number or file(line one line two)",
        "Error 0077: Unknown",
        "Fehler 0012: Modul fehlt(hebrew.*)",
    };
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(reports, 5);
}

TEST(ErrorReport, KeepsTheLastThirty) {
    TErrorLog log;
    log.EchoToStandardError = false;
    // The 31st report pushes out the first. In "Error 0002: Unknown(2)" the 0002 is the code and
    // only the 2 in brackets tells which report it was.
    for (int i = 1; i <= 31; ++i)
        log.Report(errUnknown, std::to_string(i));
    EXPECT_EQ(log.Lines().size(), size_t(30));
    EXPECT_EQ(log.Lines().front(), std::string("Error 0002: Unknown(2)"));
    EXPECT_EQ(log.Lines().back(), std::string("Error 0002: Unknown(31)"));
}
