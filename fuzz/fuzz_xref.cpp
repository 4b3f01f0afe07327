// The cross-references page: a fuzzed cross-reference file for one book read
// against a module whose 66 books share one fuzzed book file. Input parts (cut
// at NUL): the cross-reference file, the book file, descriptor lines, numbers
// "book chapter verse".

#include "fuzz_support.h"
#include "module/bible.h"
#include "reference/xref_page.h"
#include "text/errors.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzParts parts(data, size);
    const std::string tsk = ScratchFolder() + "tsk/";
    std::filesystem::remove_all(tsk);
    std::filesystem::create_directories(tsk);
    std::vector<int> n = NumbersIn(parts[3]);
    n.resize(std::max<std::size_t>(n.size(), 3), 1);
    const int fileBook = std::clamp(n[0], 1, 66);
    const std::string number =
        fileBook < 10 ? "0" + std::to_string(fileBook) : std::to_string(fileBook);
    WriteWholeFile(tsk + number + "_Fuzz.INI", parts[0]);

    const std::string ini = WriteFuzzModule(
        ScratchFolder() + "xref/", "Fuzz", parts.Count() > 1 ? parts[1] : kSmallBook, parts[2], 66);
    TBible bible;
    try {
        bible.LoadIniFile(ini);
    } catch (const EngineError&) {
        return 0;
    }
    if (FindCrossReferenceFile(tsk, fileBook).empty())
        std::abort(); // the file is found whatever the case of its name
    for (int verse : {n[2], 1}) {
        try {
            const TCrossReferencePage page = BuildCrossReferencePage(bible, tsk, n[0], n[1], verse);
            for (const auto& reference : page.References)
                if (reference.From > reference.To || reference.From < 1)
                    std::abort();
        } catch (const EngineError&) {
        }
    }
    return 0;
}
