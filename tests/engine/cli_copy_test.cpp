/*
 * Runs the copy command inside the test process: the arguments go to RunCli as a list, its output
 * is caught in two string streams, and status and text are compared with literals. Copy() puts the
 * command and the KJV module in front of the options; the test of the partial module has a helper
 * of its own for another folder. The modules are read from the source tree, so LECTORIX_SOURCE_DIR
 * must point there, and a change to their texts changes the expected output.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

struct Result {
    int status;
    std::string out, err;
};

Result Copy(std::vector<std::string> options) {
    std::vector<std::string> args = {"copy", std::string(LECTORIX_SOURCE_DIR) + "/library/kjv"};
    args.insert(args.end(), options.begin(), options.end());
    std::ostringstream out, err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

} // namespace

TEST(CliCopy, PrintsWhatCopyingPutsOnTheClipboard) {
    const std::string v1 = "Now when Jesus was born in Bethlehem of Judaea in the days of Herod "
                           "the king, behold, there came wise men from the east to Jerusalem,";
    const std::string v2 = "Saying, Where is he that is born King of the Jews? for we have seen "
                           "his star in the east, and are come to worship him.";
    // v1 and v2 carry no numbers, so the cases show what is put round them. By default a number
    // leads each verse and a short reference ends the text; "each" puts the reference where the
    // number stood, so --no-numbers in the last row drops it as well. Without line breaks each
    // verse starts with a blank.
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"Mt 2:1-2"}, "1 " + v1 + "\n2 " + v2 + "\n(Matt.2:1,2)\n"},
        {{"Mt 2:1-2", "--reference", "full", "--module-name"},
         "1 " + v1 + "\n2 " + v2 + "\n(KJV Matthew 2:1,2)\n"},
        {{"Mt 2:1-2", "--reference", "each", "--no-line-breaks"},
         " Matt.2:1 " + v1 + " Matt.2:2 " + v2 + "\n"},
        {{"Mt 2:1", "--no-numbers", "--reference", "none"}, v1 + "\n"},
        {{"Mt 2:1", "--no-numbers", "--reference", "each"}, v1 + "\n"},
    };
    for (const Case& c : cases) {
        const Result r = Copy(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.front();
    }
    const Result strong = Copy({"Gen 1:1", "--strong", "--reference", "none"});
    EXPECT_EQ(strong.out, "1 In the beginning 7225 God 430 created 1254 the heaven 8064 and 853 "
                          "the earth. 776\n");
    // A passage without a verse means the whole chapter; its two verses are named 1,2.
    const Result chapter = Copy({"Ps 117"});
    EXPECT_TRUE(chapter.out.starts_with("1 O praise the LORD")) << chapter.out;
    EXPECT_TRUE(chapter.out.ends_with("\n(Ps.117:1,2)\n")) << chapter.out;
}

TEST(CliCopy, BadInputAndWrongUsage) {
    // A passage that cannot be found gives 1, a command line that cannot be understood gives 2.
    // The backward range 5-1 is refused, where the chapter page would only drop its end.
    EXPECT_EQ(Copy({"Mt 2:5-1"}).status, 1);
    EXPECT_EQ(Copy({"Mt 2:99"}).status, 1);
    EXPECT_EQ(Copy({"Nobook 2:1"}).status, 1);
    EXPECT_EQ(Copy({"Mt 2:1", "--reference", "sideways"}).status, 2);
    EXPECT_EQ(Copy({"Mt 2:1", "--colour"}).status, 2);
    EXPECT_EQ(Copy({}).status, 2);
}

// A partial module (tests/data/partial) whose John 3 holds verses 16 and 17:
// typed numbers and printed ones are those the verses show.
TEST(CliCopy, APartialChapterIsNamedByTheNumbersItShows) {
    const std::string module = std::string(LECTORIX_SOURCE_DIR) + "/tests/data/partial";
    // Result is named in the return because a lambda cannot deduce its type from a bare braced
    // list.
    auto copy = [&module](std::vector<std::string> options) {
        options.insert(options.begin(), {"copy", module});
        std::ostringstream out, err;
        const int status = RunCli(options, out, err);
        return Result{status, out.str(), err.str()};
    };
    const std::string v16 = "Ибо так возлюбил Бог мир, что отдал Сына Своего Единородного, дабы "
                            "всякий верующий в Него, не погиб, но имел жизнь вечную.";
    const std::string v17 =
        "Ибо не послал Бог Сына Своего в мир, чтобы судить мир, но чтобы мир спасен был чрез Него.";
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"Ин 3"}, "16 " + v16 + "\n17 " + v17 + "\n(Ин.3:16,17)\n"},
        {{"Ин 3:16-17"}, "16 " + v16 + "\n17 " + v17 + "\n(Ин.3:16,17)\n"},
        {{"Ин 3:17"}, "17 " + v17 + "\n(Ин.3:17)\n"},
        {{"Ин 3:16", "--reference", "each", "--module-name"}, "PRT Ин.3:16 " + v16 + "\n"},
        {{"Ин 3", "--reference", "full", "--no-line-breaks"},
         " 16 " + v16 + " 17 " + v17 + " (От Иоанна 3:16,17)\n"},
    };
    for (const Case& c : cases) {
        const Result r = copy(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out) << c.args.front();
    }
    // 2 is the place of verse 17 in this chapter but not its number, so it is refused; 16-18
    // starts inside and is refused whole, not cut to 16-17.
    for (const char* missing : {"Ин 3:1", "Ин 3:16-18", "Ин 3:2"}) {
        const Result r = copy({missing});
        EXPECT_EQ(r.status, 1) << missing;
        EXPECT_NE(r.err.find("outside the chapter (16-17)"), std::string::npos) << r.err;
    }
}
