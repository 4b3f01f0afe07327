/*
 * Builds a small program folder with two Bibles and a language file, and starts the main window on
 * it. While a Program lives, the message hook answers Ok and collects the texts in `messages`, so
 * that a test can check them afterwards.
 */
#include "support/program_fixture.h"

#include "app/main_form.h"
#include "dialogs/splash_screen.h"
#include "platform/services.h"
#include "support/gui_test_support.h"

#include <QDir>
#include <QFile>

void WriteBible(const QTemporaryDir& dir, const QString& folder, const QString& name,
                const QString& shortName) {
    // Each book is a block from PathName to ChapterQty, and ChapterQty matches the <h4> marks
    // written below: 2 in gen.htm, 3 in john.htm.
    WriteFile(dir, folder + "/lectorix.ini",
              ("BibleName = " + name + "\r\nBibleShortName = " + shortName +
               "\r\nChapterSign = <h4>\r\nVerseSign = <p>\r\nBookQty = 2\r\n"
               "PathName = gen.htm\r\nFullName = Genesis\r\nShortName = Gen. Gen Ge\r\n"
               "ChapterQty = 2\r\nPathName = john.htm\r\nFullName = John\r\n"
               "ShortName = John Jn. Jn\r\nChapterQty = 3\r\n")
                  .toLatin1());
    WriteFile(dir, folder + "/gen.htm",
              "Genesis\r\n<h4>1</h4>\r\n<p>1 In the beginning\r\n<p>2 And the earth\r\n"
              "<h4>2</h4>\r\n<p>1 Thus the heavens\r\n");
    QByteArray john = "John\r\n";
    for (int c = 1; c <= 3; ++c) {
        john += "<h4>" + QByteArray::number(c) + "</h4>\r\n";
        // Each verse names its module and place, so a test can tell which one is shown: "TB" with
        // c = 3 and v = 16 gives "<p>16 TB John 3:16".
        for (int v = 1; v <= 20; ++v)
            john += "<p>" + QByteArray::number(v) + " " + shortName.toLatin1() + " John " +
                    QByteArray::number(c) + ":" + QByteArray::number(v) + "\r\n";
    }
    WriteFile(dir, folder + "/john.htm", john);
}

Program::Program() {
    WriteBible(dir, "tst", "Test Bible", "TB");
    WriteBible(dir, "alt", "Another Bible", "AB");
    WriteFile(dir, "english.lng", "PublicDomainText = Public domain\r\n");
    // The program folder keeps its users' data: each test's own, in the folder.
    QDir(dir.path()).mkdir(QStringLiteral("users"));
    platform::SetMessageHook([this](const QString&, const QString& text, platform::Buttons) {
        messages << text;
        return platform::Answer::Ok;
    });
}

Program::~Program() {
    // The hook captures `this`, so it must not outlast the object.
    platform::SetMessageHook(nullptr);
}

bool CopyModule(const Program& program, const QString& source, const QString& folder) {
    // mkdir fails for a folder that exists, so a copy is never mixed into another module.
    if (!QDir(program.dir.path()).mkdir(folder))
        return false;
    const QDir from(source);
    // Files directly in `source` are copied, subfolders are not; the first failed copy ends it and
    // leaves the earlier ones in place.
    for (const QString& name : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(name), program.dir.filePath(folder + "/" + name)))
            return false;
    return true;
}

std::unique_ptr<TMainForm> Start(const Program& program, QList<int>* positions) {
    auto form = std::make_unique<TMainForm>(program.Folder());
    form->ErrorLog.EchoToStandardError = false;
    // Connected before FormCreate so that progress reported during it is recorded; `positions` has
    // to outlive the splash form's signals.
    if (positions)
        QObject::connect(form->Splash(), &TProgressForm::ProgressChanged,
                         [positions](const QString&, int position) { *positions << position; });
    form->FormCreate();
    form->show();
    return form;
}
