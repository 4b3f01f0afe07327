#pragma once

// Where the recording of a chapter is looked for. A module's recordings lie in
// a folder per book (two-digit book number) holding a file per chapter (the
// chapter in three digits, else in two), under the descriptor's SoundDirectory
// or "Sounds"; the names are relative to the places module files are looked up
// in (the program folder, the second module folder, discs).

#include <string>
#include <vector>

// The relative names to try for chapter `chapter` of book `book`, in order,
// written with backslashes as module paths are: the three-digit and then the
// two-digit chapter name as ".wav" and ".mp3" ("Sounds\01\005.wav",
// "Sounds\01\005.mp3", "Sounds\01\05.wav", "Sounds\01\05.mp3"), and after
// those the same two names as ".ogg", ".opus" and ".flac", the formats that
// recordings made on Linux come in.
std::vector<std::string> RecordingNames(const std::string& soundDirectory, int book, int chapter);

// The first of RecordingNames that `exists` accepts (given each name), or ""
// when none does. `exists` returns the found file's full path, or "".
template <typename Lookup>
std::string FindRecording(const std::string& soundDirectory, int book, int chapter,
                          Lookup&& exists) {
    for (const std::string& name : RecordingNames(soundDirectory, book, chapter)) {
        std::string found = exists(name);
        if (!found.empty())
            return found;
    }
    return {};
}
