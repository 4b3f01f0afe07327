/*
 * Builds the candidate paths with the format group as the outermost loop, so both chapter widths
 * are tried as .wav and .mp3 before the Linux formats.
 */
#include "module/chapter_audio.h"

#include <cstdio>
#include <initializer_list>

namespace {

using TFormats = std::initializer_list<const char*>;
constexpr TFormats kClassicFormats = {".wav", ".mp3"};
constexpr TFormats kLinuxFormats = {".ogg", ".opus", ".flac"};

// `digits` is a minimum width: chapter 119 stays "119" at width 2, so RecordingNames then lists
// each of its names twice.
std::string Padded(int number, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, number);
    return text;
}

} // namespace

std::vector<std::string> RecordingNames(const std::string& soundDirectory, int book, int chapter) {
    std::string folder = soundDirectory.empty() ? std::string("Sounds") : soundDirectory;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    const std::string bookFolder = folder + '\\' + Padded(book, 2) + '\\';
    std::vector<std::string> names;
    for (const auto& extensions : {kClassicFormats, kLinuxFormats})
        for (int digits : {3, 2})
            for (const char* extension : extensions)
                names.push_back(bookFolder + Padded(chapter, digits) + extension);
    return names;
}
