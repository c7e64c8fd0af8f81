// Saving the console: the snapshot, the two formats, the atomic file and
// the job that writes them on a thread of its own.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/console/atomic_file.h"
#include "app/console/console_export.h"
#include "app/console/console_save_job.h"
#include "app/console/console_snapshot.h"

namespace {

namespace fs = std::filesystem;

// Reads the bytes as they stand, so line ends and control characters compare exactly. A file that
// cannot be opened gives an empty string, the same as an empty file, so a test that expects a file
// to be absent has to ask for that separately.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// A folder of its own for each test, gone after it.
class TempFolder {
  public:
    TempFolder() {
        // mkdtemp replaces the six X's in the buffer it is given, so the name has to be a
        // modifiable string, and path_ takes its copy before that string goes.
        std::string name = (fs::temp_directory_path() / "console_save_XXXXXX").string();
        path_ = ::mkdtemp(name.data());
    }
    ~TempFolder() {
        // One test takes write permission from the folder. Entries can be removed only from a
        // folder that is writable, so the owner's rights are put back before the removal.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(path_);
    }
    // A copy would remove the same folder a second time, and while the first object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    // Counts whatever lies directly in the folder, whatever its name. That is how the tests notice
    // a temporary file left beside the one saved, without knowing what it would be called.
    std::size_t file_count() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), {}));
    }

  private:
    fs::path path_;
};

// The whole export done on the calling thread: head, then each chunk's lines, then tail. The job's
// test uses it as the reference for what the file must hold. The loop relies on each copy_step
// bringing the cursor nearer to done.
std::string everything_copied(const Scrollback& text, TextPosition end, ExportFormat format,
                              ExportTimes times = ExportTimes::left_out) {
    SnapshotCursor cursor(text, end);
    const ConsoleExport exporter(format, times);
    std::string out = exporter.head();
    while (!cursor.done()) {
        const SnapshotChunk chunk = cursor.copy_step(text, 64);
        for (std::size_t i = 0; i < chunk.line_count(); ++i) {
            exporter.append_line(out, chunk.line(i), chunk.arrival(i));
        }
    }
    return out + exporter.tail();
}

// The position just after the last character of the open line. After "one\ntw" that is column 2 of
// the second line; after text that ends in LF it is column 0 of the empty line that follows.
TextPosition end_of(const Scrollback& text) {
    return {text.last_line(), text.line_length(text.last_line())};
}

// Case does not matter and only the last extension counts, so "a.html.txt" is plain text. A bare
// "html" has no extension and is plain text too; so is any name that has none.
TEST(ExportFormat, ByTheFileNamesExtension) {
    EXPECT_EQ(export_format_for("a.html"), ExportFormat::html);
    EXPECT_EQ(export_format_for("/x/a.HTM"), ExportFormat::html);
    EXPECT_EQ(export_format_for("a.txt"), ExportFormat::plain_text);
    EXPECT_EQ(export_format_for("html"), ExportFormat::plain_text);
    EXPECT_EQ(export_format_for("a.html.txt"), ExportFormat::plain_text);
    EXPECT_EQ(export_format_for("session"), ExportFormat::plain_text);
}

TEST(Snapshot, PlainTextIsTheLinesAsReceived) {
    Scrollback text;
    text.append("red", ColourTag::red);
    text.append(" and white\n", ColourTag::white);
    text.append("a\rb\x1b[m\n", ColourTag::white);
    text.append("[notice]\n", ColourTag::debug);
    // The prompt has no LF, yet the file ends its line with one. CR and ESC are written as they
    // came, since plain text escapes nothing.
    text.append("HP: 5/9 > ", ColourTag::white);
    EXPECT_EQ(everything_copied(text, end_of(text), ExportFormat::plain_text),
              "red and white\na\rb\x1b[m\n[notice]\nHP: 5/9 > \n");
}

TEST(Snapshot, StopsWhereTheConsoleEndedWhenItWasMade) {
    Scrollback text;
    text.append("one\ntw", ColourTag::green);
    // The end is taken while the last line holds only "tw". The "o" that completes it and the line
    // "three" come later and must stay out, in red or otherwise: the saved line is "tw", still in
    // green alone.
    const TextPosition end = end_of(text);
    text.append("o\nthree\n", ColourTag::red);
    EXPECT_EQ(everything_copied(text, end, ExportFormat::plain_text), "one\ntw\n");
    const std::string html = everything_copied(text, end, ExportFormat::html);
    EXPECT_NE(
        html.find("<span class=\"green\">one</span>\n<span class=\"green\">tw</span>\n</pre>"),
        std::string::npos)
        << html;
}

TEST(Snapshot, EmptyConsoleGivesAnEmptyFile) {
    Scrollback text;
    // The empty open line is not written as a line; otherwise an empty console would give a file
    // holding a lone LF.
    EXPECT_EQ(everything_copied(text, end_of(text), ExportFormat::plain_text), "");
}

TEST(Snapshot, LinesDroppedBeforeTheyAreCopiedLeaveANotice) {
    // The storage is small enough that the thousand lines appended below push out the ten the
    // snapshot is to copy.
    Scrollback text(ScrollbackLimits{.storage = 4096, .block = 256, .longest_line = 1024});
    for (int i = 0; i < 10; ++i) {
        text.append("line " + std::to_string(i) + "\n", ColourTag::white);
    }
    SnapshotCursor cursor(text, end_of(text));
    const SnapshotChunk first = cursor.copy_step(text, 1);
    ASSERT_EQ(first.line_count(), 1U);
    EXPECT_EQ(first.line(0).text, "line 0");
    for (int i = 0; i < 1000; ++i) {
        text.append("later " + std::to_string(i) + "\n", ColourTag::white);
    }
    // Makes sure that the drop went past everything the snapshot covered: its ten lines are
    // numbered 0 to 9. Without this the checks below could meet lines that are still held.
    ASSERT_GT(text.first_line(), 10U);
    const SnapshotChunk rest = cursor.copy_step(text, 1 << 20);
    ASSERT_EQ(rest.line_count(), 1U);
    EXPECT_EQ(rest.line(0).text, Scrollback::dropped_notice(text.first_line() - 1));
    EXPECT_EQ(rest.line(0).runs[0].tag, ColourTag::debug);
    // The notice stands for all that was left, so the cursor ends although the position it was to
    // reach no longer exists.
    EXPECT_TRUE(cursor.done());
}

// 13:04:05 and 23:59:59 on a day of 1970, local time.
constexpr ArrivalTime one_oclock = 13 * 3600 + 4 * 60 + 5;
// 86399 seconds, the last second of a day: hours, minutes and seconds all at their highest.
constexpr ArrivalTime midnight_less_a_second = 24 * 3600 - 1;

// For plain text `expected` is the whole file; for HTML it is a passage that must occur in the
// page.
struct TimesCase {
    const char* name;
    ExportFormat format;
    ExportTimes times;
    std::string expected;
};

// googletest finds this by argument-dependent lookup and prints the name when a case fails, in
// place of the structure's bytes.
void PrintTo(const TimesCase& c, std::ostream* os) {
    *os << c.name;
}

// An empty line has a time too, so in plain text it becomes the time and a space. In HTML the time
// is a span of its own in the notices' class, before the spans of the text.
const TimesCase times_cases[] = {
    {"text_without_times", ExportFormat::plain_text, ExportTimes::left_out,
     "You see Rook.\n\n[notice]\n"},
    {"text_with_times", ExportFormat::plain_text, ExportTimes::before_lines,
     "13:04:05 You see Rook.\n13:04:05 \n23:59:59 [notice]\n"},
    {"html_with_times_in_grey", ExportFormat::html, ExportTimes::before_lines,
     "<pre><span class=\"debug\">13:04:05 </span><span class=\"red\">You see Rook.</span>\n"
     "<span class=\"debug\">13:04:05 </span>\n"
     "<span class=\"debug\">23:59:59 </span><span class=\"debug\">[notice]</span>\n</pre>"},
};

class SavedTimes : public testing::TestWithParam<TimesCase> {};

// A line takes the time its first character or LF arrived at, not that of
// the text that follows on it.
TEST_P(SavedTimes, EachLineWithTheTimeItArrivedAt) {
    Scrollback text;
    text.set_arrival_time(one_oclock);
    text.append("You see ", ColourTag::red);
    // The line is already open, so this later time must not show: 13:04:35 in the output would
    // mean that the last piece had set the line's time.
    text.set_arrival_time(one_oclock + 30);
    text.append("Rook.\n", ColourTag::red);
    text.set_arrival_time(one_oclock);
    text.append("\n", ColourTag::white);
    text.set_arrival_time(midnight_less_a_second);
    text.append("[notice]\n", ColourTag::debug);
    const std::string saved =
        everything_copied(text, end_of(text), GetParam().format, GetParam().times);
    // The page has a head with its styles before the text, so only the part from <pre> on is
    // looked for.
    if (GetParam().format == ExportFormat::plain_text) {
        EXPECT_EQ(saved, GetParam().expected);
    } else {
        EXPECT_NE(saved.find(GetParam().expected), std::string::npos) << saved;
    }
}

// The case's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Snapshot, SavedTimes, testing::ValuesIn(times_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Snapshot, TheNoticeForLinesDroppedMeanwhileHasTheTimeOfTheDrop) {
    Scrollback text(ScrollbackLimits{.storage = 4096, .block = 256, .longest_line = 1024});
    text.set_arrival_time(one_oclock);
    text.append("kept\n", ColourTag::white);
    SnapshotCursor cursor(text, end_of(text));
    // The time of the lines that push "kept" out. The notice takes this one, and not the 13:04:05
    // of the line it replaces.
    text.set_arrival_time(midnight_less_a_second);
    for (int i = 0; i < 1000; ++i) {
        text.append("later " + std::to_string(i) + "\n", ColourTag::white);
    }
    const SnapshotChunk rest = cursor.copy_step(text, 1 << 20);
    ASSERT_GE(rest.line_count(), 1U);
    EXPECT_EQ(rest.line(0).runs[0].tag, ColourTag::debug);
    EXPECT_EQ(rest.arrival(0), midnight_less_a_second);
}

TEST(HtmlExport, ColoursNoticesAndTextNeverMarkup) {
    Scrollback text;
    // The text already looks like an entity. Its ampersand is escaped like any other, so "&amp;"
    // has to come out as "&amp;amp;" for a browser to show what was received.
    text.append("<b>&amp;</b>", ColourTag::red);
    text.append("\x1b[31m\tx", ColourTag::black);
    text.append("\n[Debug mode enabled]\n", ColourTag::debug);
    const std::string html = everything_copied(text, end_of(text), ExportFormat::html);
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find(".red { color: #ff4444; }"), std::string::npos) << html;
    EXPECT_NE(html.find(".debug { color: #666666; font-size: 80%; }"), std::string::npos);
    // ESC is drawn as its picture, U+241B; black shows as the page's white.
    EXPECT_NE(html.find("<pre><span class=\"red\">&lt;b&gt;&amp;amp;&lt;/b&gt;</span>"
                        "\xE2\x90\x9B[31m\tx\n"
                        "<span class=\"debug\">[Debug mode enabled]</span>\n</pre>"),
              std::string::npos)
        << html;
    // The page's own <body> tag does not match this, as the search includes the closing bracket.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
}

// A 256-colour or 24-bit colour has no class of its own: the page keeps it.
TEST(HtmlExport, AServerChosenColourIsKept) {
    Scrollback text;
    // Each part becomes two hexadecimal digits, padded with a zero: 31 is 1f, 175 is af and 0 is
    // 00.
    text.append("dark grey", ColourTag::rgb, Rgb{31, 31, 31});
    text.append(" and green\n", ColourTag::rgb, Rgb{0, 175, 0});
    const std::string html = everything_copied(text, end_of(text), ExportFormat::html);
    EXPECT_NE(html.find("<span style=\"color: #1f1f1f\">dark grey</span>"
                        "<span style=\"color: #00af00\"> and green</span>\n"),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find(".rgb"), std::string::npos) << html;
}

TEST(AtomicFileTest, WritesAndReplacesKeepingPermissions) {
    const TempFolder folder;
    const fs::path path = folder.path() / "session.txt";
    {
        AtomicFile file(path.string());
        ASSERT_TRUE(file.write("first\n"));
        ASSERT_TRUE(file.commit()) << file.error();
    }
    // Narrows the mode once the first file is in place, so that the second commit has permissions
    // to carry over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    {
        AtomicFile file(path.string());
        ASSERT_TRUE(file.write("second\n"));
        // Until the commit the path still names the earlier file, so a reader sees either the old
        // text or the new, not a part of it.
        EXPECT_EQ(read_file(path), "first\n") << "replaced before the commit";
        ASSERT_TRUE(file.commit()) << file.error();
    }
    EXPECT_EQ(read_file(path), "second\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(folder.file_count(), 1U) << "a temporary file was left";
}

TEST(AtomicFileTest, AnAbandonedWriteLeavesTheOlderFile) {
    const TempFolder folder;
    const fs::path path = folder.path() / "session.txt";
    std::ofstream(path) << "older\n";
    {
        AtomicFile file(path.string());
        // The object goes out of scope without a commit, which must discard what was written and
        // remove its temporary file.
        ASSERT_TRUE(file.write("half of"));
    }
    EXPECT_EQ(read_file(path), "older\n");
    EXPECT_EQ(folder.file_count(), 1U);
}

// Run in a child process: it changes its user or its limits.
int in_child(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Leaves without running destructors or exit handlers. A normal return would carry the
        // child on through the rest of the test, where its copy of TempFolder would delete the
        // folder the parent is still checking.
        std::_Exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which matches no outcome below, so the test fails rather
    // than taking it for a result.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sent back as exit codes, since a failed expectation inside the child would not reach the
// parent's test result. The 8 and 9 returned below mean that the child could not be set up as the
// test needs.
enum ChildOutcome { saved = 0, failed_as_expected = 1, wrong_error = 2, left_a_file = 3 };

// As root, a folder's permissions stop nobody: the child then saves as a
// user the folder's mode does stop. The reason is in English whatever the
// desktop's language: the save runs on a thread of its own, where the C
// library's translated text would also be unsafe.
TEST(AtomicFileTest, ReadOnlyFolderFailsWithTheSystemsReasonInEnglish) {
    const TempFolder folder;
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    const fs::path path = folder.path() / "session.txt";
    const int outcome = in_child([&] {
        // The group goes first: once the process has given up root it may no longer change its
        // group.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            return 9;
        }
        // Asks for German messages, so a reason taken from the C library's translations could
        // differ from the English one compared below.
        if (std::setlocale(LC_ALL, "C.UTF-8") == nullptr || ::setenv("LANGUAGE", "de", 1) != 0) {
            return 8;
        }
        AtomicFile file(path.string());
        // Either step may be the one that reports the refusal, so the test does not depend on when
        // the temporary file is created.
        const bool wrote = file.write("x") && file.commit();
        if (wrote) {
            return static_cast<int>(saved);
        }
        return static_cast<int>(file.error() == "Permission denied" ? failed_as_expected
                                                                    : wrong_error);
    });
    EXPECT_EQ(outcome, failed_as_expected);
    EXPECT_EQ(folder.file_count(), 0U);
}

// A file size limit stands in for a full disk: the write fails half-way.
TEST(AtomicFileTest, AFailureHalfWayLeavesTheOlderFileAndNoTemporary) {
    const TempFolder folder;
    const fs::path path = folder.path() / "session.txt";
    std::ofstream(path) << "older\n";
    const int outcome = in_child([&] {
        // Going past the limit raises SIGXFSZ, whose default ends the process. Ignored, it lets
        // the write fail with an error that can be reported.
        std::signal(SIGXFSZ, SIG_IGN);
        // 65536 bytes. The loop offers 64 blocks of 4096, 262144 bytes in all, so the limit is met
        // after the sixteenth block, about a quarter of the way.
        const rlimit limit{1 << 16, 1 << 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        AtomicFile file(path.string());
        const std::string block(1 << 12, 'x');
        bool ok = true;
        for (int i = 0; i < 64 && ok; ++i) {
            ok = file.write(block);
        }
        // Reaching the end of the loop with every write accepted counts as saved. After a failed
        // write the commit is still tried, and it has to refuse, or half a file would replace the
        // older one.
        if (ok || file.commit()) {
            return static_cast<int>(saved);
        }
        return static_cast<int>(file.error() == "File too large" ? failed_as_expected
                                                                 : wrong_error);
    });
    EXPECT_EQ(outcome, failed_as_expected);
    EXPECT_EQ(read_file(path), "older\n");
    EXPECT_EQ(folder.file_count(), 1U);
}

// Gives the job's thread at least ten seconds, in steps of a millisecond, then returns false, so a
// job that hangs fails its test and does not block the run.
bool wait_done(const ConsoleSaveJob& job) {
    for (int i = 0; i < 10'000 && !job.done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return job.done();
}

TEST(ConsoleSaveJobTest, WritesTheChunksItIsHandedInOrder) {
    const TempFolder folder;
    const fs::path path = folder.path() / "session.html";
    Scrollback text;
    for (int i = 0; i < 1000; ++i) {
        text.append("line " + std::to_string(i) + "\n",
                    i % 2 == 0 ? ColourTag::red : ColourTag::white);
    }
    ConsoleSaveJob job(path.string(),
                       ConsoleExport(export_format_for(path.string()), ExportTimes::before_lines));
    SnapshotCursor cursor(text, end_of(text));
    while (!cursor.done()) {
        // The chunks are handed over while the job's thread may already be writing earlier ones;
        // the test reads the result only once the job is done.
        job.push(cursor.copy_step(text, 500));
    }
    // Tells the job that no more chunks come. It follows the last push, and the wait below depends
    // on it.
    job.finish();
    ASSERT_TRUE(wait_done(job));
    EXPECT_EQ(job.error(), "");
    // The empty line after the last LF is not counted.
    EXPECT_EQ(job.lines_written(), 1000U);
    // The reference is copied in steps of 64 and the job's text in steps of 500, so equality also
    // shows that where the chunks are cut leaves no trace in the file.
    EXPECT_EQ(read_file(path),
              everything_copied(text, end_of(text), ExportFormat::html, ExportTimes::before_lines));
}

TEST(ConsoleSaveJobTest, ACancelledSaveLeavesNothing) {
    const TempFolder folder;
    const fs::path path = folder.path() / "session.txt";
    {
        ConsoleSaveJob job(path.string(), ConsoleExport(ExportFormat::plain_text));
        SnapshotChunk chunk;
        chunk.add({"a line", {}}, 0);
        job.push(chunk);
        job.cancel();
        // The folder is looked at only after the job's thread has finished; before that a
        // temporary file could still be there quite rightly.
        ASSERT_TRUE(wait_done(job));
        // Cancelling is not a failure, so there is no reason to report.
        EXPECT_EQ(job.error(), "");
        EXPECT_EQ(folder.file_count(), 0U);
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(ConsoleSaveJobTest, AFolderThatIsNotThereIsAnError) {
    const TempFolder folder;
    ConsoleSaveJob job((folder.path() / "gone" / "session.txt").string(),
                       ConsoleExport(ExportFormat::plain_text));
    // No chunk is pushed: even an empty save has to report that its file could not be made.
    job.finish();
    ASSERT_TRUE(wait_done(job));
    EXPECT_EQ(job.error(), "No such file or directory");
}

}  // namespace
