/*
 * Declares the adapter through which study panes reach the main window without depending on
 * TMainForm. Panes call the TStudyHost interface, and each override answers from the one form
 * given at construction. The form is merely forward declared, so including this header does not
 * pull in the window's own headers.
 */
#pragma once

// The main window's side of TStudyHost: the calls answered from TMainForm's
// state, and the signals it emits where the reading pane changes.

#include "panes/study_host.h"

class TMainForm;

class TWindowStudyHost : public TStudyHost {
    Q_OBJECT

public:
    // Stores a reference and reads nothing from the form yet, so the form may still be under
    // construction at this point.
    explicit TWindowStudyHost(TMainForm& form);

    TBible& MainModule() override;
    TBible& SecondModule() override;
    TStudyLibrary Library() override;
    // May return null; the lexicon stays the form's property.
    const TDict* Lexicon(bool hebrew) const override;
    TStudyPlace Place() const override;
    // Refers to the form's own list, whose content ShowReadingPage replaces; copy it to keep the
    // old lines.
    const StringList& ReadingPageLines() const override;
    TStudyOptions Options() const override;
    const std::string& ProgramFolder() const override;
    const std::string& UserFolder() const override;
    TMultiLanguage& Language() override;
    std::string ReferenceFontName() const override;
    std::string FoundTextColor() const override;
    std::string FindModuleFile(const std::string& relativeName) override;
    std::string FindInstalledModuleFile(const std::string& relativeName) override;
    bool OpenCommand(const std::string& command) override;
    bool IsCommand(const std::string& text) const override;
    void MarkFoundWords(const StringList& words, bool caseSensitive, bool wholeWords,
                        bool ignoreAccents) override;
    bool OpenTypedText(const QString& text) override;
    bool OpenOutsideLink(const QString& target) override;
    void FollowLink(const std::function<void()>& follow) override;
    void ShowStudyPage(QWidget* page) override;
    void ShowReadingPage(const StringList& lines) override;
    void SetShowStrongNumbers(bool show) override;
    void ShowWord(const std::string& word) override;
    void SearchWordParts(const QString& text, int range) override;
    void SayNotOpened(const char* key, const char* english, const QString& what) override;
    void ReportUnreadModule(const std::string& descriptor) override;
    void HandleException(const std::exception& e) override;

private:
    // Not owned: the form must outlive this object.
    TMainForm& form_;
};
