#pragma once

// TStudyHost: what a study pane may ask of the window it lives in, and what the
// window tells every pane. A pane holds a host and its own widgets and knows
// nothing else of the window; the window implements the host and emits the
// signals where the reading pane changes.

#include "reference/dict_words.h"
#include "text/files.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <string>

class TBible;
class TDict;
class TMultiLanguage;
class QWidget;

// The verses of the reading pane a pane works with: the one a move opened (or
// the first shown), and the one under the pointer when the context menu last
// opened (also the verse a move opened or a clicked verse number).
struct TStudyPlace {
    int SelectedVerse = 1;
    int PointerVerse = 1;
};

// The installed modules and dictionaries, as module discovery found them.
struct TStudyLibrary {
    const StringList& BibleNames;      // sorted without regard to case
    const StringList& CommentaryPaths; // path words of the commentaries of the choice box's head
    const StringList& ModuleEntries;   // name + " $$$ " + path word
    TDictTable& Dictionaries;
};

// The reading settings a pane's page follows.
struct TStudyOptions {
    std::string VersesPerPage; // verses of the comparison, as typed
    int Charset = 0;
    bool ShowStrongNumbers = false;
};

class TStudyHost : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The module being read, and the module the study pages read others with.
    virtual TBible& MainModule() = 0;
    virtual TBible& SecondModule() = 0;
    // The installed modules and dictionaries.
    virtual TStudyLibrary Library() = 0;
    // The Strong's lexicon, Hebrew or Greek; null when it is not installed.
    virtual const TDict* Lexicon(bool hebrew) const = 0;
    virtual TStudyPlace Place() const = 0;
    // The lines of the page in the reading pane, as it was loaded.
    virtual const StringList& ReadingPageLines() const = 0;
    virtual TStudyOptions Options() const = 0;
    virtual const std::string& ProgramFolder() const = 0;
    virtual const std::string& UserFolder() const = 0;
    // The interface language.
    virtual TMultiLanguage& Language() = 0;
    // The font of the reference pages, and the colour found words are drawn in.
    virtual std::string ReferenceFontName() const = 0;
    virtual std::string FoundTextColor() const = 0;

    // A file of a module folder (`relativeName` with '\' or '/'), as an
    // absolute path; empty when none. FindModuleFile also looks on discs,
    // FindInstalledModuleFile in the commentaries of the program folder.
    virtual std::string FindModuleFile(const std::string& relativeName) = 0;
    virtual std::string FindInstalledModuleFile(const std::string& relativeName) = 0;

    // Runs a command ("go ...", a file) as a link of a page does.
    virtual bool OpenCommand(const std::string& command) = 0;
    // Whether a link's text is a command OpenCommand runs ("go", "file",
    // "showword"), not a reference to open as typed.
    virtual bool IsCommand(const std::string& text) const = 0;
    // The words a search hit marks in the page the next OpenCommand opens.
    virtual void MarkFoundWords(const StringList& words, bool caseSensitive, bool wholeWords,
                                bool ignoreAccents) = 0;
    // Opens a reference as if typed into the address box.
    virtual bool OpenTypedText(const QString& text) = 0;
    // A web or mail link: opened after the user agrees; false for other links.
    virtual bool OpenOutsideLink(const QString& target) = 0;
    // Runs the move of a link the user followed, saying what is not installed.
    virtual void FollowLink(const std::function<void()>& follow) = 0;
    // Shows the study pane with `page` as its current page.
    virtual void ShowStudyPage(QWidget* page) = 0;
    // Shows the reading pane's page as it is drawn now (a page a pane built
    // into it, with the text width it needs).
    virtual void ShowReadingPage(const StringList& lines) = 0;
    // Strong's numbers in chapter pages switched on or off; the page is drawn again.
    virtual void SetShowStrongNumbers(bool show) = 0;
    // Opens `word` (8-bit) in the dictionary page.
    virtual void ShowWord(const std::string& word) = 0;
    // Searches the module being read for `text` as parts of words in the range
    // item `range` of the search page.
    virtual void SearchWordParts(const QString& text, int range) = 0;

    // What cannot be opened: the language text of `key` (`english` without
    // one), whose %s is `what`.
    virtual void SayNotOpened(const char* key, const char* english, const QString& what) = 0;
    // A module descriptor that could not be read, in the error log.
    virtual void ReportUnreadModule(const std::string& descriptor) = 0;
    virtual void HandleException(const std::exception& e) = 0;

signals:
    // A chapter page was shown in the reading pane.
    void ChapterShown();
    // Another module was loaded into the main module.
    void ModuleChanged();
    // A verse (its position in the chapter) was chosen in the reading pane:
    // a verse number clicked, or the verse at the top after scrolling.
    void VerseChosen(int verse);
    // The library was discovered anew.
    void LibraryChanged();
    void LanguageChanged();
    // The fonts or colours of the pages changed.
    void StylesChanged();
};
