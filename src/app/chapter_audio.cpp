// Chapter audio: the recording of the chapter being read, handed to the
// desktop's player.
#include "app/main_form.h"

#include "app/main_form_ui.h"
#include "i18n/translate_form_qt.h"
#include "module/chapter_audio.h"
#include "platform/html_view.h"
#include "platform/services.h"
#include "text/string_procs.h"

#include <QFile>

void TMainForm::SoundButtonClick() {
    if (MainBook.IniFile.empty() || !MainBook.Bible)
        return;
    // Recordings are named after the module's own book and chapter numbers.
    const int book = MainBook.CurrentBook;
    const int chapter = MainBook.ShownChapter(MainBook.CurrentChapter);
    const std::string found =
        FindRecording(MainBook.SoundDirectory, book, chapter,
                      [this](const std::string& name) { return FindModuleFile(name); });
    if (!found.empty()) {
        OpenOrSay(QFile::decodeName(found.c_str()));
        return;
    }
    // The language text is a format with one %s for the chapter heading; it is
    // filled in as text, never handed to printf.
    std::string message = InterfaceLanguage.Translate("SoundNotFound");
    const std::string title = platform::EncodeSystem(ui_->Browser->DocumentTitle());
    if (!ReplaceText(message, "%s", title, false) && !title.empty())
        message += ": " + title;
    platform::ShowMessage(this, windowTitle(), LanguageText(message));
}
